// The engine: the cascade against the nodal equations on every kind of
// ladder the program writes (lossless and with each Q model), at the value
// and frequency extremes; the instruction sets against the portable path;
// the same points on any number of threads; many value sets at once.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/engine.h"
#include "analysis/netlist_parser.h"
#include "analysis/response.h"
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

// An LC chain of n sections: 50 ohms, cut-off near 64 MHz.
tvx::Network chain(int sections)
{
    std::string s = "CKT\n  CAP 1 0 C=50\n";
    for (int k = 1; k <= sections; ++k) {
        s += "  IND " + std::to_string(k) + " " + std::to_string(k + 1) + " L=250\n";
        s += "  CAP " + std::to_string(k + 1) + " 0 C=" + (k == sections ? "50" : "100") + "\n";
    }
    return network_of(s + "  DEF2P 1 " + std::to_string(sections + 1) + "\n");
}

// Every element's parts given a Q of the model.
tvx::Network lossy(tvx::Network net, tvx::QModel model, double q)
{
    for (tvx::NetElement& e : net.elements) {
        for (tvx::Reactance* r : {&e.l, &e.c}) {
            if (r->present) {
                r->q = q;
                r->q_hz = 10e6;
                r->q_model = model;
            }
        }
    }
    return net;
}

// The values scaled to another impedance and frequency: L by r / f, C by
// 1 / (r f).
tvx::Network scaled(tvx::Network net, double r, double f)
{
    for (tvx::NetElement& e : net.elements) {
        e.l.value *= r / f;
        e.c.value /= r * f;
        e.l.q_hz *= f;
        e.c.q_hz *= f;
    }
    return net;
}

struct Case {
    std::string name;
    tvx::Network net;
    tvx::Terminations t;
    double from_hz;
    double to_hz;
};

std::vector<Case> cases()
{
    const tvx::Network cheb = network_of(ladder_file(tvx::LowPass, 7, 150, 0.1));
    std::vector<Case> out = {
        {"Chebychev low-pass", cheb, {}, 1e6, 1e9},
        {"band-pass", network_of(ladder_file(tvx::BandPass, 7, 50, 0.1, 10)), {}, 1e6, 1e9},
        {"band-reject", network_of(ladder_file(tvx::BandReject, 5, 50, 0.5, 10)), {}, 1e6, 1e9},
        {"high-pass", network_of(fixture("analysis/highpass_ch5_20mhz.ckt")), {}, 1e6, 1e9},
        {"elliptic 15 zeros", network_of(netfiles::elliptic_file(10, 10.5, 15, 80)), {}, 1e6, 100e6},
        {"elliptic high-pass", network_of(fixture("analysis/elliptic_hp_2zeros_15mhz.ckt")), {}, 1e6, 100e6},
        {"narrow band-pass Q 300",
         network_of(fixture("analysis/nbp_bw15_10mhz_matched_q300.ckt")),
         {},
         5e6,
         20e6},
        {"unequal terminations", cheb, {50, 200}, 1e6, 1e9},
        {"63-section chain", chain(63), {}, 1e6, 200e6},
        {"fixed-resistance Q", lossy(cheb, tvx::QModel::FixedResistance, 40), {}, 1e6, 1e9},
        {"constant Q", lossy(cheb, tvx::QModel::ConstantQ, 40), {}, 1e6, 1e9},
        {"Q as sqrt f",
         lossy(network_of(ladder_file(tvx::BandPass, 5, 50, 0.1, 10)), tvx::QModel::SqrtF, 60),
         {},
         1e6,
         1e9},
        {"1 ohm below 1 Hz", scaled(cheb, 1.0 / 50, 1e-9), {1, 1}, 1e-3, 1},
        {"1e9 ohms below 1 Hz", scaled(cheb, 1e9 / 50, 1e-9), {1e9, 1e9}, 1e-3, 1},
    };
    return out;
}

