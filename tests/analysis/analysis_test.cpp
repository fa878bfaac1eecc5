// The summary, the default range, group delay, E-series rounding, the
// command line and what the two commands print.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/check_run.h"
#include "analysis/eseries.h"
#include "analysis/netlist_parser.h"
#include "analysis/plot.h"
#include "analysis/printed.h"
#include "analysis/response.h"
#include "analysis/summary.h"
#include "shell/command_args.h"
#include "support/netlist_files.h"

namespace {

using netfiles::fixture;
using netfiles::ladder_file;

tvx::Network network_of(const std::string& bytes)
{
    const tvx::NetlistRead r = tvx::read_netlist(bytes);
    EXPECT_TRUE(r.ok) << r.line << ": " << r.message;
    return r.net;
}

tvx::CommandArgs args_of(const std::vector<std::string>& words)
{
    return tvx::parse_command_args(words);
}

TEST(Summary, ChebychevRippleEdgesAndReturnLoss)
{
    // A 5-pole 0.5 dB Chebychev low-pass designed to its ripple edge at
    // 10 MHz: the ripple is 0.5 dB, the worst return loss that of 0.5 dB
    // of ripple (9.64 dB), and the half-power point above the ripple edge.
    const tvx::Network net = network_of(ladder_file(tvx::LowPass, 5, 10, 0.5));
    const tvx::FrequencyRange r = tvx::default_range(net, {});
    const tvx::Summary s = tvx::summarise(net, {}, r.from_hz, r.to_hz);
    EXPECT_NEAR(s.ripple_db, 0.5, 1e-4);
    EXPECT_NEAR(s.worst_return_loss_db, -10 * std::log10(1 - std::pow(10, -0.05)), 1e-3);
    EXPECT_FALSE(s.return_loss_at_edge);
    EXPECT_NEAR(s.peak_db, 0, 1e-6);
    ASSERT_EQ(s.edges_hz.size(), 1u);
    EXPECT_GT(s.edges_hz[0], 10e6);
    EXPECT_LT(s.edges_hz[0], 10.6e6);
    EXPECT_EQ(s.extrema, 4);
}

TEST(Summary, ButterworthBandPassHasNoRippleAndTwoEdges)
{
    const tvx::Network net = network_of(ladder_file(tvx::BandPass, 4, 14, 0, 2));
    const tvx::FrequencyRange r = tvx::default_range(net, {});
    const tvx::Summary s = tvx::summarise(net, {}, r.from_hz, r.to_hz);
    ASSERT_EQ(s.edges_hz.size(), 2u);
    // The band edges of a band-pass ladder lie geometrically about the centre.
    EXPECT_NEAR(s.edges_hz[0] * s.edges_hz[1], 14e6 * 14e6, 14e6 * 14e6 * 1e-4);
    EXPECT_NEAR(s.edges_hz[1] - s.edges_hz[0], 2e6, 2e3);
    EXPECT_NEAR(s.ripple_db, 0, 1e-9);
    EXPECT_TRUE(s.return_loss_at_edge);
    EXPECT_NEAR(s.worst_return_loss_db, 3.0103, 2e-3);
}

TEST(Summary, DefaultRangeCoversPassBandAndStopBand)
{
    struct Case {
        int ftype;
        double mhz;
        double bw_mhz;
    };
    for (const Case& c : {Case{tvx::LowPass, 10, 0}, Case{tvx::HighPass, 10, 0}, Case{tvx::BandPass, 50, 10},
                          Case{tvx::BandReject, 10, 4}}) {
        SCOPED_TRACE(c.ftype);
        const tvx::Network net = network_of(ladder_file(c.ftype, 5, c.mhz, 0, c.bw_mhz));
        const tvx::FrequencyRange r = tvx::default_range(net, {});
        const tvx::Summary s = tvx::summarise(net, {}, r.from_hz, r.to_hz);
        ASSERT_FALSE(s.edges_hz.empty());
        const double lo = s.edges_hz.front();
        const double hi = s.edges_hz.back();
        if (c.ftype == tvx::LowPass) {
            EXPECT_NEAR(r.from_hz, 1e6, 1);
            EXPECT_GE(r.to_hz, 3 * hi * (1 - 1e-3));
        } else if (c.ftype == tvx::HighPass) {
            EXPECT_LE(r.from_hz, lo / 3);
            EXPECT_NEAR(r.to_hz, 100e6, 1);
        } else {
            EXPECT_LE(r.from_hz, lo / 3 * (1 + 1e-3));
            EXPECT_GE(r.to_hz, hi * 3 * (1 - 1e-3));
            EXPECT_LE(r.to_hz, hi * 15);
        }
    }
}

// A file whose Fo says nothing of where the network works: Fo 0 (a design
// below 0.5 MHz, the sweep 0 too below 50 kHz) or an Fo far off.  Its range
// is found from the elements, and is that of the same design at 10 MHz
// scaled down; the -3 dB points lie within 1 % of the design's.
TEST(Summary, DefaultRangeOfAFileWhoseFoIsNoGuide)
{
    struct Case {
        const char* name;
        int ftype;
        double bw; // of a band-pass, a fraction of the centre
        double ripple;
    };
    const Case cases[] = {
        {"low-pass", tvx::LowPass, 0, 0},
        {"high-pass", tvx::HighPass, 0, 0},
        {"Chebychev low-pass", tvx::LowPass, 0, 0.5},
        {"narrow band-pass", tvx::BandPass, 0.01, 0},
        {"band-reject", tvx::BandReject, 0, 0},
    };
    auto range_of = [](const std::string& bytes) { return tvx::default_range(network_of(bytes), {}); };
    // The design at mhz against the same at 10 MHz.
    auto check_at = [](const Case& c, double mhz, const tvx::FrequencyRange& normal, std::size_t edges) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(mhz) + " MHz");
        const tvx::Network net = network_of(ladder_file(c.ftype, 5, mhz, c.ripple, mhz * c.bw));
        const tvx::FrequencyRange r = tvx::default_range(net, {});
        // Ten, a hundred ... times lower: that design's range as many times
        // lower.
        const double scale = mhz / 10;
        if (mhz != 0.3) {
            EXPECT_NEAR(r.from_hz, normal.from_hz * scale, normal.from_hz * scale * 1e-6);
            EXPECT_NEAR(r.to_hz, normal.to_hz * scale, normal.to_hz * scale * 1e-6);
        }
        const tvx::Summary s = tvx::summarise(net, {}, r.from_hz, r.to_hz);
        EXPECT_NEAR(s.peak_db, 0, 1e-6);
        ASSERT_EQ(s.edges_hz.size(), edges);
        EXPECT_LE(r.from_hz, s.edges_hz.front() / 3 * (1 + 1e-3));
        EXPECT_GE(r.to_hz, s.edges_hz.back() * 3 * (1 - 1e-3));
        const double f0 = mhz * 1e6;
        if (edges == 1) {
            // A Chebychev low-pass's half-power point lies above its ripple
            // edge by cosh(acosh(1 / eps) / n).
            const double eps = std::sqrt(std::pow(10, c.ripple / 10) - 1);
            const double cut = c.ripple > 0 ? f0 * std::cosh(std::acosh(1 / eps) / 5) : f0;
            EXPECT_NEAR(s.edges_hz[0], cut, f0 * 0.01);
        } else {
            EXPECT_NEAR(s.edges_hz[0] * s.edges_hz[1], f0 * f0, f0 * f0 * 0.01);
            if (c.ftype == tvx::BandPass) {
                EXPECT_NEAR(s.edges_hz[1] - s.edges_hz[0], f0 * c.bw, f0 * c.bw * 0.01);
            }
        }
    };
    for (const Case& c : cases) {
        const tvx::FrequencyRange normal = range_of(ladder_file(c.ftype, 5, 10, c.ripple, 10 * c.bw));
        const std::size_t edges = c.ftype == tvx::LowPass || c.ftype == tvx::HighPass ? 1 : 2;
        for (double mhz : {0.3, 0.1, 0.001, 1e-5})
            check_at(c, mhz, normal, edges);
    }
    // Fo far from the network, or none at all, and no sweep: the range of
    // the file with its right Fo; the elliptic low-pass at 0.1 MHz as that
    // at 10 MHz.
    const std::string lp = ladder_file(tvx::LowPass, 5, 10, 0.5);
    const std::string fo_line = "Fo:  10";
    const std::string sweep_line = "SWEEP   7.5  12.5   0.1";
    ASSERT_NE(lp.find(fo_line), std::string::npos) << lp;
    ASSERT_NE(lp.find(sweep_line), std::string::npos) << lp;
    const tvx::FrequencyRange right = range_of(lp);
    for (const char* fo : {"Fo: 100000", "Fo:   0", "Fo: 0.001"}) {
        SCOPED_TRACE(fo);
        std::string off = lp;
        off.replace(off.find(fo_line), fo_line.size(), fo);
        off.replace(off.find(sweep_line), sweep_line.size(), "SWEEP   0.0   0.0   0.0");
        const tvx::FrequencyRange r = range_of(off);
        EXPECT_EQ(r.from_hz, right.from_hz);
        EXPECT_EQ(r.to_hz, right.to_hz);
    }
    const tvx::FrequencyRange ell = range_of(netfiles::elliptic_file(10, 12, 2, 40));
    const tvx::FrequencyRange ell_low = range_of(netfiles::elliptic_file(0.1, 0.12, 2, 40));
    EXPECT_NEAR(ell_low.from_hz, ell.from_hz / 100, ell.from_hz * 1e-8);
    EXPECT_NEAR(ell_low.to_hz, ell.to_hz / 100, ell.to_hz * 1e-8);
}

