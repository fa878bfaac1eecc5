// The narrow band-pass design screen.
#pragma once

#include "design/design_state.h"
#include "ui/window.h"

namespace tvx {

// Asks the resonator inductance, shows the coupling and resonator
// capacitors and the filter's impedance, offers matching to a lower source
// and load, runs the loss estimate (its Q goes to unloaded_q) and offers
// save, print or continue.  Works from gval, poles, omega, bw, freq and
// zsrc of the design state.
void nbpfil(Ui& ui, DesignState& ds);

} // namespace tvx
