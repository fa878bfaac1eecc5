// The requirements screen of the Butterworth/Chebychev ladder flow.
#pragma once

#include "design/design_state.h"
#include "ui/window.h"

namespace tvx {

void getparams(Ui& ui, DesignState& ds);

} // namespace tvx
