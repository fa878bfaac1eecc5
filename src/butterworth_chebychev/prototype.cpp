#include "butterworth_chebychev/prototype.h"

#include <cmath>
#include <numbers>

#include "design/hyper.h"

namespace tvx {

namespace {

constexpr double pi = std::numbers::pi;

// The divisor of the ripple in beta = ln(coth(A / 17.37)).
constexpr double ripple_divisor = 17.37;

bool wants_unequal_rule(int n, int ftype, double zsrc, double zload)
{
    return n % 2 == 1 && ftype != NarrowBP && zsrc != zload;
}

} // namespace

void butterworth_proto(RealArray& g, int n, double zsrc, double zload, int ftype)
{
    for (int i = 1; i <= n; ++i) {
        g[i] = 2 * std::sin((2 * i - 1) * pi / (2 * n));
    }
    if (wants_unequal_rule(n, ftype, zsrc, zload)) {
        unequal_termination_scaling(g, n, zload / zsrc);
    }
}

void chebychev_proto(RealArray& g, double& ripple, double& rload_ratio, double zsrc, double zload, int n,
                     int ftype, bool ripple_bw)
{
    const double a_db = ripple;
    const double beta = std::log(tvx::coth(a_db / ripple_divisor));
    const double gamma = tvx::sinh(beta / (2 * n));
    ripple = a_db / 10;
    const double eps = std::sqrt(tvx::power(10, a_db / 10) - 1);
    const double v = tvx::arcsinh(1 / eps) / n;
    // Natural load of an even-order ladder that starts with a shunt element.
    if (n % 2 == 1) {
        rload_ratio = 1;
    } else {
        const double t = tvx::tanh(beta / 4);
        rload_ratio = t * t;
    }

    // A 3 dB design moves the ripple edge down to 1 / cosh(v).
    const double edge = ripple_bw ? 1.0 : tvx::cosh(v);
    const double gamma2 = gamma * gamma;

    double a_prev = std::sin(pi / (2 * n));
    const double s1 = std::sin(pi / n);
    double b_prev = gamma2 + s1 * s1;
    g[1] = 2 * a_prev / gamma * edge;
    for (int k = 2; k <= n; ++k) {
        const double a = std::sin((2 * k - 1) * pi / (2 * n));
        const double sk = std::sin(k * pi / n);
        const double b = gamma2 + sk * sk;
        g[k] = 4 * a_prev * a * (edge * edge) / (b_prev * g[k - 1]);
        a_prev = a;
        b_prev = b;
    }

    if (wants_unequal_rule(n, ftype, zsrc, zload)) {
        const double r = zload / zsrc;
        unequal_termination_scaling(g, n, r);
        rload_ratio = r;
    }
}

void unequal_termination_scaling(RealArray& g, int n, double r)
{
    const int m = (n + 1) / 2;
    if (m % 2 == 1) {
        g[m] = g[m] * (r + 1) / (2 * r); // shunt: half as is, half scaled by r
    } else {
        g[m] = g[m] * (r + 1) / 2; // series
    }
    for (int j = m + 1; j <= n; ++j) {
        if (j % 2 == 1) {
            g[j] = g[j] / r;
        } else {
            g[j] = g[j] * r;
        }
    }
}

void choose_prototype(DesignState& ds)
{
    if (ds.ripple < 0.001) {
        ds.ripple = 0;
    }
    if (ds.ripple > 0) {
        chebychev_proto(ds.gval, ds.ripple, ds.rload_ratio, ds.zsrc, ds.zload, ds.poles, ds.ftype,
                        ds.ripple_bw);
    } else {
        butterworth_proto(ds.gval, ds.poles, ds.zsrc, ds.zload, ds.ftype);
    }
}

} // namespace tvx
