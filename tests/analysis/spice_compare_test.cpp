// ctest-labels: spice
// The analysis against ngspice on the same netlists: the ladders the
// program's netlist writer produces, narrow band-pass, elliptic and
// time-domain files, and the ARD files of the converters.  |S21| and |S11|
// agree within 0.01 dB and the phase of S21 within 0.1 degree wherever
// |S21| is above -80 dB; below it both are.  |S11| is compared where it is
// above -100 dB.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "analysis/eseries.h"
#include "analysis/netlist_parser.h"
#include "analysis/response.h"
#include "analysis/spice_deck.h"
#include "analysis/summary.h"
#include "check/check_run.h"
#include "convert/conversion.h"
#include "report/netlist_text.h"
#include "shell/command_args.h"
#include "support/netlist_files.h"
#include "support/ngspice_run.h"

namespace {

using netfiles::fixture;
using netfiles::ladder_file;

std::vector<std::string> lines_of(const std::string& bytes)
{
    std::vector<std::string> out;
    std::string line;
    for (char ch : bytes) {
        if (ch == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            out.push_back(line);
            line.clear();
        } else {
            line += ch;
        }
    }
    if (!line.empty())
        out.push_back(line);
    return out;
}

// What the converters write from a netlist, as the file they save (CR LF).
std::string ard_of(const std::string& bytes)
{
    return tvx::join_crlf(tvx::ts2ard_lines(lines_of(bytes)).lines);
}

std::string dual_of(const std::string& bytes, tvx::DualKind kind)
{
    return tvx::join_crlf(tvx::dual_lines(lines_of(bytes), kind, 50).lines);
}

struct Case {
    std::string name;
    std::string bytes;
};

std::vector<Case> cases()
{
    using namespace tvx;
    return {
        {"Butterworth LP 3", ladder_file(LowPass, 3, 10, 0)},
        {"Butterworth HP 5, 75 ohm load", ladder_file(HighPass, 5, 14, 0, 2, 75)},
        {"Chebychev LP 5 0.5 dB", ladder_file(LowPass, 5, 10, 0.5)},
        {"Chebychev LP 4 0.1 dB (stated load)", ladder_file(LowPass, 4, 7, 0.1)},
        {"Chebychev HP 6 1 dB", ladder_file(HighPass, 6, 50, 1.0)},
        {"Butterworth BP 4", ladder_file(BandPass, 4, 14.2, 0, 1.5)},
        {"Chebychev BP 5 0.25 dB", ladder_file(BandPass, 5, 21, 0.25, 3)},
        {"Chebychev BP 4 0.5 dB (stated load)", ladder_file(BandPass, 4, 10, 0.5, 2)},
        {"Butterworth BR 3", ladder_file(BandReject, 3, 10, 0, 3)},
        {"Chebychev BR 5 0.1 dB", ladder_file(BandReject, 5, 30, 0.1, 10)},
        {"Butterworth LP 15 poles", ladder_file(LowPass, 15, 10, 0)},
        {"Chebychev HP 15 poles", ladder_file(HighPass, 15, 100, 0.1)},
        {"Chebychev BP 15 poles", ladder_file(BandPass, 15, 50, 0.1, 10)},
        {"Butterworth BR 15 poles", ladder_file(BandReject, 15, 10, 0, 4)},
        {"narrow band-pass, not matched", fixture("analysis/nbp_bw3_10mhz_unmatched.ckt")},
        {"narrow band-pass, matched, PLCQ", fixture("analysis/nbp_bw3_10mhz_matched_q200.ckt")},
        {"narrow band-pass, 15 resonators, PLCQ, LF", fixture("analysis/nbp_bw15_10mhz_matched_q300.ckt")},
        {"elliptic LP, 2 zeros", fixture("analysis/elliptic_lp_2zeros_10mhz.ckt")},
        {"elliptic HP, 2 zeros", fixture("analysis/elliptic_hp_2zeros_15mhz.ckt")},
        {"elliptic LP, 15 zeros (hand-made)", fixture("analysis/elliptic_lp_15zeros_10mhz.ckt")},
        {"elliptic LP, 1 zero, as saved", netfiles::elliptic_file(10, 20, 1, 30)},
        {"elliptic HP, 2 zeros, as saved", netfiles::elliptic_file(15, 10, 2, 40)},
        {"elliptic LP, 7 zeros, as saved", netfiles::elliptic_file(10, 11, 7, 60)},
        {"elliptic LP, 15 zeros, as saved", netfiles::elliptic_file(10, 10.5, 15, 80)},
        {"elliptic HP, 15 zeros, as saved", netfiles::elliptic_file(30, 27, 15, 80)},
        {"lpdual of an elliptic LP, 15 zeros",
         dual_of(netfiles::elliptic_file(10, 10.5, 15, 80), tvx::DualKind::LowPass)},
        {"ts2ard of an elliptic HP, 15 zeros", ard_of(netfiles::elliptic_file(30, 27, 15, 80))},
        {"time-domain LP 5", fixture("analysis/bessel5_lp_10mhz.ckt")},
        {"ARD of a low-pass (hand-made)", fixture("analysis/lowpass_bw3_10mhz_ard.ckt")},
        {"ts2ard of a Chebychev BP", ard_of(ladder_file(BandPass, 5, 21, 0.25, 3))},
        {"ts2ard of a Butterworth BR", ard_of(ladder_file(BandReject, 3, 10, 0, 3))},
        {"ts2ard of a matched narrow band-pass", ard_of(fixture("analysis/nbp_bw3_10mhz_matched_q200.ckt"))},
        {"ts2ard of an elliptic LP, 15 zeros", ard_of(fixture("analysis/elliptic_lp_15zeros_10mhz.ckt"))},
        {"lpdual of a Chebychev LP 5", dual_of(ladder_file(LowPass, 5, 10, 0.5), tvx::DualKind::LowPass)},
        {"lpdual of a Butterworth LP 15", dual_of(ladder_file(LowPass, 15, 10, 0), tvx::DualKind::LowPass)},
        {"hpdual of a Chebychev HP 6", dual_of(ladder_file(HighPass, 6, 50, 1.0), tvx::DualKind::HighPass)},
        {"lpdual of an elliptic LP",
         dual_of(fixture("analysis/elliptic_lp_2zeros_10mhz.ckt"), tvx::DualKind::LowPass)},
        {"hpdual of an elliptic HP",
         dual_of(fixture("analysis/elliptic_hp_2zeros_15mhz.ckt"), tvx::DualKind::HighPass)},
        {"ARD of a matched narrow band-pass", fixture("analysis/nbp_bw3_10mhz_matched_q200_ard.ckt")},
        {"ARD of an elliptic HP", fixture("analysis/elliptic_hp_2zeros_15mhz_ard.ckt")},
        {"low-pass dual", fixture("analysis/lowpass_bw3_10mhz_lpdual50.ckt")},
        {"high-pass dual", fixture("analysis/highpass_ch5_20mhz_hpdual50.ckt")},
        // No ladder: bridges across sections and a node joined to four
        // others, numbered out of order, so the band of its matrix is wide.
        {"bridged mesh (hand-made)", "! Type: BPF  Fo: 10\nCKT\n  IND 1 5 L=800\n  CAP 5 0 C=300\n  CAP 1 9 "
                                     "C=20\n  SLC 5 9 L=2000 C=150\n"
                                     "  PLC 9 0 L=400 C=600\n  CAP 9 2 C=40\n  IND 5 2 L=3000\n  CAP 2 0 "
                                     "C=200\n  PLCQ 1 2 L=5000 Q=80 F=10 "
                                     "C=5\n  DEF2P 1 2\n"},
    };
}

double phase_gap(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180)
        d -= 360;
    if (d < -180)
        d += 360;
    return std::fabs(d);
}