TEST(Response, GroupDelayIsMinusTheSlopeOfThePhase)
{
    for (const std::string& file :
         {ladder_file(tvx::LowPass, 7, 10, 0.1), fixture("analysis/nbp_bw3_10mhz_matched_q200.ckt")}) {
        const tvx::Network net = network_of(file);
        for (double f : {2e6, 9.7e6, 10.2e6}) {
            const double h = f * 1e-6;
            const tvx::ResponsePoint a = tvx::analyse_at(net, {}, f - h);
            const tvx::ResponsePoint b = tvx::analyse_at(net, {}, f + h);
            double dphi = (b.s21_deg - a.s21_deg) * M_PI / 180;
            dphi = std::remainder(dphi, 2 * M_PI);
            const double slope = -dphi / (2 * M_PI * 2 * h);
            EXPECT_NEAR(tvx::analyse_at(net, {}, f).delay_s, slope, std::fabs(slope) * 1e-4 + 1e-15) << f;
        }
    }
}

// The sweep solves four frequencies side by side: the same numbers to the
// bit as one at a time, a frequency where a shunt series LC is an exact
// short (the nudged point beside it) among them, and for a chain numbered
// in no order along it.
TEST(Response, FourAtATimeGiveTheSingleSolvesNumbers)
{
    const std::string shorted = "CKT\n  IND 1 2 L=1000\n  SLC 2 0 L=1000 C=253.302959\n  CAP 2 3 C=100\n"
                                "  IND 3 0 L=500\n  DEF2P 1 3\n";
    const std::string shuffled = "CKT\n  IND 7 3 L=100\n  CAP 3 0 C=50\n  IND 3 9 L=100\n  CAP 9 0 C=50\n"
                                 "  IND 9 1 L=100\n  PLCQ 1 0 L=300 Q=50 F=10 C=20 Q=500 F=10\n  DEF2P 7 1\n";
    for (const std::string& file : {ladder_file(tvx::BandPass, 15, 50, 0.1, 10), shorted, shuffled,
                                    fixture("analysis/nbp_bw15_10mhz_matched_q300.ckt")}) {
        const tvx::Network net = network_of(file);
        std::vector<double> hz = tvx::log_sweep(1e6, 100e6, 41);
        hz.push_back(1 / (2 * M_PI * std::sqrt(1000e-9 * 253.302959e-12)));
        hz.push_back(10e6);
        hz.push_back(3e6);
        const std::vector<tvx::ResponsePoint> all = tvx::analyse(net, {}, hz);
        ASSERT_EQ(all.size(), hz.size());
        for (std::size_t i = 0; i < hz.size(); ++i) {
            const tvx::ResponsePoint one = tvx::analyse_at(net, {}, hz[i]);
            EXPECT_EQ(all[i].hz, hz[i]);
            EXPECT_EQ(all[i].s21, one.s21) << hz[i];
            EXPECT_EQ(all[i].s11, one.s11) << hz[i];
            EXPECT_EQ(all[i].delay_s, one.delay_s) << hz[i];
            EXPECT_EQ(all[i].s21_db, one.s21_db) << hz[i];
            EXPECT_TRUE(std::isfinite(all[i].s21_db) && std::isfinite(all[i].delay_s)) << hz[i];
        }
    }
}