// Two complex values agree to rel of the larger of them and floor.
void expect_close(std::complex<double> a, std::complex<double> b, double rel, double floor,
                  const std::string& what)
{
    EXPECT_LE(std::abs(a - b), rel * std::max({std::abs(a), std::abs(b), floor}))
        << what << " " << a << " " << b;
}

TEST(Engine, LaddersRunAsACascadeThatAgreesWithTheNodalEquations)
{
    for (const Case& c : cases()) {
        tvx::Engine e = tvx::make_engine(c.net, c.t);
        EXPECT_TRUE(e.cascade) << c.name;
        tvx::NodalSolver s(c.net, c.t);
        const std::vector<double> hz = tvx::log_sweep(c.from_hz, c.to_hz, 997);
        const std::vector<tvx::ResponsePoint> mine = tvx::engine_sweep(e, hz, true, true);
        for (std::size_t i = 0; i < hz.size(); ++i) {
            const tvx::ResponsePoint p = s.at(hz[i], true, true);
            const std::string at = c.name + " at " + std::to_string(hz[i]);
            // Where the nodal solve itself still has digits to give.
            if (p.s21_db > -250) {
                expect_close(mine[i].s21, p.s21, 1e-8, 0, at + " S21");
                EXPECT_NEAR(mine[i].delay_s, p.delay_s, 1e-7 * std::fabs(p.delay_s) + 1e-20) << at;
            }
            expect_close(mine[i].s11, p.s11, 1e-8, 1e-4, at + " S11");
            expect_close(mine[i].s22, p.s22, 1e-8, 1e-4, at + " S22");
            expect_close(mine[i].s12, p.s12, 1e-8, 1e-12, at + " S12");
            EXPECT_EQ(mine[i].hz, hz[i]);
            // The lanes' own logarithm and arc tangent against the library's.
            EXPECT_NEAR(mine[i].s21_db, tvx::db_of(mine[i].s21), 1e-11) << at;
            EXPECT_NEAR(mine[i].s11_db, tvx::db_of(mine[i].s11), 1e-11) << at;
            if (mine[i].s21 != std::complex<double>{}) {
                double deg =
                    std::atan2(mine[i].s21.imag(), mine[i].s21.real()) * 180 / 3.14159265358979323846;
                deg = deg <= -180 ? deg + 360 : deg;
                EXPECT_NEAR(std::remainder(mine[i].s21_deg - deg, 360.0), 0, 1e-11) << at;
            }
        }
    }
}

TEST(Engine, ABridgedNetworkTakesTheNodalPath)
{
    tvx::Network net = network_of(ladder_file(tvx::LowPass, 5, 150, 0.1));
    tvx::NetElement bridge = net.elements.front();
    bridge.kind = tvx::ElementKind::Capacitor;
    bridge.node1 = net.port1;
    bridge.node2 = net.port2;
    bridge.c = {1e-12, 0, 0, tvx::QModel::FixedResistance, true};
    net.elements.push_back(bridge);
    tvx::Engine e = tvx::make_engine(net, {});
    EXPECT_FALSE(e.cascade);
    tvx::NodalSolver s(net, {});
    const tvx::ResponsePoint p = tvx::engine_at(e, 123e6);
    EXPECT_EQ(p.s21, s.at(123e6).s21);
}

TEST(Engine, ALongChainDeepInItsStopBandStaysFinite)
{
    // 198 sections, a decade above the cut-off: thousands of dB down, where
    // an unscaled cascade overflows.
    tvx::Engine e = tvx::make_engine(chain(198), {});
    for (const tvx::ResponsePoint& p : tvx::engine_sweep(e, tvx::log_sweep(300e6, 3e9, 101))) {
        EXPECT_EQ(p.s21_db, -400.0) << p.hz;
        EXPECT_TRUE(std::isfinite(p.s21_deg) && std::isfinite(p.delay_s) && std::isfinite(p.s11_db)) << p.hz;
        EXPECT_NEAR(p.s11_db, 0, 1e-9) << p.hz;
    }
}

