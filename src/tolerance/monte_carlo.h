// Tolerance analysis of a network: its parts drawn within their tolerances
// run after run, the share of runs that meet each requirement, the spread
// of the response, the sensitivity of each figure to each part and the
// corner of the tolerance box that the sensitivities point to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/network.h"
#include "analysis/response.h"
#include "tolerance/draws.h"
#include "tolerance/figures.h"
#include "tolerance/grammar.h"

namespace tvx {

// One part that varies: a capacitor or an inductor of an element.
struct TolerancePart {
    std::string name;      // "C3"
    int element = 0;       // index into net.elements
    bool inductor = false; // else the element's capacitor
    double tolerance = 0;  // relative: 0.05 for 5 %
    double share = 1;      // of the element's L or C: below 1 for a part of a pair
};

// A part that is one of those an element's L or C is built from (the two
// capacitors in parallel or inductors in series of a pair): its name and
// the share of the element's value it holds.
struct PartShare {
    std::string name; // "C3a"
    int element = 0;
    bool inductor = false;
    double share = 1;
};

// The parts of net that asked gives a tolerance (a part's own over its
// element's, "C3" for both of "C3a" and "C3b", over its kind's over the one
// for all), in the order runs draw them: ladder order, an element's
// capacitor before its inductor, the parts of a pair (split) in their
// order, each drawn on its own.  False with why when asked names a part net
// has not.
bool tolerance_parts(const Network& net, const ToleranceAsked& asked, std::vector<TolerancePart>& parts,
                     std::string& why, const std::vector<PartShare>& split = {});

// net with each part moved by its relative deviation (dev[i] for parts[i]);
// the parts of a pair move the element by their shares.
void apply_deviations(const Network& nominal, const std::vector<TolerancePart>& parts,
                      const std::vector<double>& dev, Network& out);

// The same on an engine's values (values_of the nominal network).
void apply_deviations(const ElementValues& nominal, const std::vector<TolerancePart>& parts,
                      const std::vector<double>& dev, ElementValues& out);

// The deviations of run run_index: one draw per part, in order.
std::vector<double> run_deviations(const std::vector<TolerancePart>& parts, Distribution dist,
                                   std::uint64_t seed, std::uint64_t run_index);

struct MonteCarloSetup {
    std::vector<TolerancePart> parts;
    Distribution distribution = Distribution::Uniform;
    long runs = 1000;
    std::uint64_t seed = 1;
    int threads = 1;
    // Runs whose whole sweep is kept for the spread of the response: the
    // first ones, up to this many.
    long spread_runs = 2000;
};

// The 95 % interval of a share (Wilson's score interval).
struct Interval {
    double low = 0;
    double high = 0;
};
Interval wilson_interval(long met, long runs);

// The nearest-rank percentile p (0 to 100) of sorted values.
double nearest_rank(const std::vector<double>& sorted, double p);

struct RequirementYield {
    long met = 0;
    Interval interval;
    double median = 0;
    double p5 = 0;
    double p95 = 0;
    double worst = 0; // the worst run's figure
    long worst_run = 0;
};

struct MonteCarloResult {
    long runs = 0;
    std::vector<RequirementYield> reqs; // one per plan.reqs
    long all_met = 0;                   // runs that meet every requirement with a limit
    Interval all_interval;
    // The spread over the first spread runs, at each point of the sweep: the
    // 5 % and 95 % points of |S21| and |S11| in dB.
    long spread = 0;
    std::vector<double> s21_p5;
    std::vector<double> s21_p95;
    std::vector<double> s11_p5;
    std::vector<double> s11_p95;
};

// Runs the Monte Carlo on net (the values to be built) over the plan's
// sweep and requirements.  Each run's result depends only on the seed and
// its index, and is stored in a slot of its own: the result is the same
// for any number of threads.
MonteCarloResult monte_carlo(const Network& net, const FigurePlan& plan, const MonteCarloSetup& setup);

// The figures of one network: its sweep analysed and each requirement's
// worst.
std::vector<FigureResult> network_figures(const Network& net, const FigurePlan& plan);

// The sensitivity of one requirement's figure, and its corner.
struct RequirementSensitivity {
    double exact = 0; // the figure on the nominal values
    double exact_hz = 0;
    // False when another worst point comes within 0.1 dB of the worst: the
    // figure is then the largest of two branches, and each change below is
    // one-sided (that of the branch at exact_hz).
    bool unique = true;
    // Per part (in parts' order): d figure / d value, times the value and
    // its tolerance: what the figure gains when the part moves up by its
    // tolerance, to first order.
    std::vector<double> change;
    std::vector<int> ranking; // parts by |change|, largest first
    // The corner: each part at the end of its tolerance that worsens the
    // figure (+1 up, -1 down, 0 where it does not move it), and the figure
    // analysed there.
    std::vector<int> corner_sign;
    double corner = 0;
    double corner_hz = 0;
};

// The figures' derivatives at their worst frequencies by central
// differences of relative step 1e-5 (the worst frequency held, as the
// derivative of a maximum is that of the response where it lies).
std::vector<RequirementSensitivity> sensitivities(const Network& net, const FigurePlan& plan,
                                                  const std::vector<TolerancePart>& parts);

} // namespace tvx
