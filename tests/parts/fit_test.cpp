// ctest-labels: e2e
// The stock-value fit against a brute-force search of its own over the same
// candidates, under the same objective, on designs of every class that the
// real program writes; and the candidates themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/netlist_parser.h"
#include "analysis/parallel.h"
#include "analysis/summary.h"
#include "parts/fit.h"
#include "parts/stock.h"
#include "support/child_process.h"

namespace {

// A design as `trovex design` writes it.
tvx::Network designed(const std::vector<std::string>& args)
{
    std::vector<std::string> a = {"design"};
    a.insert(a.end(), args.begin(), args.end());
    a.insert(a.end(), {"-o", "-"});
    const ProgramRun r = run_without_terminal(TROVEX_BIN, a);
    EXPECT_EQ(r.status, 0) << r.err;
    const tvx::NetlistRead read = tvx::read_netlist(r.out);
    EXPECT_TRUE(read.ok) << read.message;
    return read.net;
}

struct Case {
    std::vector<std::string> design;
    std::vector<double> at_mhz; // rejections to keep
    bool band = false;          // the stated band: 0 to Fo of a low-pass file
};

// The best of the combinations whose first variable takes choice c0.
tvx::FitScore brute_force_from(const tvx::Network& exact, const std::vector<tvx::FitVariable>& vars,
                               const tvx::FitGoal& goal, int c0)
{
    std::vector<int> pick(vars.size(), 0);
    pick[0] = c0;
    tvx::FitScore best;
    bool found = false;
    std::function<void(std::size_t)> walk = [&](std::size_t i) {
        if (i == vars.size()) {
            tvx::Network n = exact;
            for (std::size_t k = 0; k < vars.size(); ++k) {
                tvx::NetElement& e = n.elements[static_cast<std::size_t>(vars[k].element)];
                (vars[k].inductor ? e.l : e.c).value =
                    vars[k].choices[static_cast<std::size_t>(pick[k])].value();
            }
            const tvx::FitScore s = tvx::fit_score(n, goal);
            if (!found || tvx::better(s, best, goal)) {
                best = s;
                found = true;
            }
            return;
        }
        for (std::size_t c = 0; c < vars[i].choices.size(); ++c) {
            pick[i] = static_cast<int>(c);
            walk(i + 1);
        }
    };
    walk(1);
    return best;
}

// Every combination of the candidates.  The first variable's choices are
// split over threads, each walking the rest of the tree on its own.
tvx::FitScore brute_force(const tvx::Network& exact, const std::vector<tvx::FitVariable>& vars,
                          const tvx::FitGoal& goal)
{
    const std::size_t first = vars.front().choices.size();
    std::vector<tvx::FitScore> bests(first);
    tvx::parallel_for(first, tvx::default_thread_count(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t c0 = begin; c0 < end; ++c0)
            bests[c0] = brute_force_from(exact, vars, goal, static_cast<int>(c0));
    });
    tvx::FitScore best = bests[0];
    for (const tvx::FitScore& s : bests) {
        if (tvx::better(s, best, goal))
            best = s;
    }
    return best;
}

void fit_equals_brute_force(const Case& c, bool single_only, double exhaustive_up_to = tvx::exhaustive_limit)
{
    std::string name;
    for (const std::string& a : c.design)
        name += a + " ";
    SCOPED_TRACE(name + (single_only ? "--single" : "pairs"));
    const tvx::Network net = designed(c.design);
    ASSERT_FALSE(net.elements.empty());
    const tvx::Terminations t{50, net.stated_load > 0 ? net.stated_load
                                                      : (net.design_ohms > 0 ? net.design_ohms : 50)};
    const tvx::FrequencyRange range = tvx::default_range(net, t);
    std::vector<double> at_hz;
    for (double f : c.at_mhz)
        at_hz.push_back(f * 1e6);
    const tvx::FitGoal goal =
        tvx::fit_goal(net, t, 0, c.band ? net.fo_hz : 0, at_hz, range.from_hz, range.to_hz);
    const std::vector<tvx::FitVariable> vars =
        tvx::fit_variables(net, tvx::ESeries::E12, tvx::ESeries::E12, single_only);
    const tvx::FitResult fit = tvx::fit_values(net, vars, goal, 4, exhaustive_up_to);
    EXPECT_EQ(fit.exhaustive, fit.combinations <= exhaustive_up_to);
    const tvx::FitScore best = brute_force(net, vars, goal);
    EXPECT_EQ(fit.score.meets, best.meets);
    EXPECT_NEAR(tvx::objective_db(fit.score, goal), tvx::objective_db(best, goal), 0.01);
    if (!best.meets) {
        EXPECT_NEAR(fit.score.margin_db, best.margin_db, 0.01);
    }
    // The network the fit returns is the one it scored.
    const tvx::FitScore again = tvx::fit_score(fit.net, goal);
    EXPECT_DOUBLE_EQ(tvx::objective_db(again, goal), tvx::objective_db(fit.score, goal));
}

