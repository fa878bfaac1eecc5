// The lines of a Touchstone .CKT netlist: header, the element statements of
// a ladder, and trailer.  Lines carry no line ends; the file
// writer ends each with CR LF.
#pragma once

#include <string>
#include <vector>

#include "design/design_state.h"
#include "design/ladder.h"

namespace tvx {

// The 11 header lines; reads ftype, freq (Hz) and ripple (dB / 10).
std::vector<std::string> netlist_header_lines(const DesignState& ds);

// The ladder's comment lines, the statements of its elements in order, then
// the "!  Load r = " comment when the ladder states its load.
std::vector<std::string> ladder_statements(const Ladder& d);

// The 14 trailer lines: the two-port definition up to last_node, the output
// block and a sweep and grid from 75 % to 125 % of freq (Hz).
std::vector<std::string> netlist_trailer_lines(int last_node, double freq);

// The whole netlist of a ladder: header (from ftype, freq and ripple of the
// design state), statements, and the trailer for the ladder's last node and
// freq in Hz.
std::vector<std::string> netlist_lines(const DesignState& ds, const Ladder& d, double freq);

// Every line followed by CR LF.
std::string join_crlf(const std::vector<std::string>& lines);

} // namespace tvx
