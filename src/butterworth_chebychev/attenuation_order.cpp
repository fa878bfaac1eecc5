#include "butterworth_chebychev/attenuation_order.h"

#include <array>
#include <cmath>

#include "design/design_state.h"
#include "design/hyper.h"

namespace tvx {

namespace {

// Coefficients of x^0 .. x^15 of T_1 .. T_15 (row n is T_n).
constexpr std::array<std::array<long, 16>, 16> cheb_coeff{{
    {},
    {{0, 1}},
    {{-1, 0, 2}},
    {{0, -3, 0, 4}},
    {{1, 0, -8, 0, 8}},
    {{0, 5, 0, -20, 0, 16}},
    {{-1, 0, 18, 0, -48, 0, 32}},
    {{0, -7, 0, 56, 0, -112, 0, 64}},
    {{1, 0, -32, 0, 160, 0, -256, 0, 128}},
    {{0, 9, 0, -120, 0, 432, 0, -576, 0, 256}},
    {{-1, 0, 50, 0, -400, 0, 1120, 0, -1280, 0, 512}},
    {{0, -11, 0, 220, 0, -1232, 0, 2816, 0, -2816, 0, 1024}},
    {{1, 0, -72, 0, 840, 0, -3584, 0, 6912, 0, -6144, 0, 2048}},
    {{0, 13, 0, -364, 0, 2912, 0, -9984, 0, 16640, 0, -13312, 0, 4096}},
    {{-1, 0, 98, 0, -1568, 0, 9408, 0, -26880, 0, 39424, 0, -28672, 0, 8192}},
    {{0, -15, 0, 560, 0, -6048, 0, 28800, 0, -70400, 0, 92160, 0, -61440, 0, 16384}},
}};

double term_power(double x, int k)
{
    switch (k) {
    case 0: return 1;
    case 1: return x;
    case 2: return x * x;
    default: return tvx::power(x, k);
    }
}

double log10_via_ln(double v)
{
    return std::log(v) / std::log(10.0);
}

double ripple_factor(double ripple_db)
{
    return std::sqrt(tvx::power(10, ripple_db / 10) - 1);
}

} // namespace

double frequency_ratio(int ftype, double freq, double rejection)
{
    if (ftype == HighPass || ftype == BandReject) {
        return freq / rejection;
    }
    return rejection / freq;
}

double chebychev_poly(int n, double x)
{
    if (n < 1 || n > max_order) {
        return std::nan("");
    }
    double t = 0;
    for (int k = 0; k <= n; ++k) {
        const long c = cheb_coeff[n][k];
        if (c != 0) {
            t += static_cast<double>(c) * term_power(x, k);
        }
    }
    return t;
}

double butterworth_loss(double x, int n)
{
    return 10 * log10_via_ln(1 + tvx::power(x, 2 * n));
}

double chebychev_loss(double x, int n, double ripple_db, bool ripple_bw)
{
    const double eps = ripple_factor(ripple_db);
    const double a = tvx::arcsinh(1 / eps) / n;
    const double xn = ripple_bw ? x : x * tvx::cosh(a);
    const double t = chebychev_poly(n, xn);
    return 10 * log10_via_ln(1 + eps * eps * t * t);
}

namespace {

// Orders 1, 2, ... of one loss formula until the loss exceeds atten or
// n = 15.
template <typename Loss>
OrderResult order_loop(double atten, Loss loss)
{
    OrderResult r{0, 0, 0};
    do {
        ++r.n;
        r.loss_db = loss(r.n);
    } while (!(r.loss_db > atten) && r.n < max_order);
    r.reached_db = r.loss_db;
    return r;
}

} // namespace

OrderResult butterworth_order(double x, double atten)
{
    return order_loop(atten, [x](int n) { return butterworth_loss(x, n); });
}

OrderResult chebychev_order(double x, double atten, double ripple_db, bool ripple_bw)
{
    return order_loop(atten, [=](int n) { return chebychev_loss(x, n, ripple_db, ripple_bw); });
}

OrderResult required_order(int ftype, double freq, double pass_bw, double rejection, double atten,
                           double ripple_db, bool ripple_bw)
{
    const bool band_pass = ftype == BandPass || ftype == NarrowBP;
    return order_for_attenuation(frequency_ratio(ftype, band_pass ? pass_bw : freq, rejection), atten,
                                 ripple_db, ripple_bw);
}

OrderResult order_for_attenuation(double x, double atten, double ripple_db, bool ripple_bw)
{
    const auto loss = [=](int n) {
        return ripple_db > 0 ? chebychev_loss(x, n, ripple_db, ripple_bw) : butterworth_loss(x, n);
    };
    OrderResult r = order_loop(atten, loss);
    // The smallest order returned is 2.
    if (r.n == 1) {
        r.n = 2;
        r.reached_db = loss(2);
    }
    return r;
}

bool order_limit_exceeded(const OrderResult& r, double atten)
{
    return r.n == max_order && atten > r.loss_db;
}

} // namespace tvx
