// The Monte Carlo, its statistics, the sensitivities and the corner: the
// same bytes on any number of threads, derivatives against central
// differences of the whole figure, and a figure whose worst run lies
// beyond the corner.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/netlist_parser.h"
#include "analysis/summary.h"
#include "check/check_run.h"
#include "parts/designators.h"
#include "shell/command_args.h"
#include "support/netlist_files.h"
#include "tolerance/monte_carlo.h"

namespace {

using netfiles::ladder_file;

tvx::Network network_of(const std::string& bytes)
{
    const tvx::NetlistRead r = tvx::read_netlist(bytes);
    EXPECT_TRUE(r.ok) << r.message;
    return r.net;
}

tvx::FigurePlan plan_of(const tvx::Network& net, const char* require, double band_hz)
{
    std::vector<tvx::Requirement> reqs;
    std::string why;
    EXPECT_TRUE(tvx::parse_requirements(require, 1e-6, 1e9, reqs, why)) << why;
    for (tvx::Requirement& q : reqs) {
        if (q.place == tvx::RequirementPlace::Band) {
            q.place = tvx::RequirementPlace::Range;
            q.f1_hz = 0;
            q.f2_hz = band_hz;
        }
    }
    const tvx::Terminations t;
    const tvx::FrequencyRange r = tvx::default_range(net, t);
    return tvx::figure_plan(t, tvx::log_sweep(r.from_hz, std::max(r.to_hz, 400e6), 401), reqs);
}

TEST(MonteCarloStatistics, WilsonAndNearestRank)
{
    // No run of 1000 met: 0 to z^2 / (n + z^2).
    const tvx::Interval none = tvx::wilson_interval(0, 1000);
    EXPECT_DOUBLE_EQ(none.low, 0);
    EXPECT_NEAR(none.high, 3.8415 / 1003.8415, 1e-6);
    // Half of 100: 0.5 -+ 0.0960 (the score interval about 0.5).
    const tvx::Interval half = tvx::wilson_interval(50, 100);
    EXPECT_NEAR(half.low, 0.40383, 1e-5);
    EXPECT_NEAR(half.high, 0.59617, 1e-5);
    const std::vector<double> v = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(tvx::nearest_rank(v, 5), 1);
    EXPECT_EQ(tvx::nearest_rank(v, 50), 5);
    EXPECT_EQ(tvx::nearest_rank(v, 95), 10);
    EXPECT_EQ(tvx::nearest_rank({4}, 95), 4);
}

TEST(MonteCarlo, SameBytesOnAnyNumberOfThreads)
{
    const std::string file = ladder_file(tvx::LowPass, 7, 150, 0.1);
    std::string first;
    for (int threads : {1, 3, 8, 15}) {
        tvx::CommandArgs a = tvx::parse_command_args({"check", "--tolerance", "C=5%,L=2%", "--require",
                                                      "swr<=1.5@band,s21<=-40@300", "--runs", "3001",
                                                      "--distribution", "normal", "--seed", "42", "lp.ckt"});
        ASSERT_EQ(a.command, tvx::Command::Check) << a.error;
        a.threads = threads;
        tvx::CommandOutput out = tvx::run_check(a, file, {tvx::PlotGlyphs::Ascii, 80});
        ASSERT_EQ(out.status, 0) << out.err;
        a.table = true;
        const tvx::CommandOutput table = tvx::run_check(a, file, {tvx::PlotGlyphs::Ascii, 80});
        const std::string bytes = out.out + table.out;
        if (first.empty())
            first = bytes;
        EXPECT_EQ(bytes, first) << threads << " threads";
    }
    EXPECT_NE(first.find("Monte Carlo  3001 runs, seed 42, normal"), std::string::npos) << first;
    EXPECT_NE(first.find("S21 dB 5 %,S21 dB 95 %,S11 dB 5 %,S11 dB 95 %"), std::string::npos);
}

TEST(MonteCarlo, SlotsHoldEachRunWhateverTheSplit)
{
    // The figures the Monte Carlo counts are those of each run's own
    // network, drawn again here from its key and analysed alone.
    const tvx::Network net = network_of(ladder_file(tvx::LowPass, 5, 100, 0.5));
    const tvx::FigurePlan plan = plan_of(net, "swr<=2@band", 100e6);
    tvx::ToleranceAsked asked;
    asked.all = 0.05;
    tvx::MonteCarloSetup setup;
    std::string why;
    ASSERT_TRUE(tvx::tolerance_parts(net, asked, setup.parts, why)) << why;
    setup.runs = 200;
    setup.threads = 4;
    const tvx::MonteCarloResult r = tvx::monte_carlo(net, plan, setup);
    long met = 0;
    double worst = 0;
    tvx::Network drawn = net;
    // The spread at one point, from the runs' own |S11| there.
    const std::size_t j = plan.sweep_hz.size() / 3;
    std::vector<double> s11;
    for (long i = 0; i < setup.runs; ++i) {
        tvx::apply_deviations(net, setup.parts,
                              tvx::run_deviations(setup.parts, setup.distribution, setup.seed, i), drawn);
        s11.push_back(static_cast<float>(tvx::analyse_at(drawn, plan.t, plan.sweep_hz[j]).s11_db));
        const double v = tvx::network_figures(drawn, plan)[0].value;
        met += v <= 2 ? 1 : 0;
        if (i == r.reqs[0].worst_run)
            worst = v;
    }
    std::sort(s11.begin(), s11.end());
    EXPECT_EQ(r.s11_p5[j], s11[9]);    // the 10th of 200
    EXPECT_EQ(r.s11_p95[j], s11[189]); // the 190th
    EXPECT_EQ(r.reqs[0].met, met);
    EXPECT_EQ(r.reqs[0].worst, worst);
    EXPECT_GT(met, 0);
    EXPECT_LT(met, setup.runs);
}

// The derivative of the whole figure (its worst point found again) by
// central differences, times the part's value and tolerance.
double whole_figure_change(const tvx::Network& net, const tvx::FigurePlan& plan, std::size_t k,
                           const std::vector<tvx::TolerancePart>& parts, std::size_t i, double step)
{
    std::vector<double> dev(parts.size(), 0.0);
    tvx::Network moved = net;
    dev[i] = step;
    tvx::apply_deviations(net, parts, dev, moved);
    const double up = tvx::network_figures(moved, plan)[k].value;
    dev[i] = -step;
    tvx::apply_deviations(net, parts, dev, moved);
    const double down = tvx::network_figures(moved, plan)[k].value;
    return (up - down) / (2 * step) * parts[i].tolerance;
}

TEST(Sensitivity, AgreesWithCentralDifferencesOrIsMarkedOneSided)
{
    struct Case {
        const char* name;
        std::string file;
        const char* require;
        double band_hz;
        bool unique; // the worst point is unique by 0.1 dB
    };
    const std::vector<Case> cases = {
        // One frequency and ranges whose worst is at an end: unique.
        {"7-pole stop band", ladder_file(tvx::LowPass, 7, 150, 0.1), "s21<=-40@300,s21<=-50@250:400", 150e6,
         true},
        {"5-pole pass-band edge", ladder_file(tvx::LowPass, 5, 100, 0.5), "loss<=1@0:105", 100e6, true},
        {"band-pass edges", ladder_file(tvx::BandPass, 3, 10, 0.1, 2), "loss<=1@8.9:11", 10e6, true},
        {"band-pass ripple", ladder_file(tvx::BandPass, 3, 10, 0.1, 2), "loss<=0.2@9.2:10.8", 10e6, false},
        // The equal ripple of a Chebychev, and an elliptic's stop band
        // between its traps: every peak is a worst.
        {"elliptic stop band", netfiles::elliptic_file(10, 13, 2, 50), "s21<=-35@13:40", 10e6, false},
        // The equal ripple of a Chebychev: every reflection peak is a worst.
        {"7-pole ripple", ladder_file(tvx::LowPass, 7, 150, 0.1), "swr<=1.5@band,rl>=15@band", 150e6, false},
    };
    for (const Case& c : cases) {
        const tvx::Network net = network_of(c.file);
        const tvx::FigurePlan plan = plan_of(net, c.require, c.band_hz);
        tvx::ToleranceAsked asked;
        asked.c = 0.05;
        asked.l = 0.02;
        std::vector<tvx::TolerancePart> parts;
        std::string why;
        ASSERT_TRUE(tvx::tolerance_parts(net, asked, parts, why));
        const std::vector<tvx::RequirementSensitivity> s = tvx::sensitivities(net, plan, parts);
        ASSERT_EQ(s.size(), plan.reqs.size());
        for (std::size_t k = 0; k < s.size(); ++k) {
            EXPECT_EQ(s[k].unique, c.unique) << c.name << " " << plan.reqs[k].text;
            if (!c.unique)
                continue;
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const double fd = whole_figure_change(net, plan, k, parts, i, 1e-4);
                EXPECT_NEAR(s[k].change[i], fd, std::max(1e-4, 0.01 * std::fabs(fd)))
                    << c.name << " " << plan.reqs[k].text << " " << parts[i].name;
            }
        }
    }
}

