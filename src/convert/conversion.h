// The three netlist conversions as rules over lines: a Touchstone .CKT
// netlist in, the lines of the ARRL Radio Designer (ARD) netlist out.  No
// file or screen: the dialogues hand over a source of input lines and a sink
// for the output lines, and one line at a time goes through, so that no
// input, however long, is held in memory.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tvx {

// Gives the next input line (already cut to the reader's length); false at
// the end of the input.
using LineSource = std::function<bool(std::string& line)>;
// Takes one output line, without its line end.
using LineSink = std::function<void(std::string_view line)>;

struct ConversionResult {
    std::vector<std::string> lines; // without line ends
    // A dual conversion met the type line of another filter type: lines
    // holds what was written before it, and the conversion stopped there.
    bool refused = false;
    // The first line that holds a NUL byte (counted from 1), 0 for none:
    // the conversion stopped there (refused), and its lines are not to be
    // written at all.
    int nul_line = 0;
};

constexpr const char* ts2ard_first_line = "* TVX Touchstone file converted to ARD format.";
constexpr const char* dual_first_line = "* TVX Touchstone LPF file converted its dual form.";

// The ARD form of a netlist: comments whose "!" stands alone become "*"
// comments, CKT a BLK, every element value gets its unit, DEF2P becomes
// Fil:2POR and SWEEP becomes STEP, each block closed by END; the DIM unit
// lines, the output and grid sections and all other lines are left out.
// A line holding a NUL byte stops the conversion: its number is returned
// (0 when the whole input was converted), and what was given to out is to
// be dropped.
int ts2ard_convert(const LineSource& in, const LineSink& out);

enum class DualKind { LowPass, HighPass };

// "LPF" or "HPF": the filter type a dual conversion takes.
const char* dual_required_type(DualKind kind);

// The dual network, in the ARD form, of a low-pass or high-pass ladder
// terminated in z ohms (z above 0): every shunt element becomes a series
// element and every series element a shunt element, a capacitor C an
// inductor C * z^2 and an inductor L a capacitor L / z^2, a series LC a
// parallel LC and the other way round.  A type line that names another
// type than the kind's stops the conversion (refused).
//
// The dual takes two passes over the input: where the ladder starts and the
// last node of the dual (the output port of the two-port lines) are known
// only at its end.  dual_plan reads the input once for them; dual_convert
// reads it again and writes the lines, and returns false when it was
// refused (the lines before the type line are written) or met a line
// holding a NUL byte (nothing of it is to be written).
struct DualPlan {
    int shift = 0;      // -1: the ladder starts with a series element, every dual node one lower
    int last_node = -1; // the highest node of the dual, -1 when it has no element
    bool refused = false;
    int nul_line = 0; // a line holding a NUL byte (refused too), 0 for none
};
DualPlan dual_plan(const LineSource& in, DualKind kind);
bool dual_convert(const LineSource& in, DualKind kind, double z, const DualPlan& plan, const LineSink& out);

// The same conversions of lines held in memory, for small inputs.
ConversionResult ts2ard_lines(const std::vector<std::string>& input);
ConversionResult dual_lines(const std::vector<std::string>& input, DualKind kind, double z);

} // namespace tvx
