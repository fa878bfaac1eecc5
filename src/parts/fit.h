// Stock values that keep the response: every L and C of a network given
// a stock candidate (parts/stock.h) so that the response stays as close to
// the exact design's as the candidates allow, under one stated objective.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "analysis/eseries.h"
#include "analysis/network.h"
#include "analysis/response.h"
#include "parts/stock.h"

namespace tvx {

// One value the fit chooses: the inductor or the capacitor of an element.
struct FitVariable {
    int element = 0; // index into Network::elements
    bool inductor = false;
    double exact = 0; // SI
    std::vector<StockParts> choices;
};

// Every present L and C of net, in the file's order (an element's L before
// its C), with its candidates from the series of its kind; a kind with no
// series keeps its exact values and gives no variable.
std::vector<FitVariable> fit_variables(const Network& net, std::optional<ESeries> capacitors,
                                       std::optional<ESeries> inductors, bool single_only);

// net with each variable's value set to its chosen candidate (pick[i]
// indexes variables[i].choices).
Network with_choices(const Network& net, const std::vector<FitVariable>& variables,
                     const std::vector<int>& pick);

// The objective, fixed by the exact design:
// 1. no attenuation asked at at_hz falls more than 1 dB short of the exact
//    design's there;
// 2. within that, the worst return loss over the stated pass band as high
//    as possible, or with no pass band the largest deviation of |S21| in dB
//    from the exact design, over the points where the exact |S21| is within
//    20 dB of its largest, as small as possible.
struct FitGoal {
    Terminations t;
    bool band = false;              // the return-loss objective
    std::vector<double> points_hz;  // the band's grid, equally spaced, or the deviation points
    std::vector<double> exact_db;   // deviation: the exact |S21| dB at points_hz
    std::vector<std::size_t> order; // points_hz in the order they are solved: spread over the band first
    std::vector<double> ordered_hz; // points_hz in that order
    std::vector<double> at_hz;
    std::vector<double> at_exact_db; // the exact attenuation (-|S21| dB) at at_hz
};

// band_hi_hz > 0: the pass band band_lo_hz (0: from d.c.) to band_hi_hz;
// else the deviation points are found over the range from_hz to to_hz.
FitGoal fit_goal(const Network& exact, const Terminations& t, double band_lo_hz, double band_hi_hz,
                 const std::vector<double>& at_hz, double from_hz, double to_hz);

// How one candidate network does.  Compare with better().
struct FitScore {
    bool meets = true; // every --at rejection within 1 dB of the exact
    // The smallest margin over the --at frequencies: the attenuation minus
    // (the exact's less 1 dB); infinite when none is asked.
    double margin_db = std::numeric_limits<double>::infinity();
    double worst_return_loss_db = 0; // band objective (121 points, each dip refined by a parabola)
    double largest_deviation_db = 0; // deviation objective
};

FitScore fit_score(const Network& net, const FitGoal& goal);

// The same, stopping as soon as the figures so far prove that net ranks
// below rival (complete false then, and the score is not whole); rival
// nullptr: the whole score.  The search compares each candidate with the
// best so far this way, which gives the same result as whole scores.
FitScore fit_score_against(const Network& net, const FitGoal& goal, const FitScore* rival, bool& complete);

// a ranks before b: meeting the rejections first; among those that meet
// them, the objective; among those that do not, the larger smallest margin.
// Figures within 1e-9 dB of each other are a tie (a ranks not before b).
bool better(const FitScore& a, const FitScore& b, const FitGoal& goal);

// The objective's figure as printed: the worst return loss, or the largest
// deviation (dB).
double objective_db(const FitScore& s, const FitGoal& goal);

struct FitResult {
    std::vector<FitVariable> variables;
    std::vector<int> pick;
    FitScore score;
    Network net;                 // with_choices(exact, variables, pick)
    bool exhaustive = false;     // every combination tried, else coordinate descent
    double combinations = 0;     // the product of the candidate counts
    int starts = 0;              // coordinate descent: the starting points
    std::size_t evaluations = 0; // networks analysed
};

// Combinations up to this many are all tried (seven values of six
// candidates each: a fraction of a second, as most candidates are seen to
// fall behind the best so far after a few points).
constexpr double exhaustive_limit = 300000;

// The best candidate set: every combination when there are at most
// exhaustive_limit, else coordinate descent (single and pairwise moves) from
// several starts, among them the nearest values and the best single-part
// set.  threads only splits the work: the result is the same on any number.
// exhaustive_up_to moves the limit (a test makes the descent run where
// every combination could be tried).
FitResult fit_values(const Network& exact, const std::vector<FitVariable>& variables, const FitGoal& goal,
                     int threads, double exhaustive_up_to = exhaustive_limit);

// The nearest candidate to each exact value (what rounding alone picks
// among the single values).
std::vector<int> nearest_choices(const std::vector<FitVariable>& variables);

} // namespace tvx