TEST(Sensitivity, ARunWorseThanTheCornerIsSaid)
{
    // The worst return loss of the equal ripple: the corner from the peak
    // where it lies is not the worst of the box, and some run finds worse.
    const std::string file = ladder_file(tvx::LowPass, 7, 150, 0.1);
    tvx::CommandArgs a = tvx::parse_command_args(
        {"check", "--tolerance", "C=5%,L=2%", "--require", "swr<=1.5@band", "--runs", "2000", "lp.ckt"});
    ASSERT_EQ(a.command, tvx::Command::Check) << a.error;
    a.threads = 4;
    const tvx::CommandOutput out = tvx::run_check(a, file, {tvx::PlotGlyphs::Ascii, 80});
    ASSERT_EQ(out.status, 0) << out.err;
    EXPECT_NE(out.out.find("(one-sided: another worst point within 0.1 dB)"), std::string::npos) << out.out;
    const std::size_t said = out.out.find("a run is worse than the corner: run ");
    ASSERT_NE(said, std::string::npos) << out.out;
    // The run it names, drawn again, is worse than the corner it printed.
    const long run = std::stol(out.out.substr(said + 36));
    const std::size_t corner_at = out.out.find("corner ");
    const std::size_t colon = out.out.find(": ", corner_at);
    const double corner = std::stod(out.out.substr(colon + 2));
    const tvx::Network net = network_of(file);
    const tvx::FigurePlan plan = plan_of(net, "swr<=1.5@band", 150e6);
    tvx::ToleranceAsked asked;
    asked.c = 0.05;
    asked.l = 0.02;
    std::vector<tvx::TolerancePart> parts;
    std::string why;
    ASSERT_TRUE(tvx::tolerance_parts(net, asked, parts, why));
    tvx::Network drawn = net;
    tvx::apply_deviations(net, parts, tvx::run_deviations(parts, tvx::Distribution::Uniform, 1, run), drawn);
    EXPECT_GT(tvx::network_figures(drawn, plan)[0].value, corner + 0.0005);
}

