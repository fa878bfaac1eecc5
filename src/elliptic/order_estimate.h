// The classical elliptic degree formula: an estimate of the order that
// reaches an attenuation with a pass-band ripple.  Plain computation.
#pragma once

namespace tvx {

struct EllipticOrderEstimate {
    bool ok = false;     // false for equal edges or figures past the real range
    double theta = 0;    // modular angle, radians
    double d1 = 0;       // dB of selectivity per unit of order
    double d2 = 0;       // 10 log10(10^(ripple/10) - 1)
    double quotient = 0; // (attenuation - d2 + 12.04) / d1
    int order = 0;       // quotient + 0.5 rounded to the nearest, halves to even
};

// fp and fs in any common unit; attenuation and ripple in dB.
EllipticOrderEstimate elliptic_order_estimate(double fp, double fs, double attenuation, double ripple);

// The smallest number of zeros the estimate suggests, (order - 1) div 2 + 1,
// and never fewer than the one zero a design has at least.
int suggested_zeros(int order);

} // namespace tvx
