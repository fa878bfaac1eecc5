// ctest-labels: spice pty e2e
// The analysis of "trovex check" against the independent simulator check
// (its own netlist reader, its own deck, ngspice) on netlists the program
// saved through its screens, and on the Touchstone files of the other
// writers' formats.  |S21| and |S11| within 0.01 dB, the phase within 0.1
// degree wherever |S21| is above -80 dB; below it both are.  |S11| is
// compared where it is above -100 dB.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/response.h"
#include "check/check_run.h"
#include "shell/command_args.h"
#include "support/netlist_files.h"
#include "support/saved_design.h"
#include "support/spice_check.h"

namespace {

using netfiles::fixture;

double phase_gap(double a, double b)
{
    const double d = std::fabs(std::remainder(a - b, 360.0));
    return d;
}

// Compares over the default range and over the pass band alone, between
// the given terminations (0: what the file states, else 50 ohms).
void compare(const std::string& name, const std::string& bytes, double source = 0, double load = 0)
{
    SCOPED_TRACE(name);
    tvx::CommandArgs args;
    args.command = tvx::Command::Check;
    args.file = name;
    if (source > 0)
        args.source = source;
    if (load > 0)
        args.load = load;
    tvx::CheckSetup setup;
    tvx::CommandOutput msg;
    ASSERT_TRUE(tvx::setup_check(args, bytes, "check", setup, msg)) << msg.err;
    const tvx::Summary sum = tvx::summarise(setup.net, setup.t, setup.range.from_hz, setup.range.to_hz);
    ASSERT_FALSE(sum.bands_hz.empty());
    const double lo = sum.bands_hz.front().first * 0.98;
    const double hi = sum.bands_hz.back().second * 1.02;
    const std::vector<spice::Sweep> sweeps = {spice::log_sweep(setup.range.from_hz, setup.range.to_hz, 100),
                                              spice::lin_sweep(lo, hi, 200)};
    spice::Terminations t;
    t.rsource = setup.t.source;
    t.rload = setup.t.load;
    const spice::Response r = setup.net.form == tvx::NetlistForm::Ard
                                  ? spice::simulate(spice::parse_ard(bytes), t, sweeps)
                                  : spice::simulate_netlist(bytes, t, sweeps);
    ASSERT_TRUE(r) << r.error;
    int compared = 0;
    for (const spice::Point& p : r.points) {
        const tvx::ResponsePoint mine = tvx::analyse_at(setup.net, setup.t, p.hz);
        if (p.s21_db <= -80 && mine.s21_db <= -80)
            continue;
        ++compared;
        EXPECT_NEAR(mine.s21_db, p.s21_db, 0.01) << p.hz << " Hz";
        // A reflection more than 100 dB down is rounding noise in either
        // simulator (|S11| comes from 2 V1 - 1, V1 near 1/2): there both
        // only have to be that far down.
        if (p.s11_db > -100 || mine.s11_db > -100) {
            EXPECT_NEAR(mine.s11_db, p.s11_db, 0.01) << p.hz << " Hz";
        }
        EXPECT_LE(phase_gap(mine.s21_deg, p.s21_deg), 0.1) << p.hz << " Hz";
    }
    EXPECT_GT(compared, 200);
}

vt::LadderKeys ladder(int type, int poles, double ripple, double mhz, double bw_mhz = 1, double zload = 50)
{
    vt::LadderKeys k;
    k.type = type;
    k.poles = poles;
    k.ripple_db = ripple;
    k.freq_mhz = mhz;
    k.bw_mhz = bw_mhz;
    k.zload = zload;
    return k;
}

TEST(CheckAgainstSpice, NetlistsSavedByTheProgram)
{
    struct Design {
        const char* name;
        vt::LadderKeys keys;
    };
    const Design designs[] = {
        {"Butterworth LP 5", ladder(0, 5, 0, 10)},
        {"Chebychev HP 4 0.5 dB", ladder(1, 4, 0.5, 14)},
        {"Chebychev BP 5 0.1 dB", ladder(2, 5, 0.1, 21, 2)},
        {"Butterworth BR 3, 75 ohm load", ladder(3, 3, 0, 10, 3, 75)},
        {"Chebychev LP 15 poles 0.25 dB", ladder(0, 15, 0.25, 30)},
        {"Butterworth BP 15 poles", ladder(2, 15, 0, 50, 10)},
    };
    for (const Design& d : designs) {
        const vt::SavedDesign saved = vt::save_design(TROVEX_BIN, vt::ladder_design_script(d.keys));
        ASSERT_TRUE(saved) << d.name << ": " << saved.error << "\n" << saved.screen;
        compare(d.name, saved.netlist);
    }
}

// 3-pole Butterworth low-passes (1 F, 2 H, 1 F at 1 rad/s and 1 ohm,
// scaled) each with one value at a limit of the reader: 10 F, 1e10 H,
// 1e-6 pF and 1e-6 nH.
TEST(CheckAgainstSpice, ValuesAtTheLimitsOfTheReader)
{
    struct Ladder {
        const char* name;
        double ohms;
        double omega; // rad/s
    };
    const Ladder ladders[] = {
        {"10 F at 0.1 ohm", 0.1, 1},
        {"1e10 H at 1e9 ohms", 1e9, 0.2},
        {"1e-18 F at 1000 ohms", 1e3, 1e15},
        {"1e-15 H at 0.01 ohm", 0.01, 2e13},
    };
    for (const Ladder& l : ladders) {
        char text[400];
        const double c = 1 / (l.omega * l.ohms);
        const double ind = 2 * l.ohms / l.omega;
        std::snprintf(text, sizeof text,
                      "DIM\n  IND H\n  CAP F\nCKT\n  CAP 1 0 C=%.17g\n  IND 1 2 L=%.17g\n  CAP 2 0 C=%.17g\n"
                      "  DEF2P 1 2\n",
                      c, ind, c);
        compare(l.name, text, l.ohms, l.ohms);
        // trovex spice writes a deck of it that ngspice runs.
        tvx::CommandArgs args;
        args.command = tvx::Command::Spice;
        args.file = l.name;
        args.source = args.load = l.ohms;
        args.points = 9;
        const tvx::CommandOutput deck = tvx::run_spice(args, text);
        ASSERT_EQ(deck.status, tvx::status_ok) << deck.err;
        const spice::NgspiceRun run = spice::run_ngspice_deck(deck.out);
        EXPECT_TRUE(run) << run.error << "\n" << deck.out;
        EXPECT_NE(run.output.find("vdb(s21)"), std::string::npos) << run.output;
    }
}

TEST(CheckAgainstSpice, EllipticNetlistsUpToFifteenZeros)
{
    for (int zeros : {1, 4, 15}) {
        compare("elliptic LP, " + std::to_string(zeros) + " zeros",
                netfiles::elliptic_file(10, 12, zeros, 60));
        compare("elliptic HP, " + std::to_string(zeros) + " zeros",
                netfiles::elliptic_file(12, 10, zeros, 60));
    }
}

// A 1-pole narrow band-pass is one shunt resonator: its two-port line
// names one node for both ports (DEF2P 1 1), which check and spice take as
// the shunt network it is.
TEST(CheckAgainstSpice, OnePoleNarrowBandPassWithBothPortsOnOneNode)
{
    vt::LadderKeys k;
    k.type = 4;
    k.freq_mhz = 10;
    k.poles = 1;
    k.bw_mhz = 1;
    std::vector<vt::KeyStep> s = vt::ladder_requirements_script(k);
    s.push_back({"What is the value for the inductors? (in nH)", "1000\r"});
    s.push_back({"Match to a lower rs/rl? (Y/any key)", "n"});
    s.push_back({"What is the unloaded Q?", "0\r"});
    s.push_back({"Press any key to continue..", " "});
    const vt::SavedDesign saved = vt::save_design(TROVEX_BIN, s, {{"press any key to continue...", " "}});
    ASSERT_TRUE(saved) << saved.error << "\n" << saved.screen;
    ASSERT_NE(saved.netlist.find("DEF2P  1  1"), std::string::npos) << saved.netlist;
    compare("narrow band-pass, 1 pole", saved.netlist);
    tvx::CommandArgs args;
    args.command = tvx::Command::Spice;
    args.file = "nbp1.ckt";
    const tvx::CommandOutput deck = tvx::run_spice(args, saved.netlist);
    EXPECT_EQ(deck.status, tvx::status_ok) << deck.err;
    EXPECT_NE(deck.out.find("Rload 1 0"), std::string::npos) << deck.out;
}

// Every netlist fixture of the suite: the files the design flows save
// (narrow band-pass, time-domain), the converters' ARD and dual files, and
// the elliptic, narrow band-pass and time-domain files of this folder.
TEST(CheckAgainstSpice, EveryNetlistFixture)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const char* dir : {"", "convert", "analysis"}) {
        for (const fs::directory_entry& e : fs::directory_iterator(fs::path(FIXTURE_DIR) / dir)) {
            const std::string ext = e.path().extension().string();
            if (e.is_regular_file() &&
                (ext == ".ckt" || ext == ".ard" || ext == ".lpdual" || ext == ".hpdual"))
                files.push_back(e.path());
        }
    }
    std::sort(files.begin(), files.end());
    EXPECT_GT(files.size(), 40u);
    for (const fs::path& f : files)
        compare(f.filename().string(), fixture(fs::relative(f, FIXTURE_DIR).string()));
}

} // namespace