TEST(SpiceCompare, EveryKindOfNetlistAgreesWithNgspice)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        tvx::CommandArgs args;
        args.command = tvx::Command::Check;
        args.file = c.name;
        tvx::CheckSetup setup;
        tvx::CommandOutput msg;
        ASSERT_TRUE(tvx::setup_check(args, c.bytes, "check", setup, msg)) << msg.err;
        // The default range, and the pass band alone (a narrow one takes
        // few points of the default range).
        const tvx::Summary sum = tvx::summarise(setup.net, setup.t, setup.range.from_hz, setup.range.to_hz);
        ASSERT_FALSE(sum.bands_hz.empty());
        const double lo = sum.bands_hz.front().first;
        const double hi = sum.bands_hz.back().second;
        int compared = 0;
        double worst_db = 0;
        double worst_deg = 0;
        for (const auto& [from, to] :
             {std::pair{setup.range.from_hz, setup.range.to_hz}, std::pair{lo * 0.98, hi * 1.02}}) {
            const std::vector<std::string> deck =
                tvx::spice_deck(setup.net, setup.t, from, to, 301, {c.name});
            std::vector<spicerun::Row> rows;
            std::string why;
            ASSERT_TRUE(spicerun::run_deck(deck, rows, why)) << why;
            ASSERT_GE(rows.size(), 300u);
            std::vector<double> hz;
            for (const spicerun::Row& r : rows)
                hz.push_back(r.hz);
            const std::vector<tvx::ResponsePoint> mine = tvx::analyse(setup.net, setup.t, hz);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const spicerun::Row& r = rows[i];
                const tvx::ResponsePoint& p = mine[i];
                if (r.s21_db > -80 || p.s21_db > -80) {
                    ++compared;
                    worst_db = std::max(worst_db, std::fabs(p.s21_db - r.s21_db));
                    if (p.s11_db > -100 || r.s11_db > -100)
                        worst_db = std::max(worst_db, std::fabs(p.s11_db - r.s11_db));
                    worst_deg = std::max(worst_deg, phase_gap(p.s21_deg, r.s21_deg));
                    EXPECT_NEAR(p.s21_db, r.s21_db, 0.01) << "S21 at " << r.hz << " Hz";
                    // Below -100 dB |S11| is rounding noise in either simulator.
                    if (p.s11_db > -100 || r.s11_db > -100) {
                        EXPECT_NEAR(p.s11_db, r.s11_db, 0.01) << "S11 at " << r.hz << " Hz";
                    }
                    EXPECT_LE(phase_gap(p.s21_deg, r.s21_deg), 0.1) << "phase at " << r.hz << " Hz";
                }
            }
        }
        EXPECT_GT(compared, 300);
        std::printf("%-45s %4d points, largest gap %.2g dB, %.2g degrees\n", c.name.c_str(), compared,
                    worst_db, worst_deg);
    }
}

