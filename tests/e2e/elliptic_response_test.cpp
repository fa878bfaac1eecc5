// ctest-labels: spice pty e2e
// Elliptic ladders designed and saved by the real trovex, their netlists
// simulated with ngspice between the entered terminations: the pass-band
// ripple must be the one the screen shows, the stop band must hold the
// rejection, and every trap must notch where the screen puts its zero.  The
// unrounded ladder of the synthesis, written here at full precision, is
// simulated the same way.

#include "design/design_state.h"
#include "elliptic/elliptic_ladder.h"
#include "elliptic/synthesis.h"
#include "support/saved_design.h"
#include "support/spice_check.h"
#include "support/vt_session.h"

#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <numbers>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double ohms = 50;

struct Design {
    const char* name;
    double fp_mhz, fs_mhz;
    int zeros;
    double rejection_db;
    // A rejection low for its selectivity: a ripple that shows as 0.000 and
    // a negative element, written with its sign.
    bool negative_element = false;
};

void PrintTo(const Design& d, std::ostream* os)
{
    *os << d.name;
}

std::string number(double v)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::vector<vt::KeyStep> elliptic_script(const Design& d)
{
    return vt::elliptic_design_script({d.fp_mhz, d.fs_mhz, d.zeros, d.rejection_db, ohms});
}

// What the screens showed: the pass-band ripple and the zero of each trap.
struct Shown {
    double ripple_db = -1;
    std::map<int, double> zero_mhz;
};

Shown read_screens(const std::vector<std::string>& screens)
{
    Shown out;
    const std::regex ripple(R"(Passband ripple = (\d+\.\d{3}) dB)");
    const std::regex trap(
        R"((-?\d+\.\d{3}) {5}(\d+) +(-?\d+\.\d\d) pF +(-?\d+\.\d\d) nH  (PLC in ser|SLC in par))");
    for (const std::string& screen : screens) {
        std::smatch m;
        if (std::regex_search(screen, m, ripple))
            out.ripple_db = std::stod(m[1]);
        for (auto it = std::sregex_iterator(screen.begin(), screen.end(), trap); it != std::sregex_iterator();
             ++it)
            out.zero_mhz[std::stoi((*it)[2])] = std::stod((*it)[1]);
    }
    return out;
}

// The ladder the synthesis returns, as a netlist with every digit.
std::string full_precision_netlist(const tvx::Ladder& d)
{
    std::string t = "DIM\n  IND NH\n  CAP PF\nCKT\n";
    for (const tvx::LadderElement& e : d.elements) {
        const std::string n1 = std::to_string(e.node1), n2 = std::to_string(e.node2);
        const std::string c = number(e.c * 1e12), l = number(e.l * 1e9);
        if (e.role != tvx::Role::Trap)
            t += "CAP " + n1 + " " + n2 + " C=" + c + "\n";
        else if (e.kind == tvx::ElementKind::ParallelLC)
            t += "PLC " + n1 + " " + n2 + " L=" + l + " C=" + c + "\n";
        else
            t += "SLC " + n1 + " 0 L=" + l + " C=" + c + "\n";
    }
    return t + "DEF2P 1 " + std::to_string(d.last_node) + " FIL\n";
}

// The traps of a circuit read from a netlist: the L and C of each PLC or
// SLC statement, in the order of the file.
struct Trap {
    double l = 0, c = 0;
};
std::vector<Trap> traps_of(const spice::Circuit& c)
{
    std::map<int, Trap> by_line;
    std::map<int, int> kinds;
    for (const spice::Element& e : c.elements) {
        (e.kind == 'L' ? by_line[e.line].l : by_line[e.line].c) = e.value;
        kinds[e.line] += e.kind == 'L' ? 1 : 0;
    }
    std::vector<Trap> out;
    for (const auto& [line, trap] : by_line) {
        if (kinds[line] == 1)
            out.push_back(trap);
    }
    return out;
}

// Trap indices in the order of the ladder: odd ascending, even descending.
std::vector<int> trap_order(int m)
{
    std::vector<int> out;
    for (int i = 1; i <= m; i += 2)
        out.push_back(i);
    for (int r = m - m % 2; r >= 2; r -= 2)
        out.push_back(r);
    return out;
}

struct Bands {
    spice::Response pass, stop;
};