TEST(Engine, ATrapMetExactlyIsAZero)
{
    // A parallel LC in the line at its resonance: no transmission at all.
    tvx::Network net;
    tvx::NetElement e;
    e.kind = tvx::ElementKind::ParallelLC;
    e.node1 = 1;
    e.node2 = 2;
    e.l = {1e-6, 0, 0, tvx::QModel::FixedResistance, true};
    e.c = {1e-6, 0, 0, tvx::QModel::FixedResistance, true};
    net.elements.push_back(e);
    net.port1 = 1;
    net.port2 = 2;
    tvx::Engine en = tvx::make_engine(net, {});
    ASSERT_TRUE(en.cascade);
    // w = 1e6: w c = 1 and 1 / (w l) = 1 exactly.
    const tvx::ResponsePoint p = tvx::engine_at(en, 1e6 / (2 * 3.14159265358979323846));
    EXPECT_EQ(p.s21_db, -400.0);
}

TEST(Engine, EveryInstructionSetGivesThePortableNumbers)
{
    for (const Case& c : cases()) {
        tvx::Engine base = tvx::make_engine(c.net, c.t, {1, tvx::KernelPath::Portable});
        const std::vector<double> hz = tvx::log_sweep(c.from_hz, c.to_hz, 1001);
        const std::vector<tvx::ResponsePoint> want = tvx::engine_sweep(base, hz, true, true);
        for (tvx::KernelPath path : tvx::available_paths()) {
            tvx::Engine e = tvx::make_engine(c.net, c.t, {1, path});
            ASSERT_EQ(e.path, path);
            const std::vector<tvx::ResponsePoint> got = tvx::engine_sweep(e, hz, true, true);
            for (std::size_t i = 0; i < hz.size(); ++i) {
                const std::string at = c.name + " " + tvx::path_name(path) + " at " + std::to_string(hz[i]);
                expect_close(got[i].s21, want[i].s21, 1e-12, 0, at);
                expect_close(got[i].s11, want[i].s11, 1e-12, 1e-300, at);
                expect_close(got[i].s22, want[i].s22, 1e-12, 1e-300, at);
                EXPECT_LE(std::fabs(got[i].delay_s - want[i].delay_s), 1e-12 * std::fabs(want[i].delay_s))
                    << at;
            }
        }
    }
}

bool same_bytes(const tvx::ResponsePoint& a, const tvx::ResponsePoint& b)
{
    return std::memcmp(&a.s21, &b.s21, sizeof a.s21) == 0 && std::memcmp(&a.s11, &b.s11, sizeof a.s11) == 0 &&
           std::memcmp(&a.s22, &b.s22, sizeof a.s22) == 0 &&
           std::memcmp(&a.delay_s, &b.delay_s, sizeof(double)) == 0;
}

TEST(Engine, ThePointsAreTheSameOnAnyNumberOfThreads)
{
    const tvx::Network nets[] = {chain(31), lossy(chain(15), tvx::QModel::SqrtF, 80)};
    for (const tvx::Network& net : nets) {
        const std::vector<double> hz = tvx::log_sweep(1e6, 300e6, 100003);
        tvx::Engine one = tvx::make_engine(net, {}, {1});
        const std::vector<tvx::ResponsePoint> want = tvx::engine_sweep(one, hz, true, true);
        for (int threads : {2, 3, 8}) {
            tvx::Engine e = tvx::make_engine(net, {}, {threads});
            const std::vector<tvx::ResponsePoint> got = tvx::engine_sweep(e, hz, true, true);
            std::size_t differ = 0;
            for (std::size_t i = 0; i < hz.size(); ++i)
                differ += same_bytes(got[i], want[i]) ? 0 : 1;
            EXPECT_EQ(differ, 0u) << threads << " threads";
        }
        // A point alone is the point in a sweep.
        const tvx::ResponsePoint alone = tvx::engine_at(one, hz[777], true);
        EXPECT_EQ(alone.s21, want[777].s21);
        EXPECT_EQ(alone.delay_s, want[777].delay_s);
    }
}