// The pass band as a builder states it: a 7-pole 0.1 dB Chebychev
// low-pass to its 150 MHz ripple edge, rounded to E12 (27p 82n 47p 82n 47p
// 82n 27p), has its worst return loss and its largest loss between 0 and
// 150 MHz where ngspice finds them on a fine linear sweep; so has the exact
// design, whose worst points lie inside the band.
TEST(SpiceCompare, PassBandFiguresOfARoundedLowPass)
{
    const std::string bytes = ladder_file(tvx::LowPass, 7, 150, 0.1);
    const tvx::NetlistRead r = tvx::read_netlist(bytes);
    ASSERT_TRUE(r.ok) << r.message;
    std::vector<tvx::ValueChange> changes;
    const tvx::Network rounded = tvx::rounded_network(r.net, tvx::ESeries::E12, changes);
    std::vector<double> values;
    for (const tvx::NetElement& e : rounded.elements)
        values.push_back(e.kind == tvx::ElementKind::Capacitor ? e.c.value * 1e12 : e.l.value * 1e9);
    EXPECT_EQ(values, (std::vector<double>{27, 82, 47, 82, 47, 82, 27}));

    tvx::CommandArgs args = tvx::parse_command_args({"check", "--values", "E12", "lp.ckt"});
    const tvx::CommandOutput out = tvx::run_check(args, bytes, {});
    ASSERT_EQ(out.status, 0) << out.err;
    EXPECT_NE(out.out.find("Pass band          0 to 150.00 MHz           0 to 150.00 MHz\n"),
              std::string::npos)
        << out.out;
    EXPECT_NE(out.out.find("  return loss      16.427 dB at 135.15 MHz   6.509 dB at 150.00 MHz\n"),
              std::string::npos);
    EXPECT_NE(out.out.find("  SWR              1.36                      2.79\n"), std::string::npos);
    EXPECT_NE(out.out.find("  largest loss     0.100 dB at 135.15 MHz    1.098 dB at 150.00 MHz\n"),
              std::string::npos);

    const tvx::Terminations t;
    for (const tvx::Network* net : {&r.net, &rounded}) {
        std::vector<std::string> deck = tvx::spice_deck(*net, t, 1e6, 150e6, 301, {"pass band"});
        for (std::string& line : deck) {
            if (line.rfind(".ac ", 0) == 0)
                line = ".ac lin 30001 1e3 150e6";
        }
        std::vector<spicerun::Row> rows;
        std::string why;
        ASSERT_TRUE(spicerun::run_deck(deck, rows, why)) << why;
        double worst_s11 = -1e9;
        double worst_s21 = 1e9;
        for (const spicerun::Row& row : rows) {
            worst_s11 = std::max(worst_s11, row.s11_db);
            worst_s21 = std::min(worst_s21, row.s21_db);
        }
        const tvx::BandFigures f = tvx::band_figures(*net, t, 0, 150e6);
        // The fine sweep steps 5 kHz: it can only fall short of the exact
        // extremum, by little.
        EXPECT_NEAR(f.worst_return_loss_db, -worst_s11, 0.002);
        EXPECT_LE(f.worst_return_loss_db, -worst_s11 + 1e-4);
        EXPECT_NEAR(f.largest_loss_db, -worst_s21, 0.002);
        EXPECT_GE(f.largest_loss_db, -worst_s21 - 1e-4);
        const double gamma = std::pow(10.0, worst_s11 / 20);
        EXPECT_NEAR(f.swr, (1 + gamma) / (1 - gamma), 0.002);
    }
}

} // namespace
