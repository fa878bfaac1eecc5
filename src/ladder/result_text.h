// Texts of the LP/HP/BP/BR result screens and their printed tables, and the
// Designed Filter summary; shared by the screens and the printer.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "design/design_state.h"

namespace tvx {

// One text per position i = 1..poles, as on the result screen without its
// two leading blanks: LowPass/HighPass from elem, BandPass/BandReject from
// elem and its resonating partner elem2.  Capacitors in pF, inductors in nH.
std::vector<std::string> element_texts(const DesignState& ds);

// " Load r = " (rload_ratio * zsrc):4:2 "ohms"; shown for Chebychev LP/HP.
std::string load_line(const DesignState& ds);

// The printout of an LP/HP/BP/BR design: headline, one line per element
// (element text after 6 blanks, 5 for band-reject), three empty lines.
std::vector<std::string> printed_table(const DesignState& ds);

// The two rows of the Designed Filter box: the summary and either a single
// blank (no ripple) or the bandwidth-edge line.
std::array<std::string, 2> designed_filter_text(int ftype, int poles, double ripple,
                                                bool ripple_bw, double zsrc, double freq);

} // namespace tvx
