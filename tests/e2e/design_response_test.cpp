// ctest-labels: spice pty e2e
// Narrow band-pass and time-domain designs saved by the real trovex, their
// netlists simulated with ngspice: where the pass band lies and how wide it
// is, where the low-pass ladders are 3 dB down, and how flat the Bessel
// delay stays, measured on the simulated response.

#include "support/saved_design.h"
#include "support/spice_check.h"
#include "support/vt_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double half_power_db = 3.0103; // 10 log10(2)

// The error is relative: 10.04 MHz against a wanted 10 MHz gives 0.004. A missing measurement
// counts as infinitely far off, so an EXPECT_LT on it fails instead of dereferencing an empty
// optional. `want` must not be zero.
double off(std::optional<double> got, double want)
{
    return got ? std::abs(*got / want - 1) : INFINITY;
}

// The worked narrow band-pass: Lr 1000 nH, 10 MHz, 1 MHz wide, Butterworth
// 3 poles, 50 ohms; matched to the default 50 ohms or left as designed, Q 0
// (500) at the loss estimate.
std::vector<vt::KeyStep> narrow_band_script(bool matched)
{
    vt::LadderKeys k;
    k.type = 4;
    k.freq_mhz = 10;
    k.poles = 3;
    k.bw_mhz = 1;
    std::vector<vt::KeyStep> s = vt::ladder_requirements_script(k);
    // Each step pairs the screen text to wait for with the keys to send, so the steps must stay in
    // the order in which the program asks.
    s.push_back({"What is the value for the inductors? (in nH)", "1000\r"});
    s.push_back({"Match to a lower rs/rl? (Y/any key)", matched ? "y" : "n"});
    // This question follows only a "y" to matching. After "n" the program goes straight to the
    // unloaded Q, and a step waiting for this text would hold up the script.
    if (matched)
        s.push_back({"or hit any key to match to default.", "x"});
    s.push_back({"What is the unloaded Q?", "0\r"});
    s.push_back({"Press any key to continue..", " "});
    return s;
}

struct NarrowCase {
    const char* name;
    bool matched;
    double ohms; // the terminations
};

// GoogleTest finds this by argument-dependent lookup and prints the case name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const NarrowCase& c, std::ostream* os)
{
    *os << c.name;
}

class NarrowBandResponse : public ::testing::TestWithParam<NarrowCase> {};

TEST_P(NarrowBandResponse, PassBandCentredAndAsWideAsAsked)
{
    const NarrowCase& c = GetParam();
    // The last argument answers the key prompt that a narrow band-pass shows after its save; the
    // low-pass designs below have no such prompt and leave it out.
    const vt::SavedDesign saved =
        vt::save_design(TROVEX_BIN, narrow_band_script(c.matched), {{"press any key to continue...", " "}});
    ASSERT_TRUE(saved) << saved.error;
    spice::Terminations t;
    t.rsource = c.ohms;
    t.rload = c.ohms;
    // 4001 points over 4 MHz lie 1 kHz apart, fine against the tolerances below of 50 kHz on the
    // centre and 100 kHz on the width.
    const spice::Response r = spice::simulate_netlist(saved.netlist, t, {spice::lin_sweep(8e6, 12e6, 4001)});
    ASSERT_TRUE(r) << r.error << "\n" << saved.netlist;
    const spice::Edges e = spice::band_edges(r, half_power_db);
    // Both edges are dereferenced from here on, so a response that lacks either one has to end the
    // test.
    ASSERT_TRUE(e.lower_hz && e.upper_hz) << saved.netlist;
    // A band-pass response is symmetric on a logarithmic frequency scale, hence the geometric
    // mean: edges at 9.5125 and 10.5125 MHz give 10.000 MHz, where the arithmetic mean would give
    // 10.0125.
    const double centre = std::sqrt(*e.lower_hz * *e.upper_hz);
    const double width = *e.upper_hz - *e.lower_hz;
    SCOPED_TRACE(testing::Message() << "edges " << *e.lower_hz / 1e6 << " and " << *e.upper_hz / 1e6
                                    << " MHz, peak " << spice::peak(r).db << " dB at "
                                    << spice::peak(r).hz / 1e6 << " MHz\n"
                                    << saved.netlist);
    EXPECT_LT(off(centre, 10e6), 0.005) << "centre " << centre / 1e6 << " MHz";
    EXPECT_LT(off(width, 1e6), 0.10) << "width " << width / 1e6 << " MHz";
}

