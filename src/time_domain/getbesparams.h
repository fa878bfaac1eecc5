// The requirements screen of the time-domain ladder classes.
#pragma once

#include "design/design_state.h"
#include "ui/window.h"

namespace tvx {

// Asks the response type (LowPass, HighPass, BandPass), frequency, poles
// (2..10, 3..10 for the Gaussian classes), bandwidth for BandPass, and the
// impedance at both ends, for the class in fclass.  The window stays open.
struct TimeDomainRequirements;

// The screen, which leaves the entries in the design state and, as typed,
// in req.
void getbesparams(Ui& ui, DesignState& ds, TimeDomainRequirements& req);
void getbesparams(Ui& ui, DesignState& ds);

} // namespace tvx
