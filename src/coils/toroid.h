// Toroid cores and the windings on them: the cores of the table compiled in
// from data/toroids.csv, the whole turns for an inductance from the core's
// AL, and whether the winding fits in one layer and the mix suits the
// frequency.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace coils {

struct ToroidCore {
    std::string_view name;     // "T50-6", "FT37-43"
    std::string_view material; // "iron powder" or "ferrite"
    int mix = 0;
    double od_in = 0; // outside diameter, inches
    double id_in = 0; // inside diameter, inches
    double height_in = 0;
    double al_nh = 0;    // nH per turn squared
    double f_min_hz = 0; // the mix's frequency range
    double f_max_hz = 0;
    std::string_view source; // the datasheet the row comes from
};

// Every core of the table, in its order (iron powder by size and mix, then
// ferrite).
std::span<const ToroidCore> toroid_cores();

// The core of that name, in any case and with or without the hyphen after
// the letters ("t-50-6" is T50-6); nullptr when the table has none.
const ToroidCore* toroid_named(std::string_view name);

// The names of the table, ", " between them.
std::string toroid_names();

// The whole number of turns nearest sqrt(L / AL), at least 1.
int toroid_turns(double inductance_h, double al_nh);

// AL N^2, in henries.
double toroid_inductance_h(int turns, double al_nh);

// One layer holds the winding when N d <= pi (ID - d), d the wire's diameter
// and ID the core's inside diameter (the inner circumference left for the
// wire's centres).
bool fits_one_layer(int turns, double wire_in, double id_in);

bool in_mix_range(const ToroidCore& core, double hz);

} // namespace coils
