// Design states built as the requirement screen would leave them, for the
// tests of the computations and writers that work on them.
#pragma once

#include "design/design_state.h"

namespace support {

// A Butterworth/Chebychev requirement as entered: response type, poles,
// frequency in MHz and ripple in dB, with a 1 MHz bandwidth, the ripple
// edge, a 50 ohm source and the load given.
tvx::DesignState requirement(int ftype, int n, double freq_mhz, double ripple = 0, double zload = 50);

// The same requirement designed (compute_ladder run on it), ready for its
// result screen, printout or netlist.
tvx::DesignState designed(int ftype, int n, double freq_mhz, double ripple = 0, double zload = 50);

} // namespace support
