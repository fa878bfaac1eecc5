// The description of a designed Butterworth, Chebychev or time-domain
// ladder, element by element, from the design state.
#pragma once

#include "design/design_state.h"
#include "design/ladder.h"

namespace tvx {

// LowPass, HighPass, BandPass and BandReject from elem, elem2 and poles:
// with k = i / 2 (integer division), an odd position i is shunt at node
// k + 1 and an even one series from node k to k + 1; the output is node
// n / 2 + 1.  A Chebychev ladder states its load where the user did not
// enter it: LP and HP always, even-order BP and BR too (they need
// rload_ratio * zsrc).  Rows show capacitors in pF and inductors in nH; the
// printout is a headline, one line per element (its row after 6 blanks, 5
// for band-reject), the load line of a band ladder that states its load,
// and three empty lines.
Ladder describe_ladder(const DesignState& ds);

} // namespace tvx
