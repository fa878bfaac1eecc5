// The lines of a Touchstone .CKT netlist: header, the element statements of
// LP/HP/BP/BR ladders, and trailer.  Lines carry no line ends; the file
// writer ends each with CR LF.
#pragma once

#include <string>
#include <vector>

#include "design/design_state.h"

namespace tvx {

// The 11 header lines; reads ftype, freq (Hz) and ripple (dB / 10).
std::vector<std::string> netlist_header_lines(const DesignState& ds);

// One statement per position i = 1..poles for LowPass, HighPass, BandPass
// and BandReject, plus the "!  Load r = " comment for LP/HP with ripple.
std::vector<std::string> ladder_element_lines(const DesignState& ds);

// Last node of an LP/HP/BP/BR ladder: n div 2 + 1.
int ladder_last_node(int n);

// The 14 trailer lines: the two-port definition up to last_node, the output
// block and a sweep and grid from 75 % to 125 % of freq (Hz).
std::vector<std::string> netlist_trailer_lines(int last_node, double freq);

// Every line followed by CR LF.
std::string join_crlf(const std::vector<std::string>& lines);

} // namespace tvx
