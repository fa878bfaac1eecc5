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

Winding wind(double l, const CoilChoice& asked, double design_hz)
{
    Winding w;
    if (!(l > 0) || asked.kind == CoilChoice::Kind::None)
        return w;
    const double wire_in = coils::wire_diameter_mils(asked.gauge) / 1000.0;
    if (asked.kind == CoilChoice::Kind::Air) {
        const std::optional<double> n = coils::turns_required(asked.gauge, l * 1e6, asked.diameter_mils);
        if (!n || !(*n > 0) || *n > 1e6)
            return w;
        w.wound = true;
        w.turns_exact = *n;
        w.turns = std::max(1, static_cast<int>(std::floor(*n + 0.5)));
        w.inductance = coils::solenoid_inductance_uh(wire_in, w.turns, asked.diameter_mils / 2000.0) * 1e-6;
        return w;
    }
    if (!asked.core)
        return w;
    w.wound = true;
    w.turns_exact = std::sqrt(l * 1e9 / asked.core->al_nh);
    w.turns = coils::toroid_turns(l, asked.core->al_nh);
    w.inductance = coils::toroid_inductance_h(w.turns, asked.core->al_nh);
    w.one_layer = coils::fits_one_layer(w.turns, wire_in, asked.core->id_in);
    w.in_range = !(design_hz > 0) || coils::in_mix_range(*asked.core, design_hz);
    return w;
}

std::string coil_choice_text(const CoilChoice& asked)
{
    switch (asked.kind) {
    case CoilChoice::Kind::None: return "";
    case CoilChoice::Kind::Air:
        return "air coil, " + std::to_string(asked.gauge) + " AWG, " + g_text(asked.diameter_mils) +
               " mils inside diameter";
    case CoilChoice::Kind::Toroid:
        if (!asked.core)
            return "";
        return std::string(asked.core->name) + " (" + std::string(asked.core->material) + ", mix " +
               std::to_string(asked.core->mix) + ", AL " + g_text(asked.core->al_nh) + " nH/turn^2), " +
               std::to_string(asked.gauge) + " AWG";
    }
    return "";
}

std::string winding_text(const Winding& w, const CoilChoice& asked)
{
    if (!w.wound)
        return "";
    char buf[64];
    if (asked.kind == CoilChoice::Kind::Air) {
        std::snprintf(buf, sizeof buf, "%.2f", w.turns_exact);
        return std::string(buf) + " turns (" + std::to_string(w.turns) + " wound) " +
               std::to_string(asked.gauge) + " AWG on " + g_text(asked.diameter_mils) + " mils";
    }
    return std::to_string(w.turns) + (w.turns == 1 ? " turn " : " turns ") + std::to_string(asked.gauge) +
           " AWG on " + std::string(asked.core ? asked.core->name : "");
}

} // namespace tvx