TEST(ToleranceParts, KindsPartsAndUnknownNames)
{
    const tvx::Network net = network_of(ladder_file(tvx::LowPass, 5, 100, 0.5)); // C1 L1 C2 L2 C3
    tvx::ToleranceAsked asked;
    std::string why;
    ASSERT_TRUE(tvx::parse_tolerance("C=5%,L=10%,L2=2%", asked, why));
    std::vector<tvx::TolerancePart> parts;
    ASSERT_TRUE(tvx::tolerance_parts(net, asked, parts, why)) << why;
    std::string names;
    for (const tvx::TolerancePart& p : parts)
        names += p.name + "=" + std::to_string(static_cast<int>(std::lround(p.tolerance * 100))) + " ";
    EXPECT_EQ(names, "C1=5 L1=10 C2=5 L2=2 C3=5 ");
    ASSERT_TRUE(tvx::parse_tolerance("L3=2%", asked, why));
    EXPECT_FALSE(tvx::tolerance_parts(net, asked, parts, why));
    EXPECT_EQ(why, "--tolerance names L3, which the network has not (it has C1 to C3 and L1 to L2)");
}

TEST(ToleranceParts, EachPartOfAPairDrawsOnItsOwn)
{
    const tvx::Network net = network_of(ladder_file(tvx::LowPass, 5, 100, 0.5)); // C1 L1 C2 L2 C3
    const std::vector<tvx::ElementRefs> refs = tvx::designators(net);
    int c2 = -1;
    for (std::size_t e = 0; e < refs.size(); ++e) {
        if (refs[e].c == "C2")
            c2 = static_cast<int>(e);
    }
    ASSERT_GE(c2, 0);
    // C2 built of two capacitors in parallel, 70 % and 30 % of its value.
    const std::vector<tvx::PartShare> split = {{"C2a", c2, false, 0.7}, {"C2b", c2, false, 0.3}};
    tvx::ToleranceAsked asked;
    std::string why;
    ASSERT_TRUE(tvx::parse_tolerance("C=5%,C2b=1%", asked, why));
    std::vector<tvx::TolerancePart> parts;
    ASSERT_TRUE(tvx::tolerance_parts(net, asked, parts, why, split)) << why;
    std::string names;
    for (const tvx::TolerancePart& p : parts)
        names += p.name + "=" + std::to_string(static_cast<int>(std::lround(p.tolerance * 100))) + " ";
    EXPECT_EQ(names, "C1=5 C2a=5 C2b=1 C3=5 ");
    // Each moves the element by its share: 0.7 x 4 % - 0.3 x 1 %.
    tvx::Network moved = net;
    tvx::apply_deviations(net, parts, {0.0, 0.04, -0.01, 0.0}, moved);
    const double c = net.elements[static_cast<std::size_t>(c2)].c.value;
    EXPECT_NEAR(moved.elements[static_cast<std::size_t>(c2)].c.value, c * (1 + 0.7 * 0.04 - 0.3 * 0.01),
                c * 1e-15);
    // Two draws of one run are two numbers: the parts do not move together.
    const std::vector<double> dev = tvx::run_deviations(parts, tvx::Distribution::Uniform, 1, 0);
    EXPECT_NE(dev[1] / 0.05, dev[2] / 0.01);
    // The element's own name gives both parts its tolerance.
    ASSERT_TRUE(tvx::parse_tolerance("C2=2%", asked, why));
    ASSERT_TRUE(tvx::tolerance_parts(net, asked, parts, why, split)) << why;
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].name, "C2a");
    EXPECT_DOUBLE_EQ(parts[1].tolerance, 0.02);
}

} // namespace
