// The texts of a designed ladder that the result screens and the printer
// show, written from its description: the element rows, the printed table,
// the stated load, and the Designed Filter summary.  What a filter class
// writes its own way it leaves in the description as text.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "design/ladder.h"

namespace tvx {

// One row per element, as on the result screen without its leading blanks:
// the row its class wrote for it.
std::vector<std::string> element_rows(const Ladder& d);

// " Load r = " then the stated load, width 4 with 2 decimals, then "ohms".
std::string load_line(const Ladder& d);

// The printout of the ladder, line by line, as its class laid it out.
std::vector<std::string> printed_table(const Ladder& d);

// The two rows of the Designed Filter box: the summary and either a single
// blank (no ripple) or the bandwidth-edge line.
std::array<std::string, 2> designed_filter_text(int ftype, int poles, double ripple, bool ripple_bw,
                                                double zsrc, double freq);

} // namespace tvx
