// A SPICE deck (ngspice syntax) of a network between its terminations with
// an AC analysis that prints |S21|, its phase and |S11| in dB and degrees.
#pragma once

#include <string>
#include <vector>

#include "analysis/network.h"
#include "analysis/response.h"

namespace tvx {

// comments: lines put at the head of the deck (each gets "* " before it).
// The sweep is logarithmic with at least (points - 1) steps over the range.
std::vector<std::string> spice_deck(const Network& net, const Terminations& t, double from_hz, double to_hz,
                                    int points, const std::vector<std::string>& comments);

} // namespace tvx
