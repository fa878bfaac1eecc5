// What "trovex check" and "trovex spice" work on: the netlist file and the
// options their command line gave (the shell reads the command line).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/eseries.h"
#include "parts/finite_q.h"
#include "parts/windings.h"
#include "tolerance/draws.h"
#include "tolerance/grammar.h"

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
    // The schematic (SVG) and the build sheet (HTML) to write, and what the
    // sheet says of the program that made it and when.
    std::string schematic;
    std::string sheet;
    std::string program;     // "trovex 1.4.0"
    std::int64_t date_s = 0; // seconds since 1970
    // Tolerances, requirements and the Monte Carlo over them (check only).
    std::optional<ToleranceAsked> tolerance;
    std::vector<Requirement> require;
    Distribution distribution = Distribution::Uniform;
    long runs = 1000;
    std::uint64_t seed = 1;

    // From the exact values to parts (parts/): --values-c and --values-l
    // override --values for the capacitors and the inductors; --fit chooses
    // stock values (pairs unless --single) that keep the response.
    std::optional<ESeries> values_c;
    std::optional<ESeries> values_l;
    bool fit = false;
    bool single = false;
    std::string fitted;    // --fitted FILE: the fitted (or, --as-wound, wound) netlist
    bool as_wound = false; // also the network with the inductances the windings give
    std::optional<StatedQ> q_l;
    std::optional<StatedQ> q_c;
    std::optional<double> q_at_mhz; // spice: where the Q resistances are taken (default the file's Fo)
    CoilChoice coil;                // --coil, with --wire for a toroid's wire
    bool bom = false;               // --bom[=FILE]: the parts list as CSV
    std::string bom_file;           // "" with bom: standard output
    bool json = false;              // --json[=FILE]
    std::string json_file;
    // Threads for large sweeps and the Monte Carlo: 0 takes one a CPU this
    // process may use, 1
    // none beside the main one.
    int threads = 0;
    // --s2p referred to this many ohms at both ports, as version 1.
    std::optional<double> reference;
    // Who gave source and load when not the command line ("the design").
    std::string ends_given_by;
};

// The most points a sweep takes, a million steps (the table and the S2P file are written as
// they are computed, so memory grows only with what the plot keeps).
constexpr int max_points = 1000001;

} // namespace tvx
