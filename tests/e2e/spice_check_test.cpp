// ctest-labels: spice e2e
// The simulator check that the design tests rely on: netlist statements read
// into the right circuit, and ngspice's answers read back into S21 and S11,
// both held against closed-form results for small circuits.

#include "support/spice_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace {

using cplx = std::complex<double>;
constexpr double pi = std::numbers::pi;

std::string netlist(const std::string& statements, const std::string& def2p = "   DEF2P  1  2   FIL")
{
    return "! test\r\n\r\nDIM\r\n  FREQ  MHZ\r\n  IND   NH\r\n  CAP   PF\r\n\r\nCKT\r\n" + statements +
           def2p + "\r\n\r\nOUT\r\n  FIL DB[S21]  GR1\r\n\r\nFREQ \r\nSWEEP   7.5  12.5   0.1\r\n";
}

// S21 of a two-port that is one series impedance z between rs and rl.
cplx series_s21(cplx z, double rs, double rl)
{
    return 2 * std::sqrt(rs * rl) / (rs + rl + z);
}

// S21 of one shunt admittance y across the port, between rs and rl.
cplx shunt_s21(cplx y, double rs, double rl)
{
    const cplx zp = 1.0 / (1.0 / rl + y);
    return 2 * std::sqrt(rs / rl) * zp / (rs + zp);
}

double db(cplx s)
{
    return 20 * std::log10(std::abs(s));
}
double deg(cplx s)
{
    return std::arg(s) * 180 / pi;
}

struct Case {
    const char* what;
    std::string text;
    double rs, rl;
    cplx (*s21)(double w, double rs, double rl);
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.what;
}

class SpiceCheck : public ::testing::TestWithParam<Case> {};

