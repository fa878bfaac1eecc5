// The requirements screen of the Butterworth/Chebychev ladder flow.
#pragma once

#include "design/design_state.h"
#include "ui/window.h"

namespace tvx {

struct LadderRequirements;

// The screen, which leaves the entries in the design state and, as typed,
// in req.
void getparams(Ui& ui, DesignState& ds, LadderRequirements& req);
void getparams(Ui& ui, DesignState& ds);

} // namespace tvx
