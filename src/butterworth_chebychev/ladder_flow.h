// The Butterworth/Chebychev ladder flow of the task loop, and its computing
// part.
#pragma once

#include "design/design_state.h"
#include "ui/window.h"

namespace tvx {

// Butterworth/Chebychev ladders (class 1), narrow band-pass included.
void ladder_flow(Ui& ui, DesignState& ds);

// The computing part of a Butterworth/Chebychev ladder design: omega from
// freq, the prototype into gval, and for LP/HP/BP/BR the element values
// into elem (and elem2 for BP/BR).  NarrowBP stops after the prototype.
void compute_ladder(DesignState& ds);

} // namespace tvx
