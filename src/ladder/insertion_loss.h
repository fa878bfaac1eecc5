// Mid-band insertion loss of a band-pass ladder from its prototype and the
// unloaded Q of its resonators.
#pragma once

#include "design/design_state.h"

namespace tvx {

// The Q used when the user enters 0.
constexpr double default_unloaded_q = 500;

// 4.343 * (g(1) + ... + g(n)) * f / (bw * q) in dB; f the centre frequency
// and bw the bandwidth, both in Hz.  A negative q gives a negative loss.
double bp_insertion_loss(const RealArray& g, int n, double f, double bw, double q);

// The loss estimate of an unloaded Q as entered: 0 stands for
// default_unloaded_q (q is set to the Q used); false when the loss is past
// any number, a Q the estimate refuses.
bool midband_loss(const RealArray& g, int n, double f, double bw, double& q, double& loss);

} // namespace tvx
