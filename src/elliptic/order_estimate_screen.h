// The elliptic order estimate window: asks the attenuation and the ripple
// and estimates the order for the pass-band and stop-band edges.
#pragma once

#include "design/design_state.h"
#include "ui/window.h"

namespace tvx {

struct EllipticEstimate {
    bool made = false; // false: no estimate, and both entries 0
    int order = 0;
    double ripple = 0;      // dB, acceptable pass-band ripple as entered
    double attenuation = 0; // dB, required attenuation as entered
};

// fp and fs in kHz.  Leaves help_key at "calcorderellip"; the window is
// closed again on return.
EllipticEstimate calcorderellip(Ui& ui, double fp, double fs);

} // namespace tvx
