// Standard component values: the E6, E12, E24, E48 and E96 series.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/network.h"

namespace tvx {

enum class ESeries { E6, E12, E24, E48, E96 };

std::optional<ESeries> eseries_named(std::string_view name); // "E6", "E12", "e24", ...
const char* eseries_name(ESeries s);

// The value of the series nearest to v (the smallest change), sign kept;
// 0 stays 0.
double round_to_series(double v, ESeries s);

// The mantissas of the series, from 1.0 up to (not including) 10.
std::vector<double> series_mantissas(ESeries s);

struct ValueChange {
    int line = 0;
    std::string keyword;
    int node1 = 0;
    int node2 = 0;
    bool inductor = false; // else a capacitor
    double old_value = 0;  // SI
    double new_value = 0;
};

// Every inductor and capacitor of the network rounded to the series; the
// values it changes are listed in the order of the file (one already in
// the series is left as it is and not listed).
Network rounded_network(const Network& net, ESeries s, std::vector<ValueChange>& changes);
// The same with a series of its own for the capacitors and the inductors;
// a kind with none keeps its values.
Network rounded_network(const Network& net, std::optional<ESeries> capacitors,
                        std::optional<ESeries> inductors, std::vector<ValueChange>& changes);

} // namespace tvx
