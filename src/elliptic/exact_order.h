// The exact minimum order of an elliptic filter: the smallest odd order
// whose response meets a stop-band attenuation with a pass-band ripple,
// from the degree equation of the elliptic rational function.  Plain
// computation, no screen.
#pragma once

namespace tvx {

struct ExactEllipticOrder {
    bool ok = false;   // false for equal edges, figures that are not numbers, or no order past 1
    double degree = 0; // K(k) K'(k1) / (K'(k) K(k1)), the real-valued degree
    int order = 0;     // the smallest odd order of at least degree
    int zeros = 0;     // (order - 1) / 2, the transmission zeros of that order
};

// fp and fs in any common unit: k = fp / fs for a low-pass (fs above fp), fs / fp
// for a high-pass; k1 = sqrt((10^(ripple/10) - 1) / (10^(attenuation/10) - 1)).
// attenuation and ripple in dB.  Not ok when the attenuation is not above the
// ripple (no zero is needed then) or the degree is past any order.
ExactEllipticOrder exact_elliptic_order(double fp, double fs, double attenuation, double ripple);

// K(k), the complete elliptic integral of the first kind of modulus k, from
// the arithmetic-geometric mean of 1 and k' = sqrt(1 - k^2), given as
// k_prime so that moduli near 1 keep their digits.
double complete_elliptic_k(double k_prime);

} // namespace tvx