const std::vector<std::string> z50 = {"--z", "50"};

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// 3 to 15 elements: Butterworth, Chebychev, elliptic, band-pass and
// band-reject ladders, narrow band-pass filters, the time-domain classes.
// Those of 3 to 5 elements have up to seven values (the elliptic ones of
// two zeros: 6^7 combinations with pairs).
const std::vector<Case>& designs()
{
    static const std::vector<Case> cases = {
        {with({"butterworth", "lowpass", "--freq", "10", "--poles", "3"}, z50), {30}, true},
        {with({"butterworth", "lowpass", "--freq", "10", "--poles", "5"}, z50), {}, true},
        {with({"butterworth", "highpass", "--freq", "7", "--poles", "4"}, z50), {2}, false},
        {with({"butterworth", "lowpass", "--freq", "30", "--poles", "9"}, z50), {60}, true},
        {with({"chebychev", "lowpass", "--freq", "14", "--poles", "5", "--ripple", "0.5", "--edge", "ripple"},
              z50),
         {28},
         true},
        {with(
             {"chebychev", "lowpass", "--freq", "150", "--poles", "7", "--ripple", "0.1", "--edge", "ripple"},
             z50),
         {300},
         true},
        {with(
             {"chebychev", "highpass", "--freq", "50", "--poles", "6", "--ripple", "0.2", "--edge", "ripple"},
             z50),
         {},
         false},
        {with({"chebychev", "lowpass", "--freq", "3.5", "--poles", "11", "--ripple", "0.1", "--edge",
               "ripple"},
              z50),
         {7},
         true},
        {with({"chebychev", "lowpass", "--freq", "1.8", "--poles", "13", "--ripple", "0.05"}, z50), {}, true},
        {with({"butterworth", "lowpass", "--freq", "10", "--poles", "15"}, z50), {20}, true},
        {with({"chebychev", "lowpass", "--freq", "7", "--poles", "15", "--ripple", "0.1", "--edge", "ripple"},
              z50),
         {},
         true},
        {with({"elliptic", "--pass", "10", "--stop", "15", "--zeros", "1", "--rejection", "30"}, z50),
         {15},
         true},
        {with({"elliptic", "--pass", "10", "--stop", "15", "--zeros", "2", "--rejection", "40"}, z50),
         {},
         true},
        {with({"elliptic", "--pass", "21", "--stop", "30", "--zeros", "3", "--rejection", "50"}, z50),
         {30},
         true},
        {with({"elliptic", "--pass", "10", "--stop", "15", "--zeros", "2", "--rejection", "40"}, z50),
         {15},
         true},
        {with({"elliptic", "--pass", "12", "--stop", "10", "--zeros", "2", "--rejection", "40"}, z50),
         {},
         false},
        {with({"elliptic", "--pass", "12", "--stop", "10", "--zeros", "1", "--rejection", "20"}, z50),
         {},
         false},
        {with(
             {"chebychev", "bandpass", "--freq", "14", "--bandwidth", "2", "--poles", "3", "--ripple", "0.1"},
             z50),
         {},
         false},
        {with({"butterworth", "bandpass", "--freq", "100", "--bandwidth", "10", "--poles", "6"}, z50),
         {150},
         false},
        {with({"chebychev", "bandreject", "--freq", "10", "--poles", "3", "--ripple", "0.5"}, z50),
         {},
         false},
        {with({"narrowband", "--freq", "10", "--bandwidth", "1", "--poles", "4", "--inductor", "1000"}, z50),
         {},
         false},
        {with({"narrowband", "--freq", "7", "--bandwidth", "0.5", "--poles", "2", "--inductor", "2200"}, z50),
         {},
         false},
        {with({"bessel", "lowpass", "--freq", "10", "--poles", "5"}, z50), {}, true},
        {with({"gaussian-6db", "lowpass", "--freq", "3.5", "--poles", "3"}, z50), {}, true},
        {with({"linear-phase-0.5", "highpass", "--freq", "7", "--poles", "8"}, z50), {}, false},
    };
    return cases;
}

// In two runs for their time: the first twelve designs, then the rest.
TEST(Fit, SingleEqualsBruteForceOnTheFirstDesigns)
{
    ASSERT_GE(designs().size(), 20u);
    for (std::size_t k = 0; k < 12; ++k)
        fit_equals_brute_force(designs()[k], true);
}

TEST(Fit, SingleEqualsBruteForceOnTheOtherDesigns)
{
    for (std::size_t k = 12; k < designs().size(); ++k)
        fit_equals_brute_force(designs()[k], true);
}

// Pairs on the designs of 3 to 5 elements, in two runs for their time.
int pairs_against_brute_force(std::size_t from_elements, std::size_t to_elements,
                              double exhaustive_up_to = tvx::exhaustive_limit)
{
    int compared = 0;
    for (const Case& c : designs()) {
        const std::size_t n = designed(c.design).elements.size();
        if (n < from_elements || n > to_elements)
            continue;
        ++compared;
        fit_equals_brute_force(c, false, exhaustive_up_to);
    }
    return compared;
}

TEST(Fit, PairsEqualBruteForceOnThreeAndFourElements)
{
    EXPECT_GE(pairs_against_brute_force(3, 4), 6);
}