TEST(ESeries, RoundsToTheNearestValueOfEachSeries)
{
    struct Case {
        double v;
        tvx::ESeries s;
        double want;
    };
    const Case cases[] = {
        {318.31e-12, tvx::ESeries::E12, 330e-12},
        {318.31e-12, tvx::ESeries::E24, 330e-12},
        {318.31e-12, tvx::ESeries::E48, 316e-12},
        {318.31e-12, tvx::ESeries::E96, 316e-12},
        {1591.549e-9, tvx::ESeries::E12, 1.5e-6},
        {1591.549e-9, tvx::ESeries::E24, 1.6e-6},
        {9.7e-9, tvx::ESeries::E12, 10e-9},
        {9.6e-9, tvx::ESeries::E96, 9.53e-9},
        {1e-9, tvx::ESeries::E24, 1e-9},
        {-4.5e-12, tvx::ESeries::E12, -4.7e-12},
        {0, tvx::ESeries::E12, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(tvx::round_to_series(c.v, c.s), c.want, std::fabs(c.want) * 1e-9) << c.v;
    EXPECT_EQ(tvx::eseries_named("e96"), tvx::ESeries::E96);
    EXPECT_FALSE(tvx::eseries_named("E6"));
}

TEST(CommandArgs, OptionsValuesAndMistakes)
{
    EXPECT_EQ(args_of({}).command, tvx::Command::Interactive);
    EXPECT_FALSE(args_of({}).no_title);
    EXPECT_TRUE(args_of({"--no-title"}).no_title);
    EXPECT_EQ(args_of({"--no-title"}).command, tvx::Command::Interactive);
    EXPECT_EQ(args_of({"--help"}).command, tvx::Command::Help);
    EXPECT_EQ(args_of({"--version"}).command, tvx::Command::Version);
    EXPECT_EQ(args_of({"check", "--help"}).command, tvx::Command::CheckHelp);
    EXPECT_EQ(args_of({"spice", "x.ckt", "--help"}).command, tvx::Command::SpiceHelp);

    const tvx::CommandArgs a =
        args_of({"check", "--source=75", "--load", "100", "--from", "1", "--to=30", "--points", "1000",
                 "--at", "20", "--at", "25", "--values", "E24", "--svg", "p.svg", "--table", "f.ckt"});
    ASSERT_EQ(a.command, tvx::Command::Check) << a.error;
    EXPECT_EQ(a.file, "f.ckt");
    EXPECT_EQ(*a.source, 75);
    EXPECT_EQ(*a.load, 100);
    EXPECT_EQ(*a.from_mhz, 1);
    EXPECT_EQ(*a.to_mhz, 30);
    EXPECT_EQ(a.points, 1000);
    EXPECT_EQ(a.at_mhz, (std::vector<double>{20, 25}));
    EXPECT_EQ(*a.values, tvx::ESeries::E24);
    EXPECT_EQ(a.svg, "p.svg");
    EXPECT_TRUE(a.table);
    EXPECT_EQ(args_of({"check", "--", "-odd.ckt"}).file, "-odd.ckt");

    const std::vector<std::vector<std::string>> wrong = {
        {"--bogus"},
        {"--no-title", "check"},
        {"check", "--no-title", "a.ckt"},
        {"design"},
        {"check"},
        {"check", "a.ckt", "b.ckt"},
        {"check", "--source", "0", "a.ckt"},
        {"check", "--source", "fifty", "a.ckt"},
        {"check", "--load"},
        {"check", "--points", "1", "a.ckt"},
        {"check", "--points", "2.5", "a.ckt"},
        {"check", "--values", "E6", "a.ckt"},
        {"check", "--from", "30", "--to", "10", "a.ckt"},
        {"check", "--frobnicate", "a.ckt"},
        {"spice", "--svg", "x.svg", "a.ckt"},
        {"check", "--at", "nan", "a.ckt"},
    };
    for (const auto& w : wrong) {
        const tvx::CommandArgs bad = args_of(w);
        EXPECT_EQ(bad.command, tvx::Command::Usage) << w.back();
        EXPECT_FALSE(bad.error.empty());
    }
}

// Frequencies from 1 Hz to 1e9 MHz; below 1 Hz the nodal analysis of a
// radio filter is mostly rounding error.  The message gives the limits.
TEST(CommandArgs, FrequenciesAndResistancesWithinTheirLimits)
{
    struct Case {
        const char* option;
        const char* value;
        const char* message; // empty: accepted
    };
    const Case cases[] = {
        {"--from", "0.000001", ""},
        {"--to", "1e9", ""},
        {"--at", "1e-6", ""},
        {"--source", "1e-3", ""},
        {"--load", "1e9", ""},
        {"--from", "1e-12", "--from takes a frequency from 0.000001 to 1e9 MHz, not \"1e-12\""},
        {"--to", "1e-300", "--to takes a frequency from 0.000001 to 1e9 MHz, not \"1e-300\""},
        {"--at", "1e300", "--at takes a frequency from 0.000001 to 1e9 MHz, not \"1e300\""},
        {"--at", "0", "--at takes a frequency from 0.000001 to 1e9 MHz, not \"0\""},
        {"--source", "2e9", "--source takes a resistance above 0 and up to 1e9 ohms, not \"2e9\""},
        {"--load", "-5", "--load takes a resistance above 0 and up to 1e9 ohms, not \"-5\""},
    };
    for (const Case& c : cases) {
        const tvx::CommandArgs a = args_of({"check", c.option, c.value, "a.ckt"});
        if (*c.message == 0) {
            EXPECT_EQ(a.command, tvx::Command::Check) << c.option << " " << c.value << ": " << a.error;
        } else {
            EXPECT_EQ(a.command, tvx::Command::Usage) << c.option << " " << c.value;
            EXPECT_EQ(a.error, c.message);
        }
    }
}

TEST(CheckRun, SummaryTerminationsAndPlot)
{
    tvx::CommandArgs a = args_of({"check", "--at", "30", "lp.ckt"});
    const tvx::CommandOutput out =
        tvx::run_check(a, fixture("lowpass_bw3_10mhz.ckt"), {tvx::PlotGlyphs::Ascii, 72});
    EXPECT_EQ(out.status, tvx::status_ok);
    EXPECT_TRUE(out.err.empty());
    const std::string& o = out.out;
    EXPECT_NE(o.find("lp.ckt: Touchstone netlist, LPF, Fo 10 MHz, 3 elements between ports 1 and 2"),
              std::string::npos);
    EXPECT_NE(o.find("Source  50.00 ohms (assumed"), std::string::npos);
    EXPECT_NE(o.find("Range   1.0000 to 30.000 MHz, 401 points, logarithmic"), std::string::npos);
    EXPECT_NE(o.find("-3 dB points       10.000 MHz"), std::string::npos) << o;
    EXPECT_NE(o.find("Ripple             0.000 dB"), std::string::npos);
    // A 3-pole Butterworth is 10 log10(1 + 3^6) = 28.63 dB down at 3 fc.
    EXPECT_NE(o.find("Attenuation        28.633 dB at 30.000 MHz"), std::string::npos);
    EXPECT_GT(std::count(o.begin(), o.end(), '\n'), 25);
    EXPECT_EQ(o.find("The pass band, "), std::string::npos);
    EXPECT_NE(o.find("* |S21|  o |S11|  dB against MHz"), std::string::npos);
    for (unsigned char ch : o)
        EXPECT_LT(ch, 128) << "ASCII plot";

    const tvx::CommandOutput uni =
        tvx::run_check(a, fixture("lowpass_bw3_10mhz.ckt"), {tvx::PlotGlyphs::Unicode, 100});
    EXPECT_NE(uni.out.find("\u28FF |S21|  \u259E |S11|"), std::string::npos);
}

// Five significant digits, also when rounding carries into the next decade.
TEST(CheckRun, FrequenciesPrintedWithFiveDigits)
{
    const std::pair<double, const char*> cases[] = {
        {10e6, "10.000"},        {9.9999e6, "9.9999"}, {9.99999e6, "10.000"},    {99.9999e6, "100.00"},
        {999.996e6, "1000.0"},   {1.5e6, "1.5000"},    {0.5e6, "0.5000"},        {0.999996e6, "1.0000"},
        {0.0999999e6, "0.1000"}, {0.09e6, "0.090000"}, {1e-6 * 1e6, "0.000001"}, {14.03649e6, "14.036"},
    };
    for (const auto& [hz, want] : cases)
        EXPECT_EQ(tvx::mhz_text(hz), want) << hz;
}

TEST(CheckRun, TerminationsFromTheFileAndTheOptions)
{
    const std::string nbp = fixture("analysis/nbp_bw3_10mhz_unmatched.ckt");
    const tvx::CommandOutput a = tvx::run_check(args_of({"check", "n.ckt"}), nbp, {});
    EXPECT_NE(a.out.find("Source  628.32 ohms (the file's design impedance)"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("Load    628.32 ohms (the file's design impedance)"), std::string::npos);
    // A narrow pass band is drawn once more on its own.
    EXPECT_NE(a.out.find("\nThe pass band, "), std::string::npos);
    const tvx::CommandOutput b =
        tvx::run_check(args_of({"check", "--source", "600", "--load=75", "n.ckt"}), nbp, {});
    EXPECT_NE(b.out.find("Source  600.00 ohms (given by --source)"), std::string::npos);
    EXPECT_NE(b.out.find("Load    75.00 ohms (given by --load)"), std::string::npos);

    const std::string cheb = ladder_file(tvx::LowPass, 4, 10, 0.5);
    ASSERT_NE(cheb.find("Load r = "), std::string::npos);
    const tvx::CommandOutput c = tvx::run_check(args_of({"check", "c.ckt"}), cheb, {});
    EXPECT_NE(c.out.find("(the file's \"Load r\" comment)"), std::string::npos) << c.out;
}

// A termination below 0.1 ohm keeps its digits: 0.004 is not "0.00 ohms".
TEST(CheckRun, SmallTerminationsShowTheirValue)
{
    const struct {
        const char* option;
        const char* line;
    } cases[] = {
        {"0.004", "Source  0.004 ohms (given by --source)"},
        {"0.5", "Source  0.50 ohms (given by --source)"},
        {"75", "Source  75.00 ohms (given by --source)"},
    };
    for (const auto& c : cases) {
        const tvx::CommandOutput out = tvx::run_check(args_of({"check", "--source", c.option, "lp.ckt"}),
                                                      fixture("lowpass_bw3_10mhz.ckt"), {});
        EXPECT_NE(out.out.find(std::string("\n") + c.line + "\n"), std::string::npos)
            << out.out.substr(0, 300);
    }
}

TEST(CheckRun, TableIsCsvOfTheRequestedPoints)
{
    const tvx::CommandOutput out =
        tvx::run_check(args_of({"check", "--table", "--from", "1", "--to", "100", "--points", "3", "lp.ckt"}),
                       fixture("lowpass_bw3_10mhz.ckt"), {});
    ASSERT_EQ(out.status, 0);
    EXPECT_EQ(out.out.substr(0, out.out.find('\n')), "MHz,S21 dB,S21 deg,S11 dB,GD ns");
    EXPECT_NE(out.out.find("\n10.000000,-3.0103,-135.000,-3.0103,"), std::string::npos) << out.out;
    EXPECT_EQ(std::count(out.out.begin(), out.out.end(), '\n'), 4);
}

// The pass band the figures are for: a low-pass file's Fo gives 0 to Fo, a
// high-pass file's Fo and up; --band states it for any file; band-pass,
// band-reject, narrow band-pass and ARD files get only the hint without it.
TEST(CheckRun, StatedPassBandFromTheFileOrTheOption)
{
    const std::string hint = "No stated pass band: --band F1:F2 (MHz) gives its return loss and loss.\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string bytes;
        std::string band_line; // "" for none: the hint instead
    };
    const Case cases[] = {
        {"low-pass",
         {},
         ladder_file(tvx::LowPass, 5, 10, 0.5),
         "Pass band          0 to 10.000 MHz (the file's Fo, in whole MHz; --band sets it)\n"},
        {"high-pass",
         {},
         ladder_file(tvx::HighPass, 5, 30, 0.5),
         "Pass band          30.000 to 200.00 MHz (the file's Fo, in whole MHz, and up)\n"},
        {"band-pass", {}, ladder_file(tvx::BandPass, 5, 50, 0.1, 10), ""},
        {"band-reject", {}, ladder_file(tvx::BandReject, 5, 10, 0.1, 4), ""},
        {"narrow band-pass", {}, fixture("analysis/nbp_bw3_10mhz_matched_q200.ckt"), ""},
        {"ARD low-pass", {}, fixture("analysis/lowpass_bw3_10mhz_ard.ckt"), ""},
        {"band-pass with --band",
         {"--band", "45.5:54.5"},
         ladder_file(tvx::BandPass, 5, 50, 0.1, 10),
         "Pass band          45.500 to 54.500 MHz (given by --band)\n"},
        {"low-pass with --band=0:9",
         {"--band=0:9"},
         ladder_file(tvx::LowPass, 5, 10, 0.5),
         "Pass band          0 to 9.0000 MHz (given by --band)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> words = {"check"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        words.push_back("f.ckt");
        const tvx::CommandOutput out = tvx::run_check(args_of(words), c.bytes, {});
        ASSERT_EQ(out.status, 0) << out.err;
        if (c.band_line.empty()) {
            EXPECT_EQ(out.out.find("Pass band "), std::string::npos) << out.out;
            EXPECT_NE(out.out.find("Worst return loss"), std::string::npos);
            EXPECT_NE(out.out.find(hint), std::string::npos) << out.out;
        } else {
            EXPECT_NE(out.out.find(c.band_line), std::string::npos) << out.out;
            EXPECT_NE(out.out.find("\n  SWR              "), std::string::npos) << out.out;
            EXPECT_EQ(out.out.find(hint), std::string::npos);
        }
    }
    // A band of the ripple of a 0.5 dB Chebychev: its worst return loss is
    // that of 0.5 dB of ripple, and its loss the ripple itself.
    const tvx::CommandOutput lp =
        tvx::run_check(args_of({"check", "f.ckt"}), ladder_file(tvx::LowPass, 5, 10, 0.5), {});
    EXPECT_NE(lp.out.find("\n  return loss      9.63"), std::string::npos) << lp.out;
    EXPECT_NE(lp.out.find("\n  SWR              1.98\n"), std::string::npos) << lp.out;
    EXPECT_NE(lp.out.find("\n  largest loss     0.500 dB at "), std::string::npos) << lp.out;
    for (const char* bad :
         {"--band=5", "--band=9:5", "--band=-1:5", "--band=0:0", "--band=x:5", "--band=1:2e9"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(args_of({"check", bad, "f.ckt"}).command, tvx::Command::Usage);
    }
}

// The table's fast fixed-point text has printf's digits: ties of the exact
// binary value, carries, large and tiny values, and no negative zero.
TEST(CheckRun, TableDigitsAreThoseOfPrintf)
{
    for (double v : {0.0, -0.0, 0.00005, -0.00004, 0.125, 0.375, 2.5, -2.5, 9.99995, -9.99995, 1e-300,
                     -1e-300, 123456.789012345, -400.0, 1e15, 0.1 + 0.2, -179.9995, 3.0103}) {
        for (int decimals : {3, 4, 5, 6}) {
            SCOPED_TRACE(testing::Message() << v << " with " << decimals);
            const std::string fmt = "%." + std::to_string(decimals) + "f";
            EXPECT_EQ(tvx::fixed(v, decimals), tvx::printed(fmt.c_str(), v));
            EXPECT_NE(tvx::fixed(v, decimals).rfind("-0.", 0) == 0 &&
                          tvx::fixed(v, decimals).find_first_not_of("-0.") == std::string::npos,
                      true);
        }
    }
}

TEST(CheckRun, RoundedValuesListedAndShownBesideTheExactOnes)
{
    const tvx::CommandOutput out =
        tvx::run_check(args_of({"check", "--values", "E12", "lp.ckt"}), fixture("lowpass_bw3_10mhz.ckt"), {});
    ASSERT_EQ(out.status, 0);
    EXPECT_NE(out.out.find("Rounded to E12 values:"), std::string::npos);
    EXPECT_NE(out.out.find("line 12  CAP 1 0  C 318.31 pF -> 330 pF  +3.67 %"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("line 13  IND 1 2  L 1591.55 nH -> 1500 nH  -5.75 %"), std::string::npos);
    EXPECT_NE(out.out.find("Exact values"), std::string::npos);
    EXPECT_NE(out.out.find("E12 values:"), std::string::npos);
}

// A value that already is one of the series is no change: not listed, and
// no "-0.00 %" from the last bit of its conversion to henries or farads.
TEST(CheckRun, ValuesAlreadyInTheSeriesAreNoChange)
{
    const tvx::CommandOutput nbp = tvx::run_check(args_of({"check", "--values", "E24", "n.ckt"}),
                                                  fixture("analysis/nbp_bw3_10mhz_matched_q200.ckt"), {});
    ASSERT_EQ(nbp.status, 0) << nbp.err;
    EXPECT_NE(nbp.out.find("line 13  PLCQ 2 0  C 149.25 pF -> 150 pF  +0.50 %"), std::string::npos)
        << nbp.out;
    EXPECT_EQ(nbp.out.find("L 1000 nH"), std::string::npos) << nbp.out;
    EXPECT_EQ(nbp.out.find("0.00 %"), std::string::npos);

    std::string e12 = fixture("lowpass_bw3_10mhz.ckt");
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"C=318.310", "C=330"}, {"L=1591.549", "L=1500"}}) {
        for (std::size_t at = e12.find(from); at != std::string::npos; at = e12.find(from))
            e12.replace(at, from.size(), to);
    }
    const tvx::CommandOutput lp = tvx::run_check(args_of({"check", "--values", "E12", "lp.ckt"}), e12, {});
    ASSERT_EQ(lp.status, 0) << lp.err;
    EXPECT_NE(lp.out.find("Rounded to E12 values: every L and C already is one.\n"), std::string::npos)
        << lp.out;
    EXPECT_EQ(lp.out.find(" -> "), std::string::npos);
}

// The two summaries side by side fit 80 columns, with the notes of the
// return loss and the attenuation too.
TEST(CheckRun, RoundedSummaryBesideTheExactFitsEightyColumns)
{
    const tvx::CommandOutput out =
        tvx::run_check(args_of({"check", "--values", "E24", "--at", "9", "--at", "12", "n.ckt"}),
                       fixture("analysis/nbp_bw3_10mhz_matched_q200.ckt"), {tvx::PlotGlyphs::Ascii, 80});
    ASSERT_EQ(out.status, 0) << out.err;
    const std::size_t from = out.out.find("Exact values   ");
    const std::size_t to = out.out.find("\nExact values:\n");
    ASSERT_NE(from, std::string::npos) << out.out;
    ASSERT_NE(to, std::string::npos);
    const std::string table = out.out.substr(from, to - from);
    for (std::size_t start = 0, end; (end = table.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 80u) << table.substr(start, end - start);
    EXPECT_NE(table.find("\n  below the largest  "), std::string::npos) << table;
    // The exact filter's |S11| has no peak inside its pass band.
    EXPECT_NE(table.find(" MHz *"), std::string::npos) << table;
    EXPECT_NE(table.find("\n* no reflection peak inside the pass band"), std::string::npos) << table;
}

// Every number in text that starts with a minus sign and has no digit but 0
// before its exponent.
std::vector<std::string> negative_zeros(const std::string& text)
{
    std::vector<std::string> found;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '-' || !std::isdigit(static_cast<unsigned char>(text[i + 1])))
            continue;
        std::size_t end = i + 1;
        while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.'))
            ++end;
        const std::string number = text.substr(i, end - i);
        if (number.find_first_of("123456789") == std::string::npos)
            found.push_back(number);
    }
    return found;
}

// A value that rounds to zero is printed as a zero of its format.
TEST(Printed, NoNegativeZero)
{
    const struct {
        const char* fmt;
        double v;
        const char* want;
    } cases[] = {
        {"%.3f", -1e-9, "0.000"},     {"%.3f", -0.0, "0.000"},    {"%.3f", -0.0006, "-0.001"},
        {"%+.2f", -0.001, "+0.00"},   {"%4.0f", -0.2, "   0"},    {"%g", -0.0, "0"},
        {"%.3g", -1e-300, "-1e-300"}, {"%.2e", -0.0, "0.00e+00"}, {"%.4f", -0.00004, "0.0000"},
        {"%.3f", -2.5, "-2.500"},     {"%f", -NAN, "-nan"},       {"%.1f", -INFINITY, "-inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tvx::printed(c.fmt, c.v), c.want) << c.fmt << " " << c.v;
}

// A series capacitor of 0 pF and a source of 1e-300 ohms both reflect all
// the power: the return loss is a tiny negative number, printed as 0.
TEST(CheckRun, NoNumberPrintedAsNegativeZero)
{
    const std::string open_series = "CKT\nCAP 1 2 C=0\nDEF2P 1 2\n";
    const std::string lowpass = fixture("lowpass_bw3_10mhz.ckt");
    const struct {
        std::vector<std::string> words;
        const std::string& netlist;
    } runs[] = {
        {{"check", "a.ckt"}, open_series},
        {{"check", "--table", "a.ckt"}, open_series},
        {{"check", "--source", "1e-300", "lp.ckt"}, lowpass},
        {{"check", "--source", "1e-300", "--table", "lp.ckt"}, lowpass},
    };
    for (const auto& r : runs) {
        const tvx::CommandOutput out = tvx::run_check(args_of(r.words), r.netlist, {});
        EXPECT_EQ(out.status, tvx::status_ok) << out.err;
        EXPECT_EQ(negative_zeros(out.out), std::vector<std::string>{}) << out.out.substr(0, 700);
    }
    const tvx::CommandOutput summary = tvx::run_check(args_of({"check", "a.ckt"}), open_series, {});
    EXPECT_NE(summary.out.find("Worst return loss  0.000 dB at "), std::string::npos) << summary.out;
}

TEST(CheckRun, BadFileGivesOneMessageAndNoOutput)
{
    const tvx::CommandOutput out = tvx::run_check(args_of({"check", "--svg", "x.svg", "bad.ckt"}),
                                                  "CKT\n  CAP 1 0 C=1\n  FOO 1 2\n", {});
    EXPECT_EQ(out.status, tvx::status_bad_input);
    EXPECT_EQ(out.err, "trovex check: bad.ckt:3: unknown statement \"FOO\"\n");
    EXPECT_TRUE(out.out.empty());
    EXPECT_TRUE(out.svg_lines.empty());
}

TEST(SpiceDeck, LadderTerminationsAndAnalysis)
{
    const tvx::CommandOutput out =
        tvx::run_spice(args_of({"spice", "n.ckt"}), fixture("analysis/nbp_bw3_10mhz_matched_q200.ckt"));
    ASSERT_EQ(out.status, 0) << out.err;
    const std::string& d = out.out;
    EXPECT_NE(d.find("\nRsource src 1 50\n"), std::string::npos) << d;
    EXPECT_NE(d.find("\nRload 5 0 50\n"), std::string::npos);
    // PLCQ: each Q a series resistance at 10 MHz: 2 pi 10 MHz 1 uH / 200.
    EXPECT_NE(d.find("\nL2 2 x2l_1 1e-06\nRL2 x2l_1 0 0.314159265359\n"), std::string::npos);
    EXPECT_NE(d.find("\n.ac dec "), std::string::npos);
    EXPECT_NE(d.find("\n.print ac vdb(s21) vp(s21) vdb(s11)\n"), std::string::npos);
    EXPECT_NE(d.find("\nset units=degrees\n"), std::string::npos);
    EXPECT_EQ(d.substr(d.size() - 5), ".end\n");
}

std::size_t columns(const std::string& utf8)
{
    std::size_t n = 0;
    for (unsigned char ch : utf8)
        n += (ch & 0xC0) != 0x80;
    return n;
}

TEST(Plot, FitsTheWidthInBothGlyphSets)
{
    const tvx::Network net = network_of(fixture("analysis/elliptic_lp_2zeros_10mhz.ckt"));
    tvx::PlotCurve s21;
    tvx::PlotCurve s11;
    s11.reflection = true;
    for (const tvx::ResponsePoint& p : tvx::analyse(net, {}, tvx::log_sweep(1e6, 100e6, 401))) {
        s21.hz.push_back(p.hz);
        s21.db.push_back(p.s21_db);
        s11.hz.push_back(p.hz);
        s11.db.push_back(p.s11_db);
    }
    for (tvx::PlotGlyphs g : {tvx::PlotGlyphs::Ascii, tvx::PlotGlyphs::Unicode}) {
        for (int width : {40, 80, 133}) {
            const std::vector<std::string> lines = tvx::text_plot({s21, s11}, 1e6, 100e6, width, g);
            ASSERT_GT(lines.size(), 16u);
            bool drawn = false;
            for (const std::string& l : lines) {
                EXPECT_LE(columns(l), static_cast<std::size_t>(width)) << l;
                for (std::size_t i = 0; i + 1 < l.size(); ++i) {
                    const auto b = static_cast<unsigned char>(l[i + 1]);
                    // '*' in ASCII; a braille cell (U+2800..U+28FF) in Unicode
                    drawn =
                        drawn || (g == tvx::PlotGlyphs::Ascii
                                      ? l[i] == '*'
                                      : static_cast<unsigned char>(l[i]) == 0xE2 && b >= 0xA0 && b <= 0xA3);
                }
            }
            EXPECT_TRUE(drawn);
            EXPECT_EQ(lines[0].substr(0, 4), "   0") << lines[0];
        }
    }
}

TEST(Plot, TicksAndLabels)
{
    EXPECT_EQ(tvx::frequency_ticks(1e6, 30e6), (std::vector<double>{1e6, 2e6, 5e6, 10e6, 20e6}));
    const std::vector<double> narrow = tvx::frequency_ticks(9.5e6, 10.5e6);
    ASSERT_GE(narrow.size(), 4u);
    EXPECT_NEAR(narrow[1] - narrow[0], 0.2e6, 1);
    EXPECT_EQ(tvx::mhz_label(0.5e6), "0.5");
    EXPECT_EQ(tvx::mhz_label(14.25e6), "14.25");
    EXPECT_EQ(tvx::mhz_label(100e6), "100");
}

} // namespace
