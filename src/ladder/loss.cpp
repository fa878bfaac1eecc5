/*
 * Computes a band-pass ladder's mid-band loss from its summed prototype values.
 */
#include "ladder/loss.h"

namespace tvx {

double bp_insertion_loss(const RealArray& g, int n, double f, double bw, double q)
{
    double s = 0;
    for (int i = 1; i <= n; ++i) {
        s += g[i];
    }
    return 4.343 * s * f / (bw * q);
}

} // namespace tvx