// The pass band from a hundredth of its edge (low-pass) or to a hundred
// times it (high-pass), the stop band over a decade beyond its edge: log
// sweeps, and linear ones near the edges where the ripple and the zeros
// crowd, the edges themselves among the points.
Bands simulate_bands(const spice::Circuit& c, double fp, double fs, bool low_pass)
{
    spice::Terminations t;
    t.rsource = ohms;
    t.rload = ohms;
    Bands b;
    if (low_pass) {
        b.pass = spice::simulate(
            c, t, {spice::log_sweep(fp / 100, 0.9 * fp, 1000), spice::lin_sweep(0.9 * fp, fp, 4001)});
        b.stop = spice::simulate(
            c, t, {spice::lin_sweep(fs, 1.2 * fs, 8001), spice::log_sweep(1.2 * fs, 10 * fs, 1000)});
    } else {
        b.pass = spice::simulate(
            c, t, {spice::lin_sweep(fp, 1.1 * fp, 4001), spice::log_sweep(1.1 * fp, 100 * fp, 1000)});
        b.stop = spice::simulate(
            c, t, {spice::log_sweep(fs / 10, fs / 1.2, 1000), spice::lin_sweep(fs / 1.2, fs, 8001)});
    }
    return b;
}

class EllipticResponse : public ::testing::TestWithParam<Design> {};

TEST_P(EllipticResponse, SimulatedLadderMeetsTheShownFigures)
{
    const Design& d = GetParam();
    const double fp = d.fp_mhz * 1e6, fs = d.fs_mhz * 1e6;
    const bool low_pass = fp < fs;
    const double a = d.rejection_db;

    const vt::SavedDesign saved = vt::save_design(TROVEX_BIN, elliptic_script(d));
    ASSERT_TRUE(saved) << saved.error;
    const Shown shown = read_screens(saved.screens);
    if (!d.negative_element) {
        ASSERT_GE(shown.ripple_db, 0.01) << "a ripple shown as " << shown.ripple_db << " checks nothing";
    }
    ASSERT_EQ(shown.zero_mhz.size(), static_cast<std::size_t>(d.zeros));

    const spice::Circuit written = spice::parse_touchstone(saved.netlist);
    ASSERT_TRUE(written) << written.error << "\n" << saved.netlist;
    const tvx::EllipticDesign design = tvx::elliptic_synthesis(
        tvx::EllipticRequirements{d.fp_mhz * 1000, d.fs_mhz * 1000, d.zeros, a, ohms});
    ASSERT_EQ(design.status, tvx::EllipticStatus::Ok);
    const std::string full_text = full_precision_netlist(tvx::elliptic_ladder(design));
    const spice::Circuit full = spice::parse_touchstone(full_text);
    ASSERT_TRUE(full) << full.error << "\n" << full_text;

    // The saved netlist is the synthesis' ladder, rounded to its 2 decimals.
    ASSERT_EQ(written.elements.size(), full.elements.size());
    for (std::size_t i = 0; i < full.elements.size(); ++i) {
        const spice::Element &w = written.elements[i], &f = full.elements[i];
        const double unit = w.kind == 'L' ? 1e9 : 1e12;
        EXPECT_EQ(w.kind, f.kind) << "element " << i + 1;
        EXPECT_NEAR(w.value * unit, f.value * unit, 0.005 + 1e-9 * std::abs(f.value * unit))
            << "element " << i + 1;
    }

    bool negative = false;
    for (const spice::Element& e : written.elements)
        negative = negative || e.value < 0;
    EXPECT_EQ(negative, d.negative_element);

    const double ripple_tolerance = std::max(0.01, 0.01 * shown.ripple_db);
    for (const auto& [what, circuit, stop_margin] :
         {std::tuple{"unrounded ladder", &full, 0.1}, std::tuple{"saved netlist", &written, 0.5}}) {
        SCOPED_TRACE(what);
        const Bands b = simulate_bands(*circuit, fp, fs, low_pass);
        ASSERT_TRUE(b.pass) << b.pass.error;
        ASSERT_TRUE(b.stop) << b.stop.error;
        const double pass_from = low_pass ? 0 : fp, pass_to = low_pass ? fp : 1e300;
        const double ripple = spice::ripple_db(b.pass, pass_from, pass_to);
        EXPECT_NEAR(ripple, shown.ripple_db, ripple_tolerance) << "pass-band ripple";
        EXPECT_NEAR(spice::peak(b.pass).db, 0, 0.001) << "pass-band maximum";
        const spice::Extremum worst = spice::peak(b.stop);
        EXPECT_LE(worst.db, -(a - stop_margin)) << "stop band at " << worst.hz / 1e6 << " MHz";
        RecordProperty(std::string(what) + " ripple", number(ripple));
        RecordProperty(std::string(what) + " stop band", number(worst.db));
    }

    // Each written trap resonates at the zero shown for it, a deep notch there.
    const std::vector<Trap> traps = traps_of(written);
    const std::vector<int> order = trap_order(d.zeros);
    ASSERT_EQ(traps.size(), order.size());
    std::vector<double> resonances;
    for (std::size_t k = 0; k < traps.size(); ++k) {
        const double f = 1 / (2 * std::numbers::pi * std::sqrt(traps[k].l * traps[k].c));
        EXPECT_NEAR(f / (shown.zero_mhz.at(order[k]) * 1e6), 1, 0.005) << "trap " << order[k];
        resonances.push_back(f);
    }
    spice::Terminations t;
    t.rsource = ohms;
    t.rload = ohms;
    const spice::Response notches = spice::simulate(written, t, {spice::at(resonances)});
    ASSERT_TRUE(notches) << notches.error;
    for (const spice::Point& p : notches.points)
        EXPECT_LT(p.s21_db, -100) << "at the resonance " << p.hz / 1e6 << " MHz";
}

