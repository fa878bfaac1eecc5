// What a user reads off a filter's response: its largest |S21|, the points
// 3 dB (half power, 3.0103 dB) below it, the ripple and the return loss between them, and the
// frequency range that shows the whole response.
#pragma once

#include <vector>

#include "analysis/engine.h"
#include "analysis/network.h"
#include "analysis/response.h"

namespace tvx {

struct Summary {
    double peak_db = 0;
    double peak_hz = 0;
    // Where |S21| is 3 dB below peak_db, ascending.  Up to four are exact;
    // of more only the first and the last (the others as the trace shows
    // them, between its points).
    std::vector<double> edges_hz;
    // The pass band: the stretches of the range where |S21| is within 3 dB
    // of the peak, each from an edge (or an end of the range) to the next.
    std::vector<std::pair<double, double>> bands_hz;
    // Largest minus smallest local extremum of |S21| in the pass band; 0
    // when it has fewer than two.
    double ripple_db = 0;
    int extrema = 0;
    // The worst return loss (-|S11| dB) at the reflection peaks inside the
    // pass band; without such a peak, the worst anywhere in it (at an edge).
    double worst_return_loss_db = 0;
    double worst_return_loss_hz = 0;
    bool return_loss_at_edge = false;
};

Summary summarise(const Network& net, const Terminations& t, double from_hz, double to_hz);
// The same with the run's engine.  Of the extrema near the largest (and the
// smallest) the most_refined that reach furthest on the trace are refined,
// so that the cost does not grow with the ripples of a long network; a
// million refines every one and places every crossing exactly.
Summary summarise(Engine& e, double from_hz, double to_hz, int most_refined = 8);

// What a builder asks of the pass band as stated: its worst return loss
// (with the SWR it means) and its largest insertion loss, each exact (the
// extremum refined, or an end of the band).
struct BandFigures {
    double worst_return_loss_db = 0;
    double worst_return_loss_hz = 0;
    double swr = 1;
    double largest_loss_db = 0;
    double largest_loss_hz = 0;
};

// lo_hz may be 0: the band then starts at d.c. (taken a millionth of hi_hz
// up, where the response is that of d.c.).
BandFigures band_figures(const Network& net, const Terminations& t, double lo_hz, double hi_hz);
BandFigures band_figures(Engine& e, double lo_hz, double hi_hz, int most_refined = 8);

struct FrequencyRange {
    double from_hz = 0;
    double to_hz = 0;
};

// Where the response of the network lives, from its elements alone: the
// geometric mean of the resonances of its LC arms when it has any (the
// centre of a band, or the traps beside a cut-off), else that of the
// corners of its inductors and capacitors against the terminations
// (R / 2 pi L, 1 / 2 pi R C), about which the natural frequencies of a
// ladder lie.  0 for a network of no L or C.
double natural_hz(const Network& net, const Terminations& t);

// The whole pass band and at least a factor of 3 of stop band beyond each
// edge that has one (about a decade on a side that stays in the pass band,
// as below a low-pass), found around the design frequency of the file's
// type comment or else the middle of its sweep, where that fits the
// network's natural frequency, else around that natural frequency.
FrequencyRange default_range(const Network& net, const Terminations& t);
FrequencyRange default_range(Engine& e);

} // namespace tvx
