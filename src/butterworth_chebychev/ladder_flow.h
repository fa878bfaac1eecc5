// The ladder design flows of the task loop.
#pragma once

#include "design/design_state.h"
#include "ui/window.h"

namespace tvx {

// Butterworth/Chebychev ladders (class 1), narrow band-pass included.
void ladder_flow(Ui& ui, DesignState& ds);

// The time-domain classes (fclass 3..7): their requirements, the Designed
// Filter box, the table prototype and the LP/HP/BP result screens.  ripple
// is 0 afterwards.
void time_domain_flow(Ui& ui, DesignState& ds);

} // namespace tvx