// Every statement form the program writes, simulated at three frequencies
// and compared with the circuit's closed-form S21 (magnitude and phase).
TEST_P(SpiceCheck, StatementsSimulateAsTheirCircuit)
{
    const Case& c = GetParam();
    const std::vector<double> f = {3e6, 10e6, 31e6};
    const spice::Response r =
        spice::simulate_netlist(c.text, spice::Terminations{c.rs, c.rl}, {spice::at(f)});
    ASSERT_TRUE(r) << r.error;
    ASSERT_EQ(r.points.size(), f.size());
    for (std::size_t i = 0; i < f.size(); ++i) {
        const cplx want = c.s21(2 * pi * f[i], c.rs, c.rl);
        EXPECT_DOUBLE_EQ(r.points[i].hz, f[i]);
        EXPECT_NEAR(r.points[i].s21_db, db(want), 1e-6) << c.what << " at " << f[i];
        EXPECT_NEAR(r.points[i].s21_deg, deg(want), 1e-5) << c.what << " at " << f[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Statements, SpiceCheck,
    ::testing::Values(
        Case{"ShuntCapJoined", netlist("   CAP  1  0  C=318.310\r\n", "   DEF2P  1  1   FIL"), 50, 50,
             [](double w, double rs, double rl) { return shunt_s21(cplx(0, w * 318.31e-12), rs, rl); }},
        Case{"SeriesIndIntoUnequalLoad", netlist("   IND  1  2  L=1591.549\r\n"), 50, 200,
             [](double w, double rs, double rl) { return series_s21(cplx(0, w * 1591.549e-9), rs, rl); }},
        // The separated form, with LF line ends and lower-case key words.
        Case{"SeriesPlcSeparatedLf",
             "dim\nfreq mhz\nind nh\ncap pf\nckt\n  plc  1  2  L= 720.08   C= 145.03\n  def2p 1 2\n", 50, 50,
             [](double w, double rs, double rl) {
                 return series_s21(1.0 / (1.0 / cplx(0, w * 720.08e-9) + cplx(0, w * 145.03e-12)), rs, rl);
             }},
        // L joined and C separated, as in the elliptic high-pass.
        Case{"SeriesSlcMixedForms", netlist("  SLC  1  2  L=438.26  C= 1396.84\r\n"), 50, 50,
             [](double w, double rs, double rl) {
                 return series_s21(cplx(0, w * 438.26e-9) + 1.0 / cplx(0, w * 1396.84e-12), rs, rl);
             }},
        Case{"NegativeCapacitor", netlist("   CAP   1  2  C= -12.345\r\n"), 50, 50,
             [](double w, double rs, double rl) {
                 return series_s21(1.0 / cplx(0, -w * 12.345e-12), rs, rl);
             }},
        // Each Q is a series resistance found at the statement's own F.
        Case{"PlcqLosses",
             netlist("   PLCQ  1  0  L= 100.00 Q=  120 F=   10 mod=2  C= 2533.03 Q= 5000  F=  10 Mod=2\r\n",
                     "   DEF2P  1  1   FIL"),
             50, 50,
             [](double w, double rs, double rl) {
                 const double w0 = 2 * pi * 10e6;
                 const double l = 100e-9, cap = 2533.03e-12;
                 const cplx zl = cplx(w0 * l / 120, w * l);
                 const cplx zc = cplx(1 / (w0 * cap * 5000), -1 / (w * cap));
                 return shunt_s21(1.0 / zl + 1.0 / zc, rs, rl);
             }}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.what); });

// A low-pass RC (shunt C between 50 and 50 ohms) swept: the helpers find its
// half-power point, its phase and its group delay where theory puts them.
TEST(SpiceResponse, HelpersReadASweptShuntCapacitor)
{
    const double cap = 318.31e-12;
    const double tau = cap * 25;          // C times 50 || 50
    const double f3 = 1 / (2 * pi * tau); // 20 MHz
    const spice::Response r = spice::simulate_netlist(
        netlist("   CAP  1  0  C=318.310\r\n", "   DEF2P  1  1   FIL"), spice::Terminations{50, 50},
        {spice::log_sweep(1e5, 1e9, 400), spice::at({f3})});
    ASSERT_TRUE(r) << r.error;

    // |S21| in dB of the circuit itself.
    auto gain_db = [&](double hz) { return -10 * std::log10(1 + std::pow(2 * pi * hz * tau, 2)); };
    const spice::Extremum top = spice::peak(r);
    EXPECT_DOUBLE_EQ(top.hz, 1e5);
    EXPECT_NEAR(top.db, gain_db(1e5), 1e-9);
    const double half = 10 * std::log10(2.0);
    const spice::Edges e = spice::band_edges(r, half);
    EXPECT_FALSE(e.lower_hz.has_value());
    ASSERT_TRUE(e.upper_hz.has_value());
    const double edge = std::sqrt(std::pow(10, (half - top.db) / 10) - 1) / (2 * pi * tau);
    EXPECT_NEAR(*e.upper_hz / edge, 1, 2e-6);
    EXPECT_NEAR(spice::db_at(r, f3), -half, 1e-9);
    EXPECT_NEAR(spice::db_at(r, 3.3e8), gain_db(3.3e8), 1e-4); // between two points
    EXPECT_TRUE(std::isnan(spice::db_at(r, 2e9)));
    EXPECT_NEAR(spice::ripple_db(r, 1e5, f3), gain_db(1e5) + half, 1e-9);
    EXPECT_NEAR(spice::deepest(r).hz, 1e9, 1);
    const spice::Extremum low = spice::deepest(r, 1e5, 1.001e6); // the range's end, not the sweep's
    EXPECT_NEAR(low.hz, 1e6, 1e-3);
    EXPECT_NEAR(low.db, gain_db(1e6), 1e-9);

    const std::vector<double> gd = spice::group_delay_s(r);
    const std::vector<double> ph = spice::unwrapped_phase_deg(r);
    ASSERT_EQ(gd.size(), r.points.size());
    for (std::size_t i = 0; i < r.points.size(); i += 97) {
        const double w = 2 * pi * r.points[i].hz;
        EXPECT_NEAR(ph[i], -std::atan(w * tau) * 180 / pi, 1e-5);
        EXPECT_NEAR(gd[i] / (tau / (1 + w * tau * w * tau)), 1, 1e-3) << r.points[i].hz;
    }
    // The input match of a shunt C: S11 = -j w tau / (1 + j w tau).
    const double w3 = 2 * pi * f3;
    const cplx s11 = cplx(0, -w3 * tau) / cplx(1, w3 * tau);
    const auto at_f3 =
        std::find_if(r.points.begin(), r.points.end(), [&](const spice::Point& p) { return p.hz == f3; });
    ASSERT_NE(at_f3, r.points.end());
    EXPECT_NEAR(at_f3->s11_db, db(s11), 1e-6);
}

// A band-pass (series LC) and a band-reject (shunt series LC): peak, the
// edges on both sides and the notch.
TEST(SpiceResponse, HelpersFindBandEdgesAndTheNotch)
{
    const double l = 1591.549e-9, cap = 159.155e-12; // resonant at 10 MHz
    const double f0 = 1 / (2 * pi * std::sqrt(l * cap));
    // Series RLC into 100 ohms in all: half-power points where |X| = 100.
    const spice::Response bp =
        spice::simulate_netlist(netlist("   SLC  1  2  L=1591.549  C=159.155\r\n"),
                                spice::Terminations{50, 50}, {spice::log_sweep(1e6, 1e8, 2000)});
    ASSERT_TRUE(bp) << bp.error;
    const spice::Edges e = spice::band_edges(bp, 10 * std::log10(2.0));
    ASSERT_TRUE(e.lower_hz && e.upper_hz);
    const double bw = 100 / (2 * pi * l);
    EXPECT_NEAR(*e.upper_hz - *e.lower_hz, bw, bw * 1e-4);
    EXPECT_NEAR(std::sqrt(*e.lower_hz * *e.upper_hz), f0, f0 * 1e-5);
    EXPECT_NEAR(spice::peak(bp).hz, f0, f0 * 1e-4);

    const spice::Response br =
        spice::simulate_netlist(netlist("   SLC  1  0  L=1591.549  C=159.155\r\n", "   DEF2P  1  1   FIL"),
                                spice::Terminations{50, 50}, {spice::log_sweep(1e6, 1e8, 2000)});
    ASSERT_TRUE(br) << br.error;
    EXPECT_NEAR(spice::deepest(br).hz, f0, f0 * 1e-3);
    EXPECT_LT(spice::deepest(br).db, -60);
    // Shunt series LC across 25 ohms: 3 dB down where |X| = 25.
    const spice::Edges s = spice::stop_edges(br, 10 * std::log10(2.0));
    ASSERT_TRUE(s.lower_hz && s.upper_hz);
    EXPECT_NEAR(*s.upper_hz - *s.lower_hz, 25 / (2 * pi * l), 25 / (2 * pi * l) * 1e-3);
}

// The load comes from the "Load r" comment unless the test names one; with
// neither the check refuses to guess.
TEST(SpiceCircuit, LoadFromTheCommentUnlessGiven)
{
    const std::string text = netlist("   IND  1  2  L=1591.549\r\n!  Load r = 25.20 ohms\r\n");
    const spice::Circuit c = spice::parse_touchstone(text);
    ASSERT_TRUE(c) << c.error;
    ASSERT_TRUE(c.load_r.has_value());
    EXPECT_DOUBLE_EQ(*c.load_r, 25.2);
    const double f = 10e6;
    const spice::Response from_comment =
        spice::simulate(c, spice::Terminations{50, std::nullopt}, {spice::at({f})});
    ASSERT_TRUE(from_comment) << from_comment.error;
    EXPECT_DOUBLE_EQ(from_comment.rload, 25.2);
    EXPECT_NEAR(from_comment.points[0].s21_db, db(series_s21(cplx(0, 2 * pi * f * 1591.549e-9), 50, 25.2)),
                1e-6);
    const spice::Response given = spice::simulate(c, spice::Terminations{50, 75}, {spice::at({f})});
    ASSERT_TRUE(given) << given.error;
    EXPECT_DOUBLE_EQ(given.rload, 75);

    const spice::Response none = spice::simulate_netlist(
        netlist("   IND  1  2  L=1591.549\r\n"), spice::Terminations{50, std::nullopt}, {spice::at({f})});
    EXPECT_FALSE(none);
    EXPECT_NE(none.error.find("no load"), std::string::npos) << none.error;
}

// What cannot be read is refused with the line and the reason, never
// simulated as something else.
TEST(SpiceCircuit, RefusesWhatItCannotRead)
{
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {netlist("   RES  1  2  R=50\r\n"), "unknown statement RES"},
        {netlist("   CAP  1  2  C=abc\r\n"), "not a number"},
        {netlist("   CAP  1  2  C=\r\n"), "no value"},
        {netlist("   CAP  1  2  L=10\r\n"), "needs C values"},
        {netlist("   CAP  1  2  C=10 Q=100 F=10\r\n"), "takes no Q"},
        {netlist("   PLCQ  1  0  L= 100 Q= 120 F= 10 mod=2  C= 2533 F= 10\r\n"), "Q= needs F="},
        {netlist("   PLCQ  1  0  L= 100 Q= 0 F= 10 mod=2  C= 2533 Q= 5000 F= 10 mod=2\r\n"), "Q=0"},
        {netlist("   PLCQ  1  0  L= 100 Q= 120 F= 10 mod=1  C= 2533 Q= 5000 F= 10 mod=2\r\n"), "MOD=1"},
        {netlist("   CAP  1  x  C=10\r\n"), "two nodes"},
        {netlist("   CAP  1  2  C=10\r\n", ""), "no DEF2P"},
        {netlist("   CAP  1  2  C=10\r\n", "   DEF2P  0  2   FIL"), "port on ground"},
        {"DIM\r\n  CAP   QF\r\nCKT\r\n  CAP 1 0 C=1\r\n  DEF2P 1 1\r\n", "unknown unit"},
        {"DIM\r\n  IND   NH\r\nCKT\r\n  CAP 1 0 C=1\r\n  DEF2P 1 1\r\n", "no unit for CAP"},
    };
    for (const auto& c : cases) {
        const spice::Circuit got = spice::parse_touchstone(c.text);
        EXPECT_FALSE(got) << c.text;
        EXPECT_NE(got.error.find(c.reason), std::string::npos) << got.error;
    }
    const spice::Circuit bad = spice::parse_touchstone(netlist("   CAP  1  2  C=abc\r\n"));
    EXPECT_NE(bad.error.find("line 9 \"CAP  1  2  C=abc\""), std::string::npos) << bad.error;
}

