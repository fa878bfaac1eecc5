#include "narrow_band/coupled_resonators.h"

#include <cmath>
#include <numbers>

namespace tvx {

namespace {

// The Q the matched netlist states for every resonator capacitor.
constexpr double capacitor_q = 5000;

// The shunt capacitance that matching r down to ohms adds at one end.
double end_correction(double r, double ohms, double omega)
{
    return (1 / omega) * std::sqrt((r - ohms) / (r * r * ohms));
}

// The series capacitor that matches ohms to r.
double matching_capacitor(double r, double ohms, double omega)
{
    return 1 / (omega * std::sqrt(ohms * (r - ohms)));
}

LadderElement series_capacitor(Role role, int index, int from, double c)
{
    LadderElement e;
    e.role = role;
    e.kind = ElementKind::Capacitor;
    e.place = Place::Series;
    e.index = index;
    e.node1 = from;
    e.node2 = from + 1;
    e.c = c;
    return e;
}

} // namespace

NarrowBand narrow_band_design(const RealArray& g, int n, double omega, double bw, double lr)
{
    NarrowBand d;
    d.n = n;
    d.lr = lr;
    d.q0 = omega / (2 * std::numbers::pi * bw);
    d.qe = d.q0 * g[1];
    d.r = omega * lr * d.qe;
    d.c0 = 1 / (omega * omega * lr);
    for (int i = 1; i < n; ++i)
        d.ccpl[i] = d.c0 / (d.q0 * std::sqrt(g[i] * g[i + 1]));
    for (int i = 1; i <= n; ++i) {
        double c = d.c0;
        if (i > 1)
            c -= d.ccpl[i - 1];
        if (i < n)
            c -= d.ccpl[i];
        d.cres_designed[i] = c;
    }
    d.cres = d.cres_designed;
    return d;
}

bool matchable(double r, double ohms)
{
    return ohms > 0 && ohms < r;
}

void narrow_band_match(NarrowBand& d, double omega, double rs, double rl)
{
    d.matched = true;
    d.rs = rs;
    d.rl = rl;
    d.cs = matching_capacitor(d.r, rs, omega);
    d.cl = matching_capacitor(d.r, rl, omega);
    d.cres = d.cres_designed;
    d.cres[1] -= end_correction(d.r, rs, omega);
    d.cres[d.n] -= end_correction(d.r, rl, omega);
}

bool matching_usable(const NarrowBand& d, double omega, double ohms)
{
    if (!matchable(d.r, ohms))
        return false;
    NarrowBand trial = d;
    narrow_band_match(trial, omega, ohms, ohms);
    return narrow_band_finite(trial);
}

bool narrow_band_finite(const NarrowBand& d)
{
    bool ok = std::isfinite(d.lr) && std::isfinite(d.q0) && std::isfinite(d.qe) && std::isfinite(d.r) &&
              std::isfinite(d.c0) && std::isfinite(d.cs) && std::isfinite(d.cl);
    for (int i = 1; i <= d.n; ++i)
        ok = ok && std::isfinite(d.cres_designed[i]) && std::isfinite(d.cres[i]) &&
             (i == d.n || std::isfinite(d.ccpl[i]));
    return ok;
}

Ladder describe_narrow_band(const NarrowBand& d, double unloaded_q, double freq)
{
    Ladder lad;
    lad.form = LadderForm::NarrowBand;
    lad.ftype = NarrowBP;
    lad.matched = d.matched;
    lad.design_ohms = d.r;
    lad.inductor = d.lr;
    // Matching puts its source capacitor between the input and the first
    // resonator, so every resonator sits one node further on.
    const int shift = d.matched ? 1 : 0;
    if (d.matched)
        lad.elements.push_back(series_capacitor(Role::Matching, 1, 1, d.cs));
    for (int i = 1; i <= d.n; ++i) {
        LadderElement e;
        e.role = Role::Resonator;
        e.kind = ElementKind::ParallelLC;
        e.place = Place::Shunt;
        e.index = i;
        e.node1 = i + shift;
        e.node2 = 0;
        e.l = d.lr;
        e.c = d.cres[i];
        e.c_designed = d.cres_designed[i];
        if (d.matched) {
            e.q_l = unloaded_q;
            e.q_c = capacitor_q;
            e.q_freq = freq;
        }
        lad.elements.push_back(e);
        if (i < d.n)
            lad.elements.push_back(series_capacitor(Role::Coupling, i, i + shift, d.ccpl[i]));
    }
    if (d.matched)
        lad.elements.push_back(series_capacitor(Role::Matching, 2, d.n + 1, d.cl));
    lad.last_node = d.n + 2 * shift;
    return lad;
}

} // namespace tvx
