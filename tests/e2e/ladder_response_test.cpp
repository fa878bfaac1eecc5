// ctest-labels: spice pty e2e
// Butterworth and Chebychev ladders designed and saved by the real trovex,
// their netlists simulated with ngspice: the band edges, the ripple, the
// centre and the promised attenuation are measured on the response and
// compared with textbook filter theory.

#include "support/saved_design.h"
#include "support/spice_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

namespace {

enum Type { lp = 0, hp = 1, bp = 2, br = 3 };

struct Design {
    const char* name;
    vt::LadderKeys keys;
};

void PrintTo(const Design& d, std::ostream* os)
{
    *os << d.name;
}

constexpr double half_power_db = 3.0103; // 10 log10(2)

int poles_of(const vt::LadderKeys& k)
{
    if (k.poles != 0)
        return k.poles;
    return k.found_poles + (k.found_poles % 2 == 0 && k.increase_order ? 1 : 0);
}

double epsilon(double ripple_db)
{
    return std::sqrt(std::pow(10, ripple_db / 10) - 1);
}

// Half-power frequency over ripple-edge frequency of an n-pole Chebychev
// response: where eps |T_n(x)| = 1.
double half_power_over_ripple_edge(double ripple_db, int n)
{
    return std::cosh(std::acosh(1 / epsilon(ripple_db)) / n);
}

// A design for 3 dB edges puts its ripple edge at 1/cosh(v) of the entered
// frequency, v = arcsinh(1/eps)/n; its half-power point then lies at this
// multiple of the entered frequency (of the entered width for band-pass).
double half_power_over_entered(double ripple_db, int n)
{
    const double v = std::asinh(1 / epsilon(ripple_db)) / n;
    return half_power_over_ripple_edge(ripple_db, n) / std::cosh(v);
}

// The load an even-order Chebychev ladder is designed for, over the source:
// its mismatch at the pass band's ripple minima gives the ripple.
double even_chebychev_load_ratio(double ripple_db)
{
    const double beta = std::log(1 / std::tanh(ripple_db * std::log(10.0) / 40));
    return std::pow(std::tanh(beta / 4), 2);
}

double load_of(const vt::LadderKeys& k)
{
    const int n = poles_of(k);
    if (n % 2 != 0)
        return k.zload;
    return k.ripple_db > 0 ? even_chebychev_load_ratio(k.ripple_db) * k.zsrc : k.zsrc;
}

// Relative difference of a measured frequency from the wanted one.
double off(std::optional<double> got, double want)
{
    return got ? std::abs(*got / want - 1) : INFINITY;
}

std::string mhz(std::optional<double> hz)
{
    if (!hz)
        return "none";
    std::ostringstream o;
    o.precision(7);
    o << *hz / 1e6 << " MHz";
    return o.str();
}

class LadderResponse : public ::testing::TestWithParam<Design> {};

TEST_P(LadderResponse, SimulatedNetlistMeetsTheRequirements)
{
    const Design& d = GetParam();
    const vt::LadderKeys& k = d.keys;
    const int n = poles_of(k);
    const double f = k.freq_mhz * 1e6;
    const bool chebychev = k.ripple_db > 0;

    const vt::SavedDesign saved = vt::save_design(TROVEX_BIN, vt::ladder_design_script(k));
    ASSERT_TRUE(saved) << d.name << ": " << saved.error;
    const spice::Circuit c = spice::parse_touchstone(saved.netlist);
    ASSERT_TRUE(c) << d.name << ": " << c.error << "\n" << saved.netlist;

    // One element per pole, a resonator's two for a band-pass or band-reject.
    EXPECT_EQ(c.elements.size(), static_cast<std::size_t>(k.type == bp || k.type == br ? 2 * n : n))
        << d.name;

    // Chebychev low-pass and high-pass ladders and even-order Chebychev
    // band ladders name the load they need in a "Load r" comment, and are
    // terminated there; the others end in the load that was entered.
    const bool names_load = chebychev && (k.type == lp || k.type == hp || n % 2 == 0);
    EXPECT_EQ(c.load_r.has_value(), names_load) << d.name << ": the \"Load r\" comment";
    if (c.load_r) {
        EXPECT_NEAR(*c.load_r, load_of(k), 0.006) << d.name << ": the \"Load r\" comment";
    }
    spice::Terminations t;
    t.rsource = k.zsrc;
    if (!c.load_r)
        t.rload = load_of(k);

    // Far enough into the pass band that its end is as good as DC or
    // infinity: the highest point and an even order's ripple there count.
    const double below = k.type == lp ? 1000 : k.type == hp ? 30 : 100;
    const double above = k.type == hp ? 1000 : k.type == lp ? 30 : 100;
    const spice::Response r = spice::simulate(c, t, {spice::log_sweep(f / below, f * above, 2000)});
    ASSERT_TRUE(r) << d.name << ": " << r.error;

    const spice::Extremum top = spice::peak(r);
    const spice::Edges half = spice::band_edges(r, half_power_db);
    std::ostringstream seen;
    seen << d.name << " (" << n << " poles, load " << r.rload << " ohms): peak " << top.db << " dB at "
         << mhz(top.hz) << ", -3.01 dB edges " << mhz(half.lower_hz) << " / " << mhz(half.upper_hz);
    SCOPED_TRACE(seen.str() + "\n" + saved.netlist);

    if (!chebychev) {
        if (k.type == lp || k.type == hp) {
            EXPECT_NEAR(spice::db_at(r, f) - top.db, -half_power_db, 0.05) << "the loss at the cut-off";
        }
        if (k.type == bp) {
            ASSERT_TRUE(half.lower_hz && half.upper_hz);
            EXPECT_LT(off(std::sqrt(*half.lower_hz * *half.upper_hz), f), 0.005) << "centre";
            EXPECT_LT(off(*half.upper_hz - *half.lower_hz, k.bw_mhz * 1e6), 0.01) << "bandwidth";
        }
    } else {
        const spice::Edges edge = spice::band_edges(r, k.ripple_db);
        // The half-power point and the ripple edge where the design puts them.
        const double ratio = k.ripple_edge ? 1 : half_power_over_entered(k.ripple_db, n);
        const spice::Edges& measured = k.ripple_edge ? edge : half;
        if (k.type == lp) {
            EXPECT_LT(off(measured.upper_hz, f * ratio), 0.0005) << "edge " << mhz(measured.upper_hz);
        }
        if (k.type == hp) {
            EXPECT_LT(off(measured.lower_hz, f / ratio), 0.0005) << "edge " << mhz(measured.lower_hz);
        }
        if (k.type == bp) {
            ASSERT_TRUE(measured.lower_hz && measured.upper_hz);
            EXPECT_LT(off(std::sqrt(*measured.lower_hz * *measured.upper_hz), f), 0.005) << "centre";
            EXPECT_LT(off(*measured.upper_hz - *measured.lower_hz, k.bw_mhz * 1e6 * ratio), 0.01)
                << "bandwidth " << mhz(*measured.upper_hz - *measured.lower_hz);
        }

        // The ripple between the ripple edges, a little inside them so that
        // the edges' own fall does not count (one pole has no ripple).
        if (n >= 2) {
            const double in = 1.002;
            if (k.type == br) {
                const spice::Edges stop = spice::stop_edges(r, k.ripple_db);
                ASSERT_TRUE(stop.lower_hz && stop.upper_hz);
                EXPECT_NEAR(spice::ripple_db(r, 0, *stop.lower_hz / in), k.ripple_db, 0.01)
                    << "lower pass band";
                EXPECT_NEAR(spice::ripple_db(r, *stop.upper_hz * in, 1e300), k.ripple_db, 0.01)
                    << "upper pass band";
            } else {
                const double from = edge.lower_hz ? *edge.lower_hz * in : 0;
                const double to = edge.upper_hz ? *edge.upper_hz / in : 1e300;
                EXPECT_NEAR(spice::ripple_db(r, from, to), k.ripple_db, 0.01)
                    << "ripple between " << mhz(edge.lower_hz) << " and " << mhz(edge.upper_hz);
            }
        }
    }
    if (k.type == br) {
        const spice::Extremum notch = spice::deepest(r);
        EXPECT_LT(off(notch.hz, f), 0.005) << "deepest point " << notch.db << " dB at " << mhz(notch.hz);
    }
    if (k.poles == 0) {
        // The order calculation's promise: at least the asked attenuation at
        // the rejection frequency.
        const double fr = k.rejection_mhz * 1e6;
        EXPECT_GE(top.db - spice::db_at(r, fr), k.attenuation_db) << "attenuation at " << mhz(fr);
    }
}

vt::LadderKeys ladder(Type type, int poles, double ripple_db, bool ripple_edge)
{
    vt::LadderKeys k;
    k.type = type;
    k.freq_mhz = 10;
    k.poles = poles;
    k.ripple_db = ripple_db;
    k.ripple_edge = ripple_edge;
    k.bw_mhz = 4;
    return k;
}

vt::LadderKeys with_load(vt::LadderKeys k, double zload)
{
    k.zload = zload;
    return k;
}

// Low-pass, 10 MHz, 0.1 dB with 3 dB edges, 40 dB at 20 MHz: 5 poles
// (41.1 dB by the calculation).
vt::LadderKeys from_order_calculation()
{
    vt::LadderKeys k = ladder(lp, 0, 0.1, false);
    k.rejection_mhz = 20;
    k.attenuation_db = 40;
    k.found_poles = 5;
    return k;
}

constexpr bool ripple_edge = true;
constexpr bool edge_3db = false;

INSTANTIATE_TEST_SUITE_P(
    Designs, LadderResponse,
    ::testing::Values(Design{"ButterworthLowPass1", ladder(lp, 1, 0, edge_3db)},
                      Design{"ButterworthLowPass5Into100", with_load(ladder(lp, 5, 0, edge_3db), 100)},
                      Design{"ButterworthHighPass2", ladder(hp, 2, 0, edge_3db)},
                      Design{"ButterworthHighPass15", ladder(hp, 15, 0, edge_3db)},
                      Design{"ButterworthBandPass5", ladder(bp, 5, 0, edge_3db)},
                      Design{"ButterworthBandReject2", ladder(br, 2, 0, edge_3db)},
                      Design{"Chebychev001LowPass5RippleEdge", ladder(lp, 5, 0.01, ripple_edge)},
                      Design{"Chebychev01LowPass15RippleEdge", ladder(lp, 15, 0.1, ripple_edge)},
                      Design{"Chebychev1LowPass2", ladder(lp, 2, 1, edge_3db)},
                      Design{"Chebychev001HighPass2RippleEdge", ladder(hp, 2, 0.01, ripple_edge)},
                      Design{"Chebychev01HighPass5", ladder(hp, 5, 0.1, edge_3db)},
                      Design{"Chebychev1HighPass1", ladder(hp, 1, 1, edge_3db)},
                      // Half-power point at 10.217 MHz for the 10 entered.
                      Design{"Chebychev05HighPass2", ladder(hp, 2, 0.5, edge_3db)},
                      Design{"Chebychev01BandPass2RippleEdge", ladder(bp, 2, 0.1, ripple_edge)},
                      Design{"Chebychev1BandPass4", ladder(bp, 4, 1, edge_3db)},
                      Design{"Chebychev001BandPass15RippleEdge", ladder(bp, 15, 0.01, ripple_edge)},
                      Design{"Chebychev1BandReject5RippleEdge", ladder(br, 5, 1, ripple_edge)},
                      Design{"Chebychev01BandReject2", ladder(br, 2, 0.1, edge_3db)},
                      Design{"Chebychev001BandReject15", ladder(br, 15, 0.01, edge_3db)},
                      Design{"OrderCalculationLowPass", from_order_calculation()}),
    [](const ::testing::TestParamInfo<Design>& p) { return std::string(p.param.name); });

} // namespace
