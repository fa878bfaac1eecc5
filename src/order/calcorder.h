// The order-calculation dialogue: asks the rejection requirement and puts
// the smallest order that meets it into poles.
#pragma once

#include "design/design_state.h"
#include "ui/window.h"

namespace tvx {

void calcorder(Ui& ui, DesignState& ds);

// A frequency or bandwidth typed in MHz that the designs can use: above zero
// and still a finite number of hertz.
bool usable_mhz(double mhz);

} // namespace tvx
