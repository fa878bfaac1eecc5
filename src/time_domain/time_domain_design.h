// The time-domain classes (Bessel, linear phase, transitional Gaussian):
// their requirements, their design function and their order limits.  The
// one header of the classes that the program shell uses.
#pragma once

#include "design/design_result.h"
#include "design/design_state.h"
#include "time_domain/prototype_tables.h"
#include "time_domain/time_domain_flow.h"

namespace tvx {

// The requirements as entered: frequencies in MHz, the one impedance of
// both ends in ohms.
struct TimeDomainRequirements {
    int fclass = Bessel;      // 3..7
    int ftype = LowPass;      // LowPass, HighPass, BandPass
    double freq_mhz = 0;      // cut-off or centre
    int poles = 0;            // min_time_domain_poles(fclass)..max_time_domain_poles
    double bandwidth_mhz = 0; // BandPass
    double z = 0;             // at least 1
};

// The design of the requirements, or why not; state is the design state it
// leaves.
DesignResult design_time_domain(const TimeDomainRequirements& req, DesignState* state = nullptr);

} // namespace tvx
