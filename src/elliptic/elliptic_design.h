// The elliptic class: its requirements, its design function and its limits.
// The one header of the class that the program shell uses.
#pragma once

#include "design/design_result.h"
#include "elliptic/ellipfil.h"
#include "elliptic/synthesis.h"

#include <optional>

namespace tvx {

// The requirements as entered: edges in MHz, levels in dB, the impedance of
// both ends in ohms.
struct EllipticEntries {
    int ftype = 0; // LowPass or HighPass when named, which the edges must give; 0: as they give
    double pass_mhz = 0;
    double stop_mhz = 0; // above pass_mhz for a low-pass, below for a high-pass
    // The transmission zeros, 1..15; none: as many as the order estimate of
    // the attenuation and ripple below suggests, or the exact minimum when
    // that is more.
    std::optional<int> zeros;
    double attenuation_db = 0; // the estimate's entries
    double ripple_db = 0;
    // The ultimate rejection: given, unless the estimate's attenuation is
    // above 0, which then stands for it.
    std::optional<double> rejection_db;
    double ohms = 0; // source and load
};

// Whether the estimate's attenuation stands for the rejection, which the
// screen then does not ask.
bool rejection_from_estimate(double attenuation_db);

// The design of the requirements, or why not; state is the design state
// its netlist leaves (ftype, freq, ripple as Ap / 10).
DesignResult design_elliptic(const EllipticEntries& asked, DesignState* state = nullptr);

} // namespace tvx
