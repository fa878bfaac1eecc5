// The three netlist conversions as rules over lines: a Touchstone .CKT
// netlist in, the lines of the ARRL Radio Designer (ARD) netlist out.  No
// file or screen: the dialogues read the input lines, call these, and write
// what they return.
#pragma once

#include <string>
#include <vector>

namespace tvx {

struct ConversionResult {
    std::vector<std::string> lines; // without line ends
    // A dual conversion met the type line of another filter type: lines
    // holds what was written before it, and the conversion stopped there.
    bool refused = false;
};

constexpr const char* ts2ard_first_line = "* TVX Touchstone file converted to ARD format.";
constexpr const char* dual_first_line = "* TVX Touchstone LPF file converted its dual form.";

// The ARD form of a netlist: comments whose "!" stands alone become "*"
// comments, CKT a BLK, every element value gets its unit, DEF2P becomes
// Fil:2POR and SWEEP becomes STEP, each block closed by END; the DIM unit
// lines, the output and grid sections and all other lines are left out.
ConversionResult ts2ard_lines(const std::vector<std::string>& input);

enum class DualKind { LowPass, HighPass };

// "LPF" or "HPF": the filter type a dual conversion takes.
const char* dual_required_type(DualKind kind);

// The dual network, in the ARD form, of a low-pass or high-pass ladder
// terminated in z ohms (z above 0): every shunt element becomes a series
// element and every series element a shunt element, a capacitor C an
// inductor C * z^2 and an inductor L a capacitor L / z^2, a series LC a
// parallel LC and the other way round.  A type line that names another
// type than the kind's stops the conversion (refused).
ConversionResult dual_lines(const std::vector<std::string>& input, DualKind kind, double z);

} // namespace tvx
