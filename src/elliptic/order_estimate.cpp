#include "elliptic/order_estimate.h"

#include "design/hyper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace tvx {

EllipticOrderEstimate elliptic_order_estimate(double fp, double fs, double attenuation, double ripple)
{
    EllipticOrderEstimate e;
    // Equal edges make the modulus 1 and the angle divide by zero.
    if (fp == fs)
        return e;
    const double k = fs > fp ? fp / fs : fs / fp;
    e.theta = std::atan(k / std::sqrt(1 - k * k));
    // From 45 degrees on, the sine: the nome of the complementary modulus.
    const double s =
        e.theta < std::numbers::pi / 4 ? std::sqrt(std::cos(e.theta)) : std::sqrt(std::sin(e.theta));
    const double lambda = 0.5 * (1 - s) / (1 + s);
    const double qn = lambda + 2 * tvx::power(lambda, 5) + 15 * tvx::power(lambda, 9);
    e.d1 = 10 * std::log(1 / qn) / std::log(10.0);
    e.d2 = 10 * std::log(tvx::power(10, ripple / 10) - 1) / std::log(10.0);
    e.quotient = (attenuation - e.d2 + 12.04) / e.d1;
    const double rounded = std::nearbyint(e.quotient + 0.5);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max())
        return e;
    e.order = static_cast<int>(rounded);
    e.ok = true;
    return e;
}

int suggested_zeros(int order)
{
    // C++ division truncates toward zero, as the formula wants.
    return std::max(1, (order - 1) / 2 + 1);
}

} // namespace tvx
