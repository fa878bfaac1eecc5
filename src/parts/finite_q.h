// The Q of real parts applied to a network: every inductor, or every
// capacitor, gets a series resistance from its reactance and a Q.
#pragma once

#include <optional>
#include <string>

#include "analysis/network.h"

namespace tvx {

// A Q as the command line states it.
struct StatedQ {
    double q = 0;
    // 0: the same Q at every frequency (the series resistance is X / Q);
    // else Q holds at at_hz and grows as sqrt(f) (R = X / (Q sqrt(f /
    // at_hz)), a coil's skin-effect loss).
    double at_hz = 0;
};

// Every inductor (l) and capacitor (c) of net gets the stated Q, replacing
// the Q a PLCQ states for that part; a part not stated keeps its own.
void apply_q(Network& net, const std::optional<StatedQ>& l, const std::optional<StatedQ>& c);

// The network with each Q that depends on frequency (constant, or as
// sqrt(f)) fixed at hz: the series resistance it has there, the same at
// every frequency, as a SPICE deck holds it.  A PLCQ's own Q is left as it
// is.
Network resistances_at(const Network& net, double hz);

// "100 at every frequency", "150 at 14 MHz, as sqrt(f)".
std::string stated_q_text(const StatedQ& q);

} // namespace tvx