// The unmatched filter is terminated in its own impedance: 1000 nH has 62.83 ohms at 10 MHz, times
// 10 MHz / 1 MHz, times the first Butterworth 3-pole coefficient, 1, makes 628.3185.
INSTANTIATE_TEST_SUITE_P(Designs, NarrowBandResponse,
                         ::testing::Values(NarrowCase{"MatchedTo50Ohms", true, 50},
                                           NarrowCase{"UnmatchedBetweenItsOwnImpedance", false, 628.3185}),
                         [](const ::testing::TestParamInfo<NarrowCase>& p) {
                             return std::string(p.param.name);
                         });

// A time-domain low-pass from the task menu: the class `downs` steps below
// the first of the filter-class menu, 10 MHz, 50 ohms.
std::vector<vt::KeyStep> time_domain_lowpass_script(int downs, int poles)
{
    // The arrows and the Enter go out as one string, so `downs` of 2 sends two downs and then
    // Enter, and 0 takes the first class.
    std::string down;
    for (int i = 0; i < downs; ++i)
        down += vt::vt_key_down;
    return {
        {"Filter Design", "\r"},
        {"Butterworth/Chebychev Ladder Filters", down + "\r"},
        {"LowPass     HighPass    BandPass", "\r"},
        {"Cutoff Freq(MHz):", "10\r" + std::to_string(poles) + "\r50\r"},
        {" OK? (y/n)", "y"},
    };
}

struct TimeDomainCase {
    const char* name;
    int downs; // 2 Bessel, 3 linear phase 0.05 degree, 5 Gaussian -6 dB, 6 -12 dB
    int poles;
    bool flat_delay; // the delay at the cut-off within 1 % of its low-frequency value
};

void PrintTo(const TimeDomainCase& c, std::ostream* os)
{
    *os << c.name;
}

class TimeDomainResponse : public ::testing::TestWithParam<TimeDomainCase> {};

TEST_P(TimeDomainResponse, ThreeDecibelsDownAtTheCutOff)
{
    const TimeDomainCase& c = GetParam();
    const double f = 10e6;
    const vt::SavedDesign saved = vt::save_design(TROVEX_BIN, time_domain_lowpass_script(c.downs, c.poles));
    ASSERT_TRUE(saved) << saved.error;
    spice::Terminations t;
    t.rsource = 50;
    t.rload = 50;
    // The cut-off is added as a point of its own because the logarithmic sweep need not land on
    // it, and the delay check reads the value there.
    const spice::Response r =
        spice::simulate_netlist(saved.netlist, t, {spice::log_sweep(f / 100, f * 10, 2000), spice::at({f})});
    ASSERT_TRUE(r) << r.error << "\n" << saved.netlist;
    SCOPED_TRACE(saved.netlist);
    const spice::Edges e = spice::band_edges(r, half_power_db);
    // Only the upper edge matters for a low-pass. If none is found, off() fails the check and the
    // message shows 0 MHz.
    EXPECT_LT(off(e.upper_hz, f), 0.005) << "-3 dB at " << (e.upper_hz ? *e.upper_hz / 1e6 : 0) << " MHz";

    if (c.flat_delay) {
        const std::vector<double> delay = spice::group_delay_s(r);
        // Finds the point nearest the cut-off without assuming where it stands in the response;
        // delay[i] belongs to r.points[i], so the index serves both.
        std::size_t at_f = 0;
        for (std::size_t i = 0; i < r.points.size(); ++i)
            if (std::abs(r.points[i].hz - f) < std::abs(r.points[at_f].hz - f))
                at_f = i;
        // The first point stands for the low-frequency delay, which relies on the response
        // starting at the bottom of the sweep, 0.1 MHz.
        const double low = delay.front();
        EXPECT_NEAR(delay[at_f] / low, 1, 0.01)
            << "delay " << delay[at_f] * 1e9 << " ns at the cut-off, " << low * 1e9 << " ns at "
            << r.points.front().hz / 1e6 << " MHz";
    }
}

// Only the 5-pole Bessel has its delay checked. In theory its delay has dropped about 0.4 % at the
// -3 dB point, inside the 1 % limit, while that of 3 poles has dropped about 6.5 %.
INSTANTIATE_TEST_SUITE_P(Designs, TimeDomainResponse,
                         ::testing::Values(TimeDomainCase{"Bessel3", 2, 3, false},
                                           TimeDomainCase{"Bessel5", 2, 5, true},
                                           TimeDomainCase{"Bessel10", 2, 10, false},
                                           TimeDomainCase{"LinearPhase005Degree5", 3, 5, false},
                                           TimeDomainCase{"GaussianMinus6dB4", 5, 4, false},
                                           TimeDomainCase{"GaussianMinus12dB5", 6, 5, false}),
                         [](const ::testing::TestParamInfo<TimeDomainCase>& p) {
                             return std::string(p.param.name);
                         });

} // namespace
