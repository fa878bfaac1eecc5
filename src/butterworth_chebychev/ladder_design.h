// The Butterworth/Chebychev class, narrow band-pass included: its
// requirements, its design function, and the questions its screens ask of
// it as they go.  The one header of the class that the program shell uses.
#pragma once

#include "butterworth_chebychev/estimation_tools.h"
#include "butterworth_chebychev/ladder_flow.h"
#include "design/design_result.h"
#include "design/design_state.h"
#include "ladder/scaling.h"
#include "narrow_band/narrow_band_design.h"

#include <optional>

namespace tvx {

// The requirements as entered: frequencies in MHz as typed, impedances in
// ohms.
struct LadderRequirements {
    int ftype = LowPass;
    double freq_mhz = 0;         // cut-off or centre; -1 the normalised design
    std::optional<int> poles;    // 1..15; none: the order calculation finds it
    double ripple_db = 0;        // 0..3; 0 Butterworth
    bool ripple_edge = false;    // the edge answer: the entered edge is the ripple edge
    double bandwidth_mhz = 0;    // BandPass and NarrowBP
    double zsrc = 0;             // at least 1
    std::optional<double> zload; // odd orders; none: zsrc
    // The order calculation: the rejection frequency or bandwidth, the
    // attenuation there, and whether an even order found is raised by one.
    double rejection_mhz = 0;
    double attenuation_db = 0;
    bool raise_even = false;
    // Narrow band-pass: what its screen asks after the requirements.
    NarrowBandEntries narrow;
};

constexpr int max_ladder_poles = max_poles;

// The questions of the screens.  Whether the requirements screen asks if
// the edge is the ripple edge (a ripple above 0.001 dB) and whether the
// order calculation asks it (a ripple above 0); whether an order takes a
// load of its own (odd orders).
bool asks_edge(double ripple_db);
bool order_asks_edge(double ripple_db);
bool takes_load(int poles);
// The frequency typed for the normalised design, and the frequency in Hz
// of a frequency typed in MHz (-1: the normalised
// design at 1 / (2 pi) Hz).
inline constexpr double normalised_freq_mhz = normalised_entry;
double ladder_freq_hz(double typed_mhz);

// The design of the requirements: the ladder (or coupled resonators) with its
// netlist, or why not.  state is the design state the design leaves.
DesignResult design_ladder(const LadderRequirements& req, DesignState* state = nullptr);

} // namespace tvx
