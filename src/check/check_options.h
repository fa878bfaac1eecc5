// What "trovex check" and "trovex spice" work on: the netlist file and the
// options their command line gave (the shell reads the command line).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/eseries.h"

namespace tvx {

struct CheckOptions {
    std::string file;
    std::optional<double> source; // ohms
    std::optional<double> load;   // ohms
    std::optional<double> from_mhz;
    std::optional<double> to_mhz;
    int points = 401;
    std::vector<double> at_mhz;
    std::optional<ESeries> values;
    std::string svg;
    std::string s2p; // Touchstone S-parameter file to write
    // The pass band as stated, MHz (from may be 0).
    std::optional<double> band_from_mhz;
    std::optional<double> band_to_mhz;
    bool table = false;
    // Threads for large sweeps: 0 takes one a CPU this process may use, 1
    // none beside the main one.
    int threads = 0;
};

} // namespace tvx
