// The elliptic LP/HP design: its own requirements dialogue, the synthesis,
// and the result screen with save, print or continue.
#pragma once

#include "design/design_result.h"
#include "design/design_state.h"
#include "elliptic/synthesis.h"
#include "ui/window.h"

namespace tvx {

// One elliptic pass of the task loop.  Sets help_key, freq (the pass-band
// edge in Hz) and ftype; a saved netlist stores its ripple (dB / 10) in
// ripple first.
void ellipfil(Ui& ui, DesignState& ds);

// The result part of the pass, in the open elliptic window: the ladder in
// physical order (a pause after the middle capacitor from four zeros on),
// then the netlist or the printout if asked for; closes the window.
// ripple: what the netlist leaves in the design state's ripple (Ap / 10).
void elliptic_results(Ui& ui, DesignState& ds, const DesignResult& r, int zeros, double ripple);

} // namespace tvx
