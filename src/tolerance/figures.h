// The figures a requirement asks of a response: the return loss, SWR, loss
// or |S21| at its worst over a place (a pass band, a frequency, a range),
// found on the sweep's points and refined at the worst one.
#pragma once

#include <cstddef>
#include <vector>

#include "analysis/engine.h"
#include "analysis/network.h"
#include "analysis/response.h"
#include "tolerance/grammar.h"

namespace tvx {

// The value of a figure at one point of a response.
double figure_value(Figure f, const ResponsePoint& p);

// The response at hz without the group delay, which no figure needs: on an
// engine already made (its network's values set), or on one made for net.
std::vector<ResponsePoint> figure_points(Engine& e, const std::vector<double>& hz);
std::vector<ResponsePoint> figure_points(const Network& net, const Terminations& t,
                                         const std::vector<double>& hz);

// How bad a value is: larger is worse (the value for <=, its negative for
// >=).
double badness(const Requirement& q, double value);

// Where each requirement is evaluated: the sweep's points inside its place
// and the place's ends, with points of its own where the sweep holds few of
// it.  A requirement's place here is always a frequency or a range (band
// already made a range).
struct FigurePlan {
    Terminations t;
    std::vector<double> sweep_hz;
    std::vector<Requirement> reqs;
    std::vector<double> extra_hz; // analysed after the sweep, once per network
    std::vector<double> all_hz;   // sweep_hz followed by extra_hz: one analysis for both
    // Per requirement: its grid in ascending frequency, each point an index
    // into the sweep (below sweep_hz.size()) or into extra_hz (the rest,
    // offset by sweep_hz.size()).
    std::vector<std::vector<std::size_t>> grid;
};

// reqs have their band places resolved to ranges (band_lo_hz 0 is d.c.,
// taken a millionth of the top up).
FigurePlan figure_plan(const Terminations& t, const std::vector<double>& sweep_hz,
                       const std::vector<Requirement>& reqs);

struct FigureResult {
    double value = 0;
    double hz = 0;
};

// The worst of each requirement over its place on the engine's network,
// from the plan's points (its response at all_hz).  The worst grid point
// is refined on a grid 8 times finer between its neighbours, and then at
// the vertex of the parabola through the best three.
std::vector<FigureResult> worst_figures(Engine& e, const FigurePlan& plan,
                                        const std::vector<ResponsePoint>& points);

// Whether the worst of requirement k on its grid is unique by margin_db:
// false when another local worst of the grid (in dB of |S11| for rl and
// swr, of |S21| for loss and s21) comes within margin_db of it.
bool worst_is_unique(const FigurePlan& plan, std::size_t k, const std::vector<ResponsePoint>& points,
                     double margin_db);

} // namespace tvx