// The ARD form: every value with its unit, the blocks closed by END; what
// a converter could get wrong is refused, not read as something else.
TEST(SpiceCircuit, ArdNetlists)
{
    const spice::Circuit c =
        spice::parse_ard("* TVX Touchstone file converted to ARD format.\r\n* Load r = 75.00 ohms\r\nBLK\r\n"
                         "CAP 1 0 C=318.310pf \r\nIND 1 2 L= 1.5UH   \r\n"
                         "PLC 2 0 L= 100.00nh Q= 500 F= 100MHz  C= 149.25pf Q= 5000 F=100MHz  \r\n"
                         "SLC 2 0 L=12.50nh C= 3.30pf\r\nFil:2POR 1 2  \r\nEND\r\nFREQ\r\nSTEP 7.5MHZ "
                         "12.5MHZ 0.1MHZ\r\nEND\r\n");
    ASSERT_TRUE(c) << c.error;
    EXPECT_EQ(c.port1, "1");
    EXPECT_EQ(c.port2, "2");
    ASSERT_TRUE(c.load_r.has_value());
    EXPECT_DOUBLE_EQ(*c.load_r, 75);
    ASSERT_EQ(c.elements.size(), 8u); // CAP, IND, PLC's L and C each with its R, SLC's two
    EXPECT_NEAR(c.elements[0].value, 318.31e-12, 1e-20);
    EXPECT_NEAR(c.elements[1].value, 1.5e-6, 1e-15);
    EXPECT_EQ(c.elements[3].kind, 'R');
    EXPECT_NEAR(c.elements[3].value, 2 * pi * 100e6 * 100e-9 / 500, 1e-9);

    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"BLK\r\nCAP 1 0 C=318.310\r\nFil:2POR 1 1\r\nEND\r\n", "no unit of C"},
        {"BLK\r\nCAP 1 0 C=318.310nh\r\nFil:2POR 1 1\r\nEND\r\n", "no unit of C"},
        {"BLK\r\nIND 1 2 L=nh\r\nFil:2POR 1 2\r\nEND\r\n", "does not start with a number"},
        {"BLK\r\nCAP 1 0 C=1pf\r\nFil:2POR 1 1\r\n", "has no END"},
        {"CAP 1 0 C=1pf\r\n", "outside BLK"},
        {"BLK\r\nCAP 1 0 C=1pf\r\nEND\r\n", "no two-port"},
        {"BLK\r\nCAP 1 0 C=1pf\r\nFil:2POR 1 0\r\nEND\r\n", "port on ground"},
        {"BLK\r\nPLCQ 1 0 L=1nh C=1pf\r\nFil:2POR 1 1\r\nEND\r\n", "unknown statement PLCQ"},
        {"BLK\r\nPLC 1 0 L=1nh Q=50 C=1pf\r\nFil:2POR 1 1\r\nEND\r\n", "Q= needs F="},
    };
    for (const auto& t : cases) {
        const spice::Circuit got = spice::parse_ard(t.text);
        EXPECT_FALSE(got) << t.text;
        EXPECT_NE(got.error.find(t.reason), std::string::npos) << got.error;
    }
}

