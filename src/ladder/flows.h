// The ladder design flow of the task loop.
#pragma once

#include "design/design_state.h"
#include "ui/window.h"

namespace tvx {

void ladder_flow(Ui& ui, DesignState& ds);

} // namespace tvx
