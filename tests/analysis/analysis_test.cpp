// The summary, the default range, group delay, E-series rounding, the SPICE
// deck and the plot.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "analysis/eseries.h"
#include "analysis/netlist_parser.h"
#include "analysis/plot.h"
#include "analysis/printed.h"
#include "analysis/response.h"
#include "analysis/summary.h"
#include "analysis/touchstone_s2p.h"
#include "check/check_run.h"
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
        {318.31e-12, tvx::ESeries::E6, 330e-12},
        {1591.549e-9, tvx::ESeries::E6, 1.5e-6},
        {5.6e-9, tvx::ESeries::E6, 4.7e-9},
        {5.8e-9, tvx::ESeries::E6, 6.8e-9},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(tvx::round_to_series(c.v, c.s), c.want, std::fabs(c.want) * 1e-9) << c.v;
    EXPECT_EQ(tvx::eseries_named("e96"), tvx::ESeries::E96);
    EXPECT_EQ(tvx::eseries_named("e6"), tvx::ESeries::E6);
    EXPECT_FALSE(tvx::eseries_named("E13"));
    EXPECT_FALSE(tvx::eseries_named("E3"));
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

namespace {

// A data line as printf writes it from the C library's log10 and atan2.
std::string s2p_row_by_printf(const tvx::ResponsePoint& p)
{
    std::string out = tvx::printed("%.6f", p.hz / 1e6);
    for (const std::complex<double>& s : {p.s11, p.s21, p.s12, p.s22}) {
        const double m2 = s.real() * s.real() + s.imag() * s.imag();
        const double db = m2 > 1e-40 ? 10 * std::log10(m2) : -400.0;
        double deg = std::atan2(s.imag(), s.real()) * 180 / std::numbers::pi;
        deg = deg <= -180 ? deg + 360 : deg;
        out += " " + tvx::printed("%.4f", db) + " " + tvx::printed("%.3f", deg);
    }
    return out;
}

} // namespace

// The S-parameter file's digits are printf's of the library's dB and
// degrees: at every size from the -400 dB floor up, every angle (on the
// axes, near +-180 degrees) and values on a rounding boundary of either.
TEST(Touchstone, DataLineDigitsAreThoseOfTheLibraryFunctions)
{
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<std::complex<double>> cases = {{0, 0},     {1, 0},         {-1, 0},    {0, 1},
                                               {0, -1},    {-1, -0.0},     {-1, 1e-9}, {-1, -1e-9},
                                               {1e-21, 0}, {3e-20, -2e-20}};
    // |s| whose dB and angles lie on a boundary of the printed digits.
    cases.push_back(std::polar(std::pow(10.0, -3.00005 / 20), 0.3));
    cases.push_back(std::polar(0.5, 12.3455 * std::numbers::pi / 180));
    for (int i = 0; i < 100000; ++i)
        cases.push_back(std::polar(std::pow(10.0, -22 * unit(rng)), (2 * unit(rng) - 1) * std::numbers::pi));
    for (std::size_t i = 0; i + 3 < cases.size(); i += 4) {
        tvx::ResponsePoint p;
        p.hz = 1e6 + static_cast<double>(i) * 37.5;
        p.s11 = cases[i];
        p.s21 = cases[i + 1];
        p.s12 = cases[i + 2];
        p.s22 = cases[i + 3];
        ASSERT_EQ(tvx::s2p_row(p), s2p_row_by_printf(p)) << i;
    }
}
