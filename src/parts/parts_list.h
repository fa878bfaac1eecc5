// The parts list of a network as it is built: one row per part, named as a
// schematic names it, with the exact value it stands for, the stock part
// chosen, the value realised, the Q it was analysed with and, for a coil,
// its winding.  The list is plain data for every writer of parts (the CSV
// here, the JSON of check, a tolerance per designator, a schematic's labels
// and a build sheet's table): each reads the rows and nothing else.
#pragma once

#include <string>
#include <vector>

#include "analysis/network.h"
#include "parts/designators.h"
#include "parts/stock.h"
#include "parts/windings.h"

namespace tvx {

// How one L or C of an element is built: the stock parts chosen for it (or
// its exact value, not stock, when there was no choice), the series they
// come from, and for an inductor the winding (when coils are asked for).
struct BuiltPart {
    int element = 0; // index into Network::elements
    bool inductor = false;
    StockParts stock;   // stock.first alone when no stock value was chosen (stock.stock false)
    std::string series; // "E12"; "" when the value is exact
    Winding winding;    // wound: the coil replaces the stock value
};

struct PartRow {
    // Counted per kind in ladder order from port 1, as designators() names
    // them: "C1", "L1", "C2" ...; the two parts of a pair "C3a" and "C3b"
    // (two capacitors in parallel, two inductors in series).
    std::string designator;
    std::string element_designator; // "C3" for both "C3a" and "C3b"
    int element = 0;                // index into Network::elements, the file's order
    int line = 0;                   // the element's line in the netlist it was read from
    bool inductor = false;          // else a capacitor
    LadderPosition position = LadderPosition::Shunt;
    double exact = 0;     // SI (farads, henries): the exact design's value for the element's L or C
    double value = 0;     // SI: this part's own value (one part of a pair; a coil's wound inductance)
    bool stock = false;   // value is one of series
    std::string series;   // "E12", "" when not stock
    double realised = 0;  // SI: the element's L or C as built: the sum of a pair, a coil as wound
    double deviation = 0; // (realised - exact) / exact; 0 when exact is 0
    // The Q the part was analysed with: 0 when lossless; q_model says how
    // it holds over frequency (at q_hz for a stated or sqrt(f) Q).
    double q = 0;
    double q_hz = 0;
    QModel q_model = QModel::FixedResistance;
    bool wound = false;       // an inductor with a winding
    Winding winding;          // turns, inductance, one-layer and frequency checks
    std::string winding_text; // "12 turns 26 AWG on T50-6"; "" when not wound
};

struct PartsList {
    std::vector<PartRow> rows; // in ladder order: each element's capacitor parts, then its inductor parts
};

// The rows of exact built as parts says (one BuiltPart per present L and C;
// a part that has none is taken as its exact value), with the Q each part of
// analysed has.  coil describes the windings.
PartsList parts_list(const Network& exact, const Network& analysed, const std::vector<BuiltPart>& parts,
                     const CoilChoice& coil);

// The list as CSV lines (the first names the columns): designator, element
// (1-based, the file's order), netlist line, position, part (capacitor or
// inductor), exact, value, realised and unit (pF or nH), deviation in
// percent, series, Q, Q model and where it holds (MHz), winding.
std::vector<std::string> parts_list_csv(const PartsList& list);

// "constant", "sqrt(f)", "fixed" (the resistance a stated Q gives at its
// frequency), "" when lossless.
const char* q_model_name(const PartRow& row);

} // namespace tvx
