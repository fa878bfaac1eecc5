// Normalized low-pass prototypes (source 1 ohm, cutoff 1 rad/s) of
// Butterworth and Chebychev ladders.  Position 1 is next to the source; odd
// positions are shunt elements, even positions series elements.  n is 1..15.
#pragma once

#include "design/design_state.h"

namespace tvx {

// g(1..n) of a Butterworth ladder; odd n with zload != zsrc gets the
// unequal-termination rule unless ftype is NarrowBP.
void butterworth_proto(RealArray& g, int n, double zsrc, double zload, int ftype);

// g(1..n) of a Chebychev ladder with `ripple` dB of pass-band ripple.
// ripple_bw true: the unit frequency is the ripple edge; false: the 3 dB
// point.  Leaves ripple / 10 in `ripple` and the load-to-source resistance
// ratio in `rload_ratio`.
void chebychev_proto(RealArray& g, double& ripple, double& rload_ratio, double zsrc, double zload, int n,
                     int ftype, bool ripple_bw);

// Odd n only: splits the middle element and impedance-scales the load half
// of the ladder by r = zload / zsrc.
void unequal_termination_scaling(RealArray& g, int n, double r);

// Whether the requirements screen asks if the edge given is the ripple edge
// or the 3 dB point: for a ripple above 0.001 dB.
inline bool asks_ripple_edge(double ripple_db)
{
    return ripple_db > 0.001;
}

// Ripple below 0.001 dB counts as 0; then Chebychev when ripple > 0, else
// Butterworth, into ds.gval (and ds.ripple, ds.rload_ratio for Chebychev).
void choose_prototype(DesignState& ds);

} // namespace tvx
