// Standard component values: the E12, E24, E48 and E96 series.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/network.h"

namespace tvx {

enum class ESeries { E12, E24, E48, E96 };

std::optional<ESeries> eseries_named(std::string_view name); // "E12", "e24", ...
const char* eseries_name(ESeries s);

// The value of the series nearest to v (the smallest change), sign kept;
// 0 stays 0.
double round_to_series(double v, ESeries s);

struct ValueChange {
    int line = 0;
    std::string keyword;
    int node1 = 0;
    int node2 = 0;
    bool inductor = false; // else a capacitor
    double old_value = 0;  // SI
    double new_value = 0;
};

// Every inductor and capacitor of the network rounded to the series; the
// values it changes are listed in the order of the file (one already in
// the series is left as it is and not listed).
Network rounded_network(const Network& net, ESeries s, std::vector<ValueChange>& changes);

} // namespace tvx
