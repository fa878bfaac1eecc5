#include "parts/windings.h"

#include <cmath>
#include <cstdio>

#include "coils/air_coil.h"

namespace tvx {

namespace {

std::string g_text(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

} // namespace

Winding wind(double l, const CoilSpec& spec, double design_hz)
{
    Winding w;
    if (!(l > 0) || spec.kind == CoilSpec::Kind::None)
        return w;
    const double wire_in = coils::wire_diameter_mils(spec.gauge) / 1000.0;
    if (spec.kind == CoilSpec::Kind::Air) {
        const std::optional<double> n = coils::turns_required(spec.gauge, l * 1e6, spec.diameter_mils);
        if (!n || !(*n > 0) || *n > 1e6)
            return w;
        w.wound = true;
        w.turns_exact = *n;
        w.turns = std::max(1, static_cast<int>(std::floor(*n + 0.5)));
        w.inductance = coils::solenoid_inductance_uh(wire_in, w.turns, spec.diameter_mils / 2000.0) * 1e-6;
        return w;
    }
    if (!spec.core)
        return w;
    w.wound = true;
    w.turns_exact = std::sqrt(l * 1e9 / spec.core->al_nh);
    w.turns = coils::toroid_turns(l, spec.core->al_nh);
    w.inductance = coils::toroid_inductance_h(w.turns, spec.core->al_nh);
    w.one_layer = coils::fits_one_layer(w.turns, wire_in, spec.core->id_in);
    w.in_range = !(design_hz > 0) || coils::in_mix_range(*spec.core, design_hz);
    return w;
}

std::string coil_spec_text(const CoilSpec& spec)
{
    switch (spec.kind) {
    case CoilSpec::Kind::None: return "";
    case CoilSpec::Kind::Air:
        return "air coil, " + std::to_string(spec.gauge) + " AWG, " + g_text(spec.diameter_mils) +
               " mils inside diameter";
    case CoilSpec::Kind::Toroid:
        if (!spec.core)
            return "";
        return std::string(spec.core->name) + " (" + std::string(spec.core->material) + ", mix " +
               std::to_string(spec.core->mix) + ", AL " + g_text(spec.core->al_nh) + " nH/turn^2), " +
               std::to_string(spec.gauge) + " AWG";
    }
    return "";
}

std::string winding_text(const Winding& w, const CoilSpec& spec)
{
    if (!w.wound)
        return "";
    char buf[64];
    if (spec.kind == CoilSpec::Kind::Air) {
        std::snprintf(buf, sizeof buf, "%.2f", w.turns_exact);
        return std::string(buf) + " turns (" + std::to_string(w.turns) + " wound) " +
               std::to_string(spec.gauge) + " AWG on " + g_text(spec.diameter_mils) + " mils";
    }
    return std::to_string(w.turns) + (w.turns == 1 ? " turn " : " turns ") + std::to_string(spec.gauge) +
           " AWG on " + std::string(spec.core ? spec.core->name : "");
}

} // namespace tvx
