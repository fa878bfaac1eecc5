// The ladder of an elliptic design in physical order, from the source: the
// odd sections ascending (capacitor, then its trap), the middle capacitor,
// the even sections descending (trap, then its capacitor).
#pragma once

#include "design/design_state.h"
#include "design/ladder.h"
#include "elliptic/synthesis.h"

#include <string>
#include <vector>

namespace tvx {

// Low-pass: shunt capacitors at nodes 1, 2, ... and parallel-LC traps in the
// line between them; output node m + 1.  High-pass: series capacitors and
// series-LC traps to ground; output node m + 2.  Traps carry their zero in
// Hz; the elements after the middle capacitor are marked second_half.  Rows
// are the whole screen lines, with the zero of each trap in MHz; the
// printout is a headline, the column heads and the rows as they are.
Ladder elliptic_ladder(const EllipticDesign& d);

// The netlist of the design for the pass-band edge fp (kHz): ripple of the
// design state becomes the pass-band ripple / 10, which the header writes x
// 10, with ftype and freq as the synthesis left them.
std::vector<std::string> elliptic_netlist(DesignState& ds, const EllipticDesign& d, double fp);

// The column heads above the rows of an elliptic ladder.
inline constexpr const char* elliptic_heading = " MHz   (zero)     Capacitor          Coil  ";

} // namespace tvx
