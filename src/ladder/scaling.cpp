/*
 * Scales prototype values to farads and henries. scale_ladder picks the steps by type, and their
 * order matters: inversion comes before scaling, and the partners are computed from finished elem
 * values. Inversion overwrites gval, so a second call needs a fresh prototype.
 */
#include "ladder/scaling.h"

#include <numbers>

namespace tvx {

void scale_lphp(const RealArray& g, RealArray& e, double omega, double zsrc, int ftype, int n)
{
    const double r = zsrc;
    const bool low_pass = ftype == LowPass;
    for (int i = 1; i <= n; ++i) {
        const bool shunt = i % 2 == 1;
        // True for odd low-pass positions and for even positions of the other types, which are the
        // capacitors. With g = 1, omega = 1e9 and 50 ohms a capacitor is 20 pF and an inductor 50
        // nH.
        if (shunt == low_pass) {
            e[i] = g[i] / (omega * r);
        } else {
            e[i] = g[i] * r / omega;
        }
    }
}

void scale_bp(const RealArray& g, RealArray& e, double zsrc, double bw, int n)
{
    const double r = zsrc;
    for (int i = 1; i <= n; ++i) {
        if (i % 2 == 1) {
            e[i] = g[i] / (r * 2 * std::numbers::pi * bw);
        } else {
            e[i] = g[i] * r / (2 * std::numbers::pi * bw);
        }
    }
}

void resonate_partners(const RealArray& e, RealArray& p, double omega, int n)
{
    for (int i = 1; i <= n; ++i) {
        p[i] = 1 / (omega * omega * e[i]);
    }
}

double entered_mhz(double typed)
{
    // The normalised entry becomes about 1.59e-7 MHz, or 0.159 Hz.
    return typed == normalised_entry ? 1e-6 / (2 * std::numbers::pi) : typed;
}

void invert_proto(RealArray& g, int n)
{
    for (int i = 1; i <= n; ++i) {
        g[i] = 1 / g[i];
    }
}

void scale_ladder(DesignState& ds)
{
    const int n = ds.poles;
    switch (ds.ftype) {
    case LowPass: scale_lphp(ds.gval, ds.elem, ds.omega, ds.zsrc, ds.ftype, n); break;
    case HighPass:
        invert_proto(ds.gval, n);
        scale_lphp(ds.gval, ds.elem, ds.omega, ds.zsrc, ds.ftype, n);
        break;
    case BandPass:
        scale_bp(ds.gval, ds.elem, ds.zsrc, ds.bw, n);
        resonate_partners(ds.elem, ds.elem2, ds.omega, n);
        break;
    case BandReject:
        invert_proto(ds.gval, n);
        scale_lphp(ds.gval, ds.elem, ds.omega, ds.zsrc, ds.ftype, n);
        resonate_partners(ds.elem, ds.elem2, ds.omega, n);
        break;
    default: // NarrowBP: the coupled-resonator design works from gval itself
        break;
    }
}

} // namespace tvx
