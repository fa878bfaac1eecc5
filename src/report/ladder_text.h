// Texts of the LP/HP/BP/BR result screens and their printed tables, and the
// Designed Filter summary; shared by the screens and the printer.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "design/ladder.h"

namespace tvx {

// One row per element, as on the result screen without its two leading
// blanks: capacitors in pF, inductors in nH.  A narrow band-pass ladder
// gives "C(i,i+1) = " rows for its couplings, "C(i) = " rows with the
// value before matching for its resonators, and a "Matching cap" row for
// each matching capacitor.  Elliptic rows are the whole screen lines, with
// the zero of each trap in MHz.
std::vector<std::string> element_rows(const Ladder& d);

// The column heads above the rows of an elliptic ladder.
inline constexpr const char* elliptic_heading = " MHz   (zero)     Capacitor          Coil  ";

// Narrow band-pass: "The characteristic impedance of the filter is ..."
std::string impedance_line(const Ladder& d);
// Narrow band-pass, matched: the "Add ..." and "Then change ..." lines;
// none when not matched.
std::vector<std::string> matching_lines(const Ladder& d);

// " Load r = " then the stated load, width 4 with 2 decimals, then "ohms".
std::string load_line(const Ladder& d);

// The printout of an LP/HP/BP/BR ladder: headline, one line per element
// (its row after 6 blanks, 5 for band-reject), the load line of a band
// ladder that states its load, three empty lines.  A narrow band-pass
// ladder prints its inductor, its couplings, its resonators as built and,
// when matched, its matching capacitors.  An elliptic ladder: headline,
// column heads and its rows as they are, nothing after them.
std::vector<std::string> printed_table(const Ladder& d);

// The two rows of the Designed Filter box: the summary and either a single
// blank (no ripple) or the bandwidth-edge line.
std::array<std::string, 2> designed_filter_text(int ftype, int poles, double ripple, bool ripple_bw,
                                                double zsrc, double freq);

} // namespace tvx
