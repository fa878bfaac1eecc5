// Scaling of a normalized prototype to component values (farads, henries)
// for low-pass, high-pass, band-pass and band-reject ladders.
#pragma once

#include "design/design_state.h"

namespace tvx {

// LowPass: odd i capacitor g/(omega R), even i inductor g R/omega.
// HighPass and BandReject (inverted prototype): odd i inductor g R/omega,
// even i capacitor g/(omega R).  R = zsrc.
void scale_lphp(const RealArray& g, RealArray& e, double omega, double zsrc, int ftype, int n);

// Band-pass main elements from the pass bandwidth bw in Hz: odd i shunt
// capacitor, even i series inductor.
void scale_bp(const RealArray& g, RealArray& e, double zsrc, double bw, int n);

// p(i) = 1 / (omega^2 e(i)): the partner that resonates e(i) at omega.
void resonate_partners(const RealArray& e, RealArray& p, double omega, int n);

// The frequency typed into the ladder requirements, in MHz: -1 stands for
// the normalised design, 1/(2 pi) Hz, where omega is 1 rad/s.
constexpr double normalised_entry = -1;
double entered_mhz(double typed);

// Replaces g[1..n] by 1 / g[i], turning a low-pass prototype into its
// high-pass form.
void invert_proto(RealArray& g, int n);

// The element values of an LP/HP/BP/BR ladder from gval: high-pass and
// band-reject invert gval first.  NarrowBP scales nothing.
void scale_ladder(DesignState& ds);

} // namespace tvx
