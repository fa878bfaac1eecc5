#include "elliptic/exact_order.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace tvx {

namespace {

// The arithmetic-geometric mean; 60 rounds are far more than a double needs.
double agm(double a, double b)
{
    for (int i = 0; i < 60 && std::fabs(a - b) > 1e-16 * a; ++i) {
        const double mean = (a + b) / 2;
        b = std::sqrt(a * b);
        a = mean;
    }
    return a;
}

// K of the modulus whose complement is exp(log_k_prime): below 1e-100 the
// mean would lose the modulus, and K = ln(4 / k') is exact to far beyond a
// double there.
double k_from_log_complement(double log_k_prime)
{
    if (log_k_prime < std::log(1e-100))
        return std::log(4.0) - log_k_prime;
    return complete_elliptic_k(std::exp(log_k_prime));
}

// ln(10^(db / 10) - 1), also where 10^(db / 10) is past a double.
double log_power_excess(double db)
{
    const double x = db * std::numbers::ln10 / 10;
    return x > 40 ? x + std::log1p(-std::exp(-x)) : std::log(std::expm1(x));
}

} // namespace

double complete_elliptic_k(double k_prime)
{
    return std::numbers::pi / (2 * agm(1, k_prime));
}

ExactEllipticOrder exact_elliptic_order(double fp, double fs, double attenuation, double ripple)
{
    ExactEllipticOrder r;
    if (!(fp > 0) || !(fs > 0) || fp == fs || !std::isfinite(fp) || !std::isfinite(fs) || !(ripple > 0) ||
        !(attenuation > ripple) || !std::isfinite(attenuation))
        return r;
    const double lo = std::fmin(fp, fs);
    const double hi = std::fmax(fp, fs);
    // The complement of k = lo / hi as sqrt((1 - k)(1 + k)), without the
    // loss of 1 - k^2; k itself in logs, as it may be past a double.
    const double k_c = std::sqrt((hi - lo) / hi * (1 + lo / hi));
    const double log_k = std::log(lo) - std::log(hi);
    // ln k1 = (ln(10^(Ap/10) - 1) - ln(10^(As/10) - 1)) / 2.
    const double log_k1 = (log_power_excess(ripple) - log_power_excess(attenuation)) / 2;
    const double k1_c = std::sqrt(-std::expm1(2 * log_k1));
    // K(k) K'(k1) / (K'(k) K(k1)); K' of a modulus is K of its complement.
    r.degree = complete_elliptic_k(k_c) * k_from_log_complement(log_k1) /
               (k_from_log_complement(log_k) * complete_elliptic_k(k1_c));
    if (!std::isfinite(r.degree) || r.degree > std::numeric_limits<int>::max() / 2)
        return r;
    int order = static_cast<int>(std::ceil(r.degree));
    if (order % 2 == 0)
        ++order;
    r.order = std::max(order, 1);
    r.zeros = (r.order - 1) / 2;
    r.ok = true;
    return r;
}

} // namespace tvx