// Rejections chosen for a shown ripple between 0.02 and 0.21 dB: narrow
// (10/11 MHz) and wide (10/30 MHz) transitions, low-pass and high-pass.
const Design designs[] = {
    {"LP 10/11 MHz 1 zero 5 dB", 10, 11, 1, 5},
    {"HP 11/10 MHz 1 zero 5 dB", 11, 10, 1, 5},
    {"LP 10/11 MHz 2 zeros 22 dB", 10, 11, 2, 22},
    {"HP 11/10 MHz 2 zeros 22 dB", 11, 10, 2, 22},
    {"LP 10/11 MHz 3 zeros 42 dB", 10, 11, 3, 42},
    {"HP 11/10 MHz 3 zeros 42 dB", 11, 10, 3, 42},
    {"LP 10/11 MHz 4 zeros 60 dB", 10, 11, 4, 60},
    {"HP 11/10 MHz 4 zeros 60 dB", 11, 10, 4, 60},
    {"LP 10/11 MHz 7 zeros 120 dB", 10, 11, 7, 120},
    {"HP 11/10 MHz 7 zeros 120 dB", 11, 10, 7, 120},
    {"LP 10/11 MHz 15 zeros 265 dB", 10, 11, 15, 265},
    {"HP 11/10 MHz 15 zeros 265 dB", 11, 10, 15, 265},
    {"LP 10/30 MHz 1 zero 38 dB", 10, 30, 1, 38},
    {"HP 30/10 MHz 1 zero 38 dB", 30, 10, 1, 38},
    {"LP 10/30 MHz 2 zeros 80 dB", 10, 30, 2, 80},
    {"HP 30/10 MHz 2 zeros 80 dB", 30, 10, 2, 80},
    {"LP 10/30 MHz 3 zeros 120 dB", 10, 30, 3, 120},
    {"HP 30/10 MHz 3 zeros 120 dB", 30, 10, 3, 120},
    {"LP 10/30 MHz 4 zeros 165 dB", 10, 30, 4, 165},
    {"HP 30/10 MHz 4 zeros 165 dB", 30, 10, 4, 165},
    {"LP 10/30 MHz 7 zeros 285 dB", 10, 30, 7, 285},
    {"HP 30/10 MHz 7 zeros 285 dB", 30, 10, 7, 285},
    {"LP 10/30 MHz 3 zeros 40 dB, negative B2", 10, 30, 3, 40, true},
    {"LP 10/11 MHz 7 zeros 40 dB, negative B2", 10, 11, 7, 40, true},
    {"LP 10/30 MHz 15 zeros 60 dB, negative B2", 10, 30, 15, 60, true},
    {"HP 30/10 MHz 15 zeros 60 dB, negative B2", 30, 10, 15, 60, true},
};

INSTANTIATE_TEST_SUITE_P(Designs, EllipticResponse, ::testing::ValuesIn(designs),
                         [](const ::testing::TestParamInfo<Design>& param) {
                             std::string name;
                             for (const char* p = param.param.name; *p != 0; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Fifteen zeros over 10/30 MHz with a ripple of at least 0.01 dB take about
// 625 dB.  The zero shifting then loses every digit of a double: the
// program refuses the design, and rightly, as the ladder the same steps
// give fails the figures they promise.
TEST(EllipticResponseRefused, FifteenZerosWideTransitionForAVisibleRipple)
{
    const double rejection = 625;
    const tvx::EllipticDesign d =
        tvx::elliptic_synthesis(tvx::EllipticRequirements{10000, 30000, 15, rejection, ohms});
    EXPECT_EQ(d.status, tvx::EllipticStatus::Inaccurate);
    EXPECT_GE(d.ripple, 0.01);
    const spice::Circuit c = spice::parse_touchstone(full_precision_netlist(tvx::elliptic_ladder(d)));
    ASSERT_TRUE(c) << c.error;
    const Bands b = simulate_bands(c, 10e6, 30e6, true);
    ASSERT_TRUE(b.pass) << b.pass.error;
    ASSERT_TRUE(b.stop) << b.stop.error;
    const double ripple = spice::ripple_db(b.pass, 0, 10e6);
    const double stop = spice::peak(b.stop).db;
    RecordProperty("ripple", number(ripple));
    RecordProperty("stop band", number(stop));
    EXPECT_TRUE(std::abs(ripple - d.ripple) > 0.01 || stop > -(rejection - 0.1))
        << "ripple " << ripple << " dB, stop band " << stop << " dB";
}

} // namespace