TEST(Fit, PairsEqualBruteForceOnFiveElements)
{
    EXPECT_GE(pairs_against_brute_force(5, 5), 5);
}

// The coordinate descent, made to run where every combination could be
// tried, reaches the same optimum.
TEST(Fit, DescentReachesTheBruteForceOptimum)
{
    EXPECT_GE(pairs_against_brute_force(3, 5, 1), 12);
}

// Where no candidate set keeps a rejection within 1 dB (here one asked
// 40 dB beyond the exact design's), the fit keeps the smallest shortfall,
// as the brute force finds it.
TEST(Fit, NoSetMeetsTheRejection)
{
    const tvx::Network net = designed(designs()[0].design); // 3 poles, 10 MHz
    const tvx::Terminations t;
    tvx::FitGoal goal = tvx::fit_goal(net, t, 0, 10e6, {30e6}, 1e6, 30e6);
    goal.at_exact_db[0] += 40;
    for (bool single : {true, false}) {
        const std::vector<tvx::FitVariable> vars =
            tvx::fit_variables(net, tvx::ESeries::E12, tvx::ESeries::E12, single);
        const tvx::FitResult fit = tvx::fit_values(net, vars, goal, 3);
        const tvx::FitScore best = brute_force(net, vars, goal);
        EXPECT_FALSE(fit.score.meets);
        EXPECT_FALSE(best.meets);
        EXPECT_NEAR(fit.score.margin_db, best.margin_db, 1e-9);
        EXPECT_LT(fit.score.margin_db, -35);
    }
}

// The result does not depend on the number of threads, in the exhaustive
// search (the 150 MHz low-pass, single parts) and in the descent (the
// 14 MHz 5-pole low-pass with pairs).
TEST(Fit, SameOnAnyNumberOfThreads)
{
    for (std::size_t k : {5u, 4u}) {
        const tvx::Network net = designed(designs()[k].design);
        const tvx::Terminations t;
        const tvx::FitGoal goal =
            tvx::fit_goal(net, t, 0, net.fo_hz, {2 * net.fo_hz}, net.fo_hz / 10, 3 * net.fo_hz);
        const bool single = k == 5;
        const double limit = single ? tvx::exhaustive_limit : 1;
        const std::vector<tvx::FitVariable> vars =
            tvx::fit_variables(net, tvx::ESeries::E12, tvx::ESeries::E12, single);
        const tvx::FitResult one = tvx::fit_values(net, vars, goal, 1, limit);
        const tvx::FitResult many = tvx::fit_values(net, vars, goal, 7, limit);
        EXPECT_EQ(one.exhaustive, single);
        EXPECT_EQ(one.pick, many.pick);
        EXPECT_EQ(tvx::objective_db(one.score, goal), tvx::objective_db(many.score, goal));
    }
}

TEST(Stock, CandidatesBelowAboveAndPairs)
{
    using tvx::ESeries;
    // 25.066 pF in E12: 22 and 27 alone; pairs closest below and above.
    const std::vector<tvx::StockParts> c = tvx::stock_candidates(25.066e-12, ESeries::E12, false);
    ASSERT_EQ(c.size(), 6u);
    EXPECT_DOUBLE_EQ(c[0].value(), 22e-12);
    EXPECT_DOUBLE_EQ(c[1].value(), 27e-12);
    // Parts from 1.25 to 25 pF: closest below 15 + 10 = 25.0 and 18 + 6.8
    // = 24.8 (22 + 2.7 = 24.7 next); above 22 + 3.3 = 25.3 and 22 + 3.9 =
    // 25.9 (18 + 8.2 = 26.2 next).
    for (std::size_t k = 2; k < 6; ++k) {
        EXPECT_TRUE(c[k].pair());
        EXPECT_GE(c[k].second, 25.066e-12 / 20 * (1 - 1e-12));
        EXPECT_LE(c[k].second, c[k].first);
        EXPECT_EQ(c[k].value() <= 25.066e-12, k < 4) << k;
    }
    EXPECT_NEAR(c[2].value(), 25.0e-12, 1e-18);
    EXPECT_NEAR(c[3].value(), 24.8e-12, 1e-18);
    EXPECT_NEAR(c[4].value(), 25.3e-12, 1e-18);
    EXPECT_NEAR(c[5].value(), 25.9e-12, 1e-18);
    // A value of the series is its own nearest below; single_only stops there.
    const std::vector<tvx::StockParts> e = tvx::stock_candidates(47e-9, ESeries::E6, true);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_DOUBLE_EQ(e[0].value(), 47e-9);
    EXPECT_DOUBLE_EQ(e[1].value(), 68e-9);
    // A value that is no part is kept as it is.
    const std::vector<tvx::StockParts> neg = tvx::stock_candidates(-4.5e-12, ESeries::E12, false);
    ASSERT_EQ(neg.size(), 1u);
    EXPECT_FALSE(neg[0].stock);
    EXPECT_EQ(tvx::stock_text(c[3], false), "18 pF + 6.8 pF");
}

} // namespace
