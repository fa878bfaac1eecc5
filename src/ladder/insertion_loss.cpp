/*
 * Sums the prototype values to estimate the mid-band loss; midband_loss first puts in the default
 * Q, then accepts only a finite result.
 */
#include "ladder/insertion_loss.h"

#include <cmath>

namespace tvx {

double bp_insertion_loss(const RealArray& g, int n, double f, double bw, double q)
{
    double s = 0;
    for (int i = 1; i <= n; ++i) {
        s += g[i];
    }
    return 4.343 * s * f / (bw * q);
}

bool midband_loss(const RealArray& g, int n, double f, double bw, double& q, double& loss)
{
    if (q == 0)
        q = default_unloaded_q;
    loss = bp_insertion_loss(g, n, f, bw, q);
    return std::isfinite(loss);
}

} // namespace tvx
