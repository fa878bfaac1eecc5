// The flow of the time-domain ladder classes, and its computing part.
#pragma once

#include "design/design_state.h"
#include "ui/window.h"

namespace tvx {

// The time-domain classes (fclass 3..7): their requirements, the Designed
// Filter box, the table prototype and the LP/HP/BP result screens.  ripple
// is 0 afterwards.
void time_domain_flow(Ui& ui, DesignState& ds);

// The computing part of a time-domain design: omega from freq, the table
// row of fclass and poles into gval, and the element values as a ladder
// scales them.  False, with nothing scaled, when the class has no row of
// that order.
bool compute_time_domain(DesignState& ds);

} // namespace tvx
