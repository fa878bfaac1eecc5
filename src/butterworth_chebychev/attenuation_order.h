// The smallest Butterworth or Chebychev order (2..15) that reaches an
// attenuation at a normalized rejection frequency, and the attenuation an
// order gives.  Shared by the order calculation and the estimation tools.
#pragma once

namespace tvx {

constexpr int max_order = 15;

struct OrderResult {
    int n;             // order found
    double loss_db;    // attenuation of the last order the loop tried
    double reached_db; // attenuation of order n (that of 2 poles when 1 was raised to 2)
};

// Rejection value normalized to the pass band.  LowPass, BandPass,
// NarrowBP: rejection / freq (for the band-pass types freq holds the pass
// bandwidth); HighPass, BandReject: freq / rejection.
double frequency_ratio(int ftype, double freq, double rejection);

// T_n(x), n = 1..15, term by term in expanded power form with integer
// coefficients; x and x^2 by multiplication, higher powers by tvx::power
// (so meant for x >= 0, as the order loops use it).  NaN for other n.
double chebychev_poly(int n, double x);

// 10 log10(1 + x^(2n)).
double butterworth_loss(double x, int n);

// 10 log10(1 + eps^2 T_n(xn)^2) with eps from ripple_db; xn = x on the
// ripple-edge scale, x * cosh(arcsinh(1/eps) / n) for a 3 dB design.
double chebychev_loss(double x, int n, double ripple_db, bool ripple_bw);

// Order 1, 2, ... until the loss exceeds atten (strictly) or n = 15.
OrderResult butterworth_order(double x, double atten);
OrderResult chebychev_order(double x, double atten, double ripple_db, bool ripple_bw);

// Chebychev when ripple_db > 0, else Butterworth; a result of 1 becomes 2,
// with loss_db of order 1 kept and reached_db computed for 2 poles.
OrderResult order_for_attenuation(double x, double atten, double ripple_db, bool ripple_bw);

// The order calculation of a requirement: the ratio of the rejection value
// (Hz) to the cut-off or centre freq (Hz), or for BandPass and NarrowBP to
// the pass bandwidth pass_bw (Hz), then order_for_attenuation.
OrderResult required_order(int ftype, double freq, double pass_bw, double rejection, double atten,
                           double ripple_db, bool ripple_bw);

// Fifteen poles that still fall short of atten.
bool order_limit_exceeded(const OrderResult& r, double atten);

} // namespace tvx