// The plots' sweep of the dB alone gives the full sweep's dB bit for bit:
// on every path, on the nodal path, where a lane is finished alone (the
// long chain deep in its stop band, the trap met exactly) and on threads.
TEST(Engine, TheDbAloneAreTheFullSweepsDb)
{
    std::vector<Case> all = cases();
    tvx::Network bridged = network_of(ladder_file(tvx::LowPass, 5, 150, 0.1));
    tvx::NetElement bridge = bridged.elements.front();
    bridge.kind = tvx::ElementKind::Capacitor;
    bridge.node1 = bridged.port1;
    bridge.node2 = bridged.port2;
    bridge.c = {1e-12, 0, 0, tvx::QModel::FixedResistance, true};
    bridged.elements.push_back(bridge);
    all.push_back({"bridged", bridged, {}, 1e6, 1e9});
    all.push_back({"198-section chain", chain(198), {}, 1e6, 3e9});
    for (const Case& c : all) {
        const std::vector<double> hz = tvx::log_sweep(c.from_hz, c.to_hz, 20011);
        for (tvx::KernelPath path : tvx::available_paths()) {
            for (int threads : {1, 3}) {
                tvx::Engine e = tvx::make_engine(c.net, c.t, {threads, path});
                const std::vector<tvx::ResponsePoint> want = tvx::engine_sweep(e, hz, false);
                std::vector<double> s21(hz.size());
                std::vector<double> s11(hz.size());
                tvx::engine_sweep_db(e, hz.data(), hz.size(), s21.data(), s11.data());
                std::size_t differ = 0;
                for (std::size_t i = 0; i < hz.size(); ++i)
                    differ += std::memcmp(&s21[i], &want[i].s21_db, sizeof(double)) == 0 &&
                                      std::memcmp(&s11[i], &want[i].s11_db, sizeof(double)) == 0
                                  ? 0
                                  : 1;
                EXPECT_EQ(differ, 0u)
                    << c.name << " " << tvx::path_name(path) << " " << threads << " threads";
            }
        }
    }
}

TEST(Engine, ManyValueSetsGiveWhatEachNetworkGivesAlone)
{
    const tvx::Network net =
        lossy(network_of(ladder_file(tvx::BandPass, 5, 50, 0.1, 10)), tvx::QModel::ConstantQ, 100);
    std::vector<tvx::ElementValues> sets;
    for (int k = 0; k < 40; ++k) {
        tvx::ElementValues v = tvx::values_of(net);
        for (std::size_t i = 0; i < v.l.size(); ++i) {
            v.l[i] *= 1 + 0.01 * std::sin(k + 3.0 * static_cast<double>(i));
            v.c[i] *= 1 + 0.01 * std::cos(2.0 * k + static_cast<double>(i));
        }
        sets.push_back(v);
    }
    const std::vector<double> hz = tvx::log_sweep(20e6, 120e6, 301);
    tvx::ManyOptions o;
    o.with_delay = true;
    const auto one = tvx::analyse_many(net, {}, sets, hz, o);
    o.threads = 4;
    const auto four = tvx::analyse_many(net, {}, sets, hz, o);
    ASSERT_EQ(one.size(), sets.size());
    for (std::size_t k = 0; k < sets.size(); ++k) {
        tvx::Network alone = net;
        for (std::size_t i = 0; i < alone.elements.size(); ++i) {
            alone.elements[i].l.value = sets[k].l[i];
            alone.elements[i].c.value = sets[k].c[i];
        }
        const std::vector<tvx::ResponsePoint> want = tvx::analyse(alone, {}, hz);
        for (std::size_t i = 0; i < hz.size(); ++i) {
            EXPECT_EQ(one[k][i].s21, want[i].s21) << k << " " << i;
            EXPECT_EQ(one[k][i].delay_s, want[i].delay_s) << k << " " << i;
            EXPECT_TRUE(same_bytes(four[k][i], one[k][i])) << k << " " << i;
        }
    }
}

} // namespace
