// The narrow band-pass type of the Butterworth/Chebychev class, from its
// designed prototype: the coupled resonators for the entries of the narrow
// band-pass screen, or why not.  Plain computation.
#pragma once

#include "design/design_result.h"
#include "design/design_state.h"

namespace tvx {

enum class Matching { None, ToSource, Own };

// What the narrow band-pass screen asks: the one resonator inductance, the
// matching (none, both ends to the source impedance, or to rs and rl) and
// the unloaded Q of the loss estimate (0 for the default 500).
struct NarrowBandEntries {
    double inductor_nh = 0;
    Matching matching = Matching::None;
    double rs = 0, rl = 0;
    double unloaded_q = 0;
};

// The design from gval, poles, omega, bw, freq and zsrc of ds (the
// equal-termination prototype designed), checked as the screen checks it:
// as designed, once matched, and with the Q the file states.  The Q used
// goes to ds.unloaded_q.
DesignResult design_narrow_band(const NarrowBandEntries& e, DesignState& ds);

} // namespace tvx
