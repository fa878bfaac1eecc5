// The stock parts that can stand for one exact value: single values of an
// E series and pairs of them (two capacitors in parallel, two inductors in
// series, so that in both cases the values add).
#pragma once

#include <string>
#include <vector>

#include "analysis/eseries.h"

namespace tvx {

// One way to build a value from stock: one part, or two.
struct StockParts {
    double first = 0;  // SI (farads or henries); the larger part of a pair
    double second = 0; // SI; 0 for a single part
    bool stock = true; // false: no stock part (a value of 0 or below is kept as it is)
    double value() const { return first + second; }
    bool pair() const { return second != 0; }
};

// The candidates for exact, in this order and without repeats of a value:
// the nearest value of the series below (or equal) and the nearest above;
// unless single_only, then the two pairs whose sums lie closest below (or
// equal) and the two closest above, both parts of the series, the smaller
// at least exact / 20.  A value of 0 or below gets itself alone, not stock.
std::vector<StockParts> stock_candidates(double exact, ESeries s, bool single_only);

// "22 pF", "22 pF + 1.2 pF", "82 nH"; for no stock part, the value itself.
std::string stock_text(const StockParts& p, bool inductor);

// A value in pF or nH with up to six significant digits and its unit.
std::string part_value_text(double si, bool inductor);

} // namespace tvx