// Units of the DIM block scale the values: the same capacitor in pF and nF,
// the same Q frequency in MHz and kHz.
TEST(SpiceCircuit, DimUnitsScaleTheValues)
{
    const spice::Circuit pf =
        spice::parse_touchstone(netlist("   CAP  1  0  C=318.310\r\n", "   DEF2P  1  1"));
    const spice::Circuit nf = spice::parse_touchstone(
        "DIM\r\n  FREQ KHZ\r\n  CAP NF\r\n  IND UH\r\nCKT\r\n  CAP 1 0 C=0.31831\r\n"
        "  PLCQ 1 0 L=1 Q=100 F=10000 MOD=2 C=1 Q=100 F=10000 MOD=2\r\n  DEF2P 1 1\r\n");
    ASSERT_TRUE(pf) << pf.error;
    ASSERT_TRUE(nf) << nf.error;
    EXPECT_NEAR(pf.elements.at(0).value, 318.31e-12, 1e-20);
    EXPECT_NEAR(nf.elements.at(0).value, 318.31e-12, 1e-20);
    // L = 1 uH, Q 100 at 10 MHz: 2 pi 10e6 * 1e-6 / 100 ohms in series.
    ASSERT_EQ(nf.elements.size(), 5u);
    EXPECT_EQ(nf.elements[1].kind, 'L');
    EXPECT_EQ(nf.elements[2].kind, 'R');
    EXPECT_NEAR(nf.elements[2].value, 2 * pi * 10e6 * 1e-6 / 100, 1e-12);
    EXPECT_NEAR(nf.elements[4].value, 1 / (2 * pi * 10e6 * 1e-9 * 100), 1e-12);
    EXPECT_EQ(nf.elements[1].line, 7);
}

// Without ngspice on the PATH the check fails and says what to install.
TEST(SpiceResponse, MissingSimulatorIsAFailureThatSaysSo)
{
    const char* old = std::getenv("PATH");
    const std::string saved = old ? old : "";
    ::setenv("PATH", "/nonexistent", 1);
    const spice::Response r =
        spice::simulate_netlist(netlist("   CAP  1  0  C=318.310\r\n", "   DEF2P  1  1"),
                                spice::Terminations{50, 50}, {spice::at({1e6})});
    if (old)
        ::setenv("PATH", saved.c_str(), 1);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("ngspice is not installed"), std::string::npos) << r.error;
}

} // namespace
