// ctest-labels: spice e2e
// From the exact values to parts on the bench, through the real program:
// the builder's 150 MHz case fitted to E12 values, its fitted netlist read
// back and simulated; finite Q against ngspice and against the band-pass
// loss estimate; the air-coil turns against coilwind; the parts list read
// as CSV against the netlists; wrong values refused with nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/netlist_parser.h"
#include "analysis/response.h"
#include "check/check_run.h"
#include "parts/designators.h"
#include "shell/command_args.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/ngspice_run.h"
#include "support/spice_check.h"
#include "support/temp_dir.h"

namespace {

ProgramRun trovex(const std::vector<std::string>& args)
{
    return run_without_terminal(TROVEX_BIN, args);
}

// A number after "key": in the JSON, from position from on.
double json_number(const std::string& json, const std::string& key, std::size_t from = 0)
{
    const std::size_t at = json.find("\"" + key + "\": ", from);
    EXPECT_NE(at, std::string::npos) << key;
    if (at == std::string::npos)
        return NAN;
    return std::strtod(json.c_str() + at + key.size() + 4, nullptr);
}

// The object of the network named name in "networks".
std::size_t network_at(const std::string& json, const std::string& name)
{
    const std::size_t at = json.find("{\"name\": \"" + name + "\"");
    EXPECT_NE(at, std::string::npos) << name;
    return at;
}

double band_return_loss(const std::string& json, const std::string& name)
{
    return json_number(json, "worst_return_loss_db", json.find("\"band\"", network_at(json, name)));
}

double attenuation(const std::string& json, const std::string& name)
{
    return json_number(json, "db", json.find("\"attenuation\"", network_at(json, name)));
}

// A plain CSV reader: fields split at commas, a quoted field taken whole.
std::vector<std::vector<std::string>> read_csv(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> f(1);
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char ch = line[i];
            if (quoted && ch == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                f.back() += '"';
                ++i;
            } else if (ch == '"') {
                quoted = !quoted;
            } else if (ch == ',' && !quoted) {
                f.emplace_back();
            } else {
                f.back() += ch;
            }
        }
        rows.push_back(f);
    }
    return rows;
}

class PartsE2e : public InTempDir {
protected:
    void design(const std::vector<std::string>& args, const std::string& file)
    {
        std::vector<std::string> a = {"design"};
        a.insert(a.end(), args.begin(), args.end());
        a.insert(a.end(), {"-o", file});
        const ProgramRun r = trovex(a);
        ASSERT_EQ(r.status, 0) << r.err;
    }
};

const std::vector<std::string> lp150 = {"chebychev", "lowpass", "--freq", "150",    "--poles", "7",
                                        "--ripple",  "0.1",     "--edge", "ripple", "--z",     "50"};

// The builder's case: nearest E12 values spoil the pass band (6.5 dB of
// return loss); the fit keeps 11.9 dB with single parts and 16.3 dB with
// pairs, the 300 MHz rejection within 1 dB of the exact design's.  The
// fitted netlist, read back, is the network reported, and ngspice agrees.
TEST_F(PartsE2e, BuildersCaseFittedToE12)
{
    design(lp150, "lp150.ckt");
    const ProgramRun single = trovex(
        {"check", "--values", "E12", "--at", "300", "--fit", "--single", "--json=s.json", "lp150.ckt"});
    ASSERT_EQ(single.status, 0) << single.err;
    const std::string sj = read_bytes("s.json");
    EXPECT_NEAR(band_return_loss(sj, "E12"), 6.5, 0.05);
    EXPECT_GE(band_return_loss(sj, "fitted"), 11.9);
    EXPECT_LE(band_return_loss(sj, "fitted"), 12.1);
    EXPECT_NE(single.out.find("every one of 128 combinations tried"), std::string::npos) << single.out;

    const ProgramRun pairs = trovex({"check", "--values", "E12", "--at", "300", "--fit", "--fitted",
                                     "fit.ckt", "--json=p.json", "--bom=p.csv", "lp150.ckt"});
    ASSERT_EQ(pairs.status, 0) << pairs.err;
    const std::string pj = read_bytes("p.json");
    const double fitted_rl = band_return_loss(pj, "fitted");
    EXPECT_GE(fitted_rl, 16.3);
    EXPECT_LE(std::fabs(attenuation(pj, "fitted") - attenuation(pj, "exact")), 1.0);
    EXPECT_GT(attenuation(pj, "exact"), 50);

    // Read back: the same response as the fit reported, and as ngspice.
    const std::string bytes = read_bytes("fit.ckt");
    const ProgramRun back = trovex({"check", "--json=b.json", "fit.ckt"});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_NEAR(band_return_loss(read_bytes("b.json"), "exact"), fitted_rl, 0.001);
    spice::Terminations t;
    t.rsource = 50;
    t.rload = 50;
    const spice::Response r = spice::simulate_netlist(
        bytes, t, {spice::lin_sweep(0.1e6, 150e6, 1500), spice::log_sweep(20e6, 490e6, 60)});
    ASSERT_TRUE(r) << r.error;
    const tvx::NetlistRead net = tvx::read_netlist(bytes);
    ASSERT_TRUE(net.ok) << net.message;
    double worst = 1e9;
    for (const spice::Point& p : r.points) {
        const tvx::ResponsePoint mine = tvx::analyse_at(net.net, {50, 50}, p.hz);
        EXPECT_NEAR(mine.s21_db, p.s21_db, 0.01) << p.hz;
        EXPECT_NEAR(mine.s11_db, p.s11_db, 0.01) << p.hz;
        if (p.hz <= 150e6)
            worst = std::min(worst, -p.s11_db);
    }
    EXPECT_NEAR(worst, fitted_rl, 0.02);
    // Capacitor pairs as two statements between the same nodes, inductor
    // pairs through a node of their own: 7 nodes, port 2 the last.
    EXPECT_NE(bytes.find("   DEF2P  1  7   FIL\r\n"), std::string::npos) << bytes;
    EXPECT_EQ(net.net.elements.size(), 14u);
}

// Capacitors fitted around air coils wound in whole turns: the fitted
// netlist holds the windings' inductances, and ngspice gives the response
// the fit reported.
TEST_F(PartsE2e, CapacitorsFittedAroundTheWindings)
{
    design(lp150, "lp150.ckt");
    const ProgramRun r = trovex({"check", "--values-c", "E12", "--fit", "--coil", "air:18:0.25in", "--at",
                                 "300", "--at", "150", "--fitted", "w.ckt", "--json=w.json", "lp150.ckt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("around the wound inductors"), std::string::npos);
    const std::string bytes = read_bytes("w.ckt");
    const tvx::NetlistRead net = tvx::read_netlist(bytes);
    ASSERT_TRUE(net.ok) << net.message;
    // 3.86 and 4.13 turns of 18 AWG on 250 mils, wound as 4: 0.125^2 16 /
    // (9 0.125 + 10 0.0403 5) = 0.0796178 uH each.
    int coils = 0;
    for (const tvx::NetElement& e : net.net.elements) {
        if (e.l.present) {
            ++coils;
            EXPECT_NEAR(e.l.value * 1e9, 79.618, 0.0005);
        }
    }
    EXPECT_EQ(coils, 3);
    spice::Terminations t;
    t.rsource = 50;
    t.rload = 50;
    const spice::Response sim = spice::simulate_netlist(bytes, t, {spice::at({150e6, 300e6})});
    ASSERT_TRUE(sim) << sim.error;
    const std::string json = read_bytes("w.json");
    std::size_t from = json.find("\"attenuation\"", network_at(json, "fitted"));
    for (double hz : {300e6, 150e6}) {
        from = json.find("\"db\": ", from + 1);
        EXPECT_NEAR(std::strtod(json.c_str() + from + 6, nullptr), -spice::db_at(sim, hz), 0.01) << hz;
    }
    // Better than the nearest values with the same coils.
    EXPECT_GT(band_return_loss(json, "fitted"), 11.5);
}

// The parts list read as CSV against the netlists: every element of the
// design once, in ladder order, its exact value to the printed digits; its
// parts in the fitted netlist's order, a pair as a and b adding up.
TEST_F(PartsE2e, PartsListMatchesTheNetlists)
{
    design({"chebychev", "bandpass", "--freq", "14", "--bandwidth", "2", "--poles", "3", "--ripple", "0.1",
            "--z", "50"},
           "bp.ckt");
    const ProgramRun run = trovex({"check", "--values", "E24", "--fit", "--fitted", "bpf.ckt", "--at", "13",
                                   "--at", "14", "--at", "15.5", "--json=bp.json", "--bom", "bp.ckt"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The fitted netlist (series LC with a pair through nodes of its own,
    // parallel LC pairs side by side) simulated by ngspice: the attenuation
    // the fit reported at each --at.
    spice::Terminations t;
    t.rsource = 50;
    t.rload = 50;
    const spice::Response sim =
        spice::simulate_netlist(read_bytes("bpf.ckt"), t, {spice::at({13e6, 14e6, 15.5e6})});
    ASSERT_TRUE(sim) << sim.error;
    const std::string json = read_bytes("bp.json");
    const std::size_t fitted = network_at(json, "fitted");
    std::size_t from = json.find("\"attenuation\"", fitted);
    for (double hz : {13e6, 14e6, 15.5e6}) {
        from = json.find("\"db\": ", from + 1);
        EXPECT_NEAR(std::strtod(json.c_str() + from + 6, nullptr), -spice::db_at(sim, hz), 0.01) << hz;
    }
    const std::vector<std::vector<std::string>> csv = read_csv(run.out);
    ASSERT_GE(csv.size(), 2u);
    EXPECT_EQ(csv[0][0], "designator");
    EXPECT_EQ(csv[0].size(), 15u);
    const tvx::NetlistRead exact = tvx::read_netlist(read_bytes("bp.ckt"));
    ASSERT_TRUE(exact.ok);
    const std::vector<tvx::ElementRefs> refs = tvx::designators(exact.net);
    // Each element's C, then its L, in ladder order.
    std::vector<std::string> want;
    for (int i : tvx::ladder_order(exact.net)) {
        const tvx::ElementRefs& r = refs[static_cast<std::size_t>(i)];
        for (const std::string& d : {r.c, r.l}) {
            if (!d.empty())
                want.push_back(d);
        }
    }
    std::vector<std::string> got;
    for (std::size_t k = 1; k < csv.size(); ++k) {
        const std::vector<std::string>& row = csv[k];
        ASSERT_EQ(row.size(), 15u) << k;
        std::string d = row[0];
        const bool pair_part = d.back() == 'a' || d.back() == 'b';
        if (pair_part)
            d.pop_back();
        if (!pair_part || row[0].back() == 'a')
            got.push_back(d);
        const std::size_t element = std::stoul(row[1]) - 1;
        const tvx::NetElement& e = exact.net.elements.at(element);
        const bool inductor = row[4] == "inductor";
        EXPECT_EQ(std::stoi(row[2]), e.line);
        const double exact_value = (inductor ? e.l.value * 1e9 : e.c.value * 1e12);
        EXPECT_NEAR(std::stod(row[5]), exact_value, std::fabs(exact_value) * 1e-5) << row[0];
        EXPECT_EQ(row[8], inductor ? "nH" : "pF");
        if (pair_part && row[0].back() == 'a') {
            ASSERT_LT(k + 1, csv.size());
            EXPECT_NEAR(std::stod(row[6]) + std::stod(csv[k + 1][6]), std::stod(row[7]),
                        1e-6 * std::stod(row[7]));
        }
        if (!pair_part) {
            EXPECT_EQ(row[6], row[7]);
        }
    }
    EXPECT_EQ(got, want);
    // The fitted netlist holds one value per part row.
    const tvx::NetlistRead built = tvx::read_netlist(read_bytes("bpf.ckt"));
    ASSERT_TRUE(built.ok) << built.message;
    std::vector<double> part_values;
    for (const tvx::NetElement& e : built.net.elements) {
        if (e.c.present)
            part_values.push_back(e.c.value * 1e12);
        if (e.l.present)
            part_values.push_back(e.l.value * 1e9);
    }
    std::vector<double> rows;
    for (std::size_t k = 1; k < csv.size(); ++k)
        rows.push_back(std::stod(csv[k][6]));
    std::sort(part_values.begin(), part_values.end());
    std::sort(rows.begin(), rows.end());
    ASSERT_EQ(part_values.size(), rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k)
        EXPECT_NEAR(part_values[k], rows[k], 0.0005 + 1e-6 * rows[k]);
}

// --q-l and --q-c against ngspice: for the exact and the fitted network, at
// ten frequencies, a "trovex spice --q-at F" deck each (its resistances as
// they are at F), run at F alone, against check's analysis at F.
TEST_F(PartsE2e, FiniteQAgainstNgspiceAtTenFrequencies)
{
    design(lp150, "lp150.ckt");
    ASSERT_EQ(
        trovex({"check", "--values", "E12", "--fit", "--single", "--fitted", "fit.ckt", "lp150.ckt"}).status,
        0);
    const std::vector<std::string> q = {"--q-l", "120@150", "--q-c", "400"};
    for (const char* file : {"lp150.ckt", "fit.ckt"}) {
        SCOPED_TRACE(file);
        std::vector<std::string> words = {"check"};
        words.insert(words.end(), q.begin(), q.end());
        words.push_back(file);
        const tvx::CommandArgs args = tvx::parse_command_args(words);
        ASSERT_EQ(args.command, tvx::Command::Check) << args.error;
        tvx::CheckSetup setup;
        tvx::CommandOutput msg;
        ASSERT_TRUE(tvx::setup_check(args, read_bytes(file), "check", setup, msg)) << msg.err;
        for (double mhz : {20.0, 50.0, 90.0, 120.0, 140.0, 150.0, 160.0, 180.0, 250.0, 300.0}) {
            std::vector<std::string> sp = {"spice"};
            sp.insert(sp.end(), q.begin(), q.end());
            sp.insert(sp.end(), {"--q-at", std::to_string(mhz), file});
            const ProgramRun deck = trovex(sp);
            ASSERT_EQ(deck.status, 0) << deck.err;
            std::vector<std::string> lines;
            std::istringstream in(deck.out);
            std::string line;
            while (std::getline(in, line))
                lines.push_back(line.rfind(".ac ", 0) == 0 ? ".ac lin 1 " + std::to_string(mhz * 1e6) + " " +
                                                                 std::to_string(mhz * 1e6)
                                                           : line);
            std::vector<spicerun::Row> rows;
            std::string why;
            ASSERT_TRUE(spicerun::run_deck(lines, rows, why)) << why;
            ASSERT_EQ(rows.size(), 1u);
            const tvx::ResponsePoint mine = tvx::analyse_at(setup.net, setup.t, mhz * 1e6);
            EXPECT_NEAR(mine.s21_db, rows[0].s21_db, 0.01) << mhz;
            EXPECT_NEAR(mine.s11_db, rows[0].s11_db, 0.01) << mhz;
        }
    }
}

// The mid-band loss of band-pass designs with finite Q against the
// estimate 4.343 S F / (B Q) with 1/Q = 1/Q_L + 1/Q_C, S the sum of the
// prototype values: within 2 % where the loss is below 3 dB.
TEST_F(PartsE2e, BandPassLossAgainstTheEstimate)
{
    const struct {
        int poles;
        double mhz, bw_mhz, ql, qc;
    } cases[] = {{3, 10, 1, 100, 1000}, {5, 14, 2, 200, 2000}, {3, 50, 5, 80, 400}, {4, 7, 0.5, 250, 1e4}};
    int below_3db = 0;
    for (const auto& c : cases) {
        // Butterworth prototype: g_k = 2 sin((2k - 1) pi / 2n).
        double s = 0;
        for (int k = 1; k <= c.poles; ++k)
            s += 2 * std::sin((2 * k - 1) * M_PI / (2 * c.poles));
        const double q = 1 / (1 / c.ql + 1 / c.qc);
        const double estimate = 4.343 * s * c.mhz / (c.bw_mhz * q);
        design({"butterworth", "bandpass", "--freq", std::to_string(c.mhz), "--bandwidth",
                std::to_string(c.bw_mhz), "--poles", std::to_string(c.poles), "--z", "50"},
               "bp.ckt");
        const ProgramRun r = trovex({"check", "--q-l", std::to_string(c.ql), "--q-c", std::to_string(c.qc),
                                     "--at", std::to_string(c.mhz), "--json", "bp.ckt"});
        ASSERT_EQ(r.status, 0) << r.err;
        const double loss = attenuation(r.out, "exact");
        SCOPED_TRACE(std::to_string(c.poles) + " poles, " + std::to_string(c.mhz) + " MHz");
        if (loss < 3) {
            ++below_3db;
            EXPECT_NEAR(loss, estimate, 0.02 * estimate);
        }
        EXPECT_GT(loss, 0.5 * estimate);
    }
    EXPECT_GE(below_3db, 3);
}

// The air-coil turns of check --coil equal coilwind's answers for the
// same gauge, inductance and diameter (its worked cases among them).
TEST_F(PartsE2e, AirCoilTurnsEqualCoilwind)
{
    const struct {
        int gauge;
        double uh;
        const char* diameter; // as --coil takes it
        double mils;          // as coilwind asks it
    } cases[] = {{20, 1.0, "500", 500},   {8, 0.1, "250", 250},       {40, 10.0, "100", 100},
                 {16, 0.5, "1000", 1000}, {18, 0.082, "0.25in", 250}, {24, 3.3, "6.35mm", 250},
                 {12, 0.047, "375", 375}, {30, 22.0, "200mils", 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.gauge) + " AWG " + c.diameter);
        std::ostringstream answers;
        answers << c.gauge << "\n" << c.uh << "\n" << c.mils << "\nn\n";
        write_bytes("answers", answers.str());
        const ProgramRun cw =
            run_without_terminal("/bin/sh", {"-c", std::string(COILWIND_BIN) + " < answers"});
        ASSERT_EQ(cw.status, 0);
        const std::string key = "The number of turns required is ";
        const std::size_t at = cw.out.find(key);
        ASSERT_NE(at, std::string::npos) << cw.out;
        const double turns = std::strtod(cw.out.c_str() + at + key.size(), nullptr);
        std::ostringstream ckt;
        ckt.precision(10);
        ckt << "! Touchstone .CKT file by Trovex\r\n!  Type: LPF  Fo:  10  Ripple: 0.000\r\n\r\nDIM\r\n"
            << "  FREQ  MHZ\r\n  IND   NH\r\n  CAP   PF\r\n\r\nCKT\r\n   CAP  1  0  C=100.000\r\n"
            << "   IND  1  2  L=" << c.uh * 1000 << "\r\n   CAP  2  0  C=100.000\r\n   DEF2P  1  2   FIL\r\n";
        write_bytes("coil.ckt", ckt.str());
        const ProgramRun r = trovex(
            {"check", "--coil", "air:" + std::to_string(c.gauge) + ":" + c.diameter, "--json", "coil.ckt"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_DOUBLE_EQ(json_number(r.out, "turns_exact"), turns);
        EXPECT_EQ(json_number(r.out, "turns"), std::floor(turns + 0.5));
    }
}

// The toroid warnings on both sides of each limit, in the check's report.
TEST_F(PartsE2e, ToroidWarningsOnBothSidesOfTheirLimits)
{
    auto check = [&](double nh, double fo_mhz, const std::string& core, const std::string& wire) {
        std::ostringstream ckt;
        ckt << "! Touchstone .CKT file by Trovex\r\n!  Type: LPF  Fo: " << fo_mhz
            << "  Ripple: 0.000\r\n\r\nDIM\r\n  FREQ  MHZ\r\n  IND   NH\r\n  CAP   PF\r\n\r\nCKT\r\n"
            << "   CAP  1  0  C=100.000\r\n   IND  1  2  L=" << nh << "\r\n   DEF2P  1  2   FIL\r\n";
        write_bytes("t.ckt", ckt.str());
        const ProgramRun r = trovex({"check", "--coil", "toroid:" + core, "--wire", wire, "t.ckt"});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    };
    // T37-2, AL 4 nH/turn^2, ID 0.205 in: 37 turns of 26 AWG fit (37.26 at
    // most), 38 do not; mix 2 holds from 2 to 30 MHz.
    const std::string fits = check(37 * 37 * 4, 30, "T37-2", "26");
    EXPECT_NE(fits.find("37 turns 26 AWG on T37-2"), std::string::npos) << fits;
    EXPECT_EQ(fits.find("do not fit"), std::string::npos);
    EXPECT_EQ(fits.find("outside mix"), std::string::npos);
    const std::string over = check(38 * 38 * 4, 31, "T37-2", "26");
    EXPECT_NE(over.find("warning: L1: 38 turns of 26 AWG do not fit in one layer on T37-2\n"),
              std::string::npos)
        << over;
    EXPECT_NE(over.find("warning: the design frequency 31 MHz is outside mix 2's range, 2 MHz to 30 MHz\n"),
              std::string::npos)
        << over;
    const std::string low = check(2 * 2 * 4, 2, "T37-2", "26");
    EXPECT_EQ(low.find("outside mix"), std::string::npos) << low;
    EXPECT_NE(check(2 * 2 * 4, 1, "T37-2", "26").find("outside mix"), std::string::npos);
}

// trovex design --bom: the parts list check writes for the saved design
// between the same terminations, the options of the list with it.
TEST_F(PartsE2e, DesignWritesThePartsListCheckWrites)
{
    const std::vector<std::string> hf = {"chebychev", "lowpass", "--freq", "14",     "--poles", "7",
                                         "--ripple",  "0.1",     "--edge", "ripple", "--z",     "50"};
    design(hf, "hf.ckt");
    const std::vector<std::string> parts = {"--values-c",   "E12",   "--fit", "--coil",
                                            "toroid:T50-2", "--q-l", "200@14"};
    std::vector<std::string> d = {"design"};
    d.insert(d.end(), hf.begin(), hf.end());
    d.insert(d.end(), parts.begin(), parts.end());
    d.push_back("--bom=d.csv");
    const ProgramRun by_design = trovex(d);
    ASSERT_EQ(by_design.status, 0) << by_design.err;
    std::vector<std::string> c = {"check", "--source", "50", "--load", "50"};
    c.insert(c.end(), parts.begin(), parts.end());
    c.insert(c.end(), {"--bom=c.csv", "hf.ckt"});
    const ProgramRun by_check = trovex(c);
    ASSERT_EQ(by_check.status, 0) << by_check.err;
    EXPECT_EQ(read_bytes("d.csv"), read_bytes("c.csv"));
    EXPECT_NE(read_bytes("d.csv").find(",13 turns 26 AWG on T50-2\r\n"), std::string::npos)
        << read_bytes("d.csv");

    std::vector<std::string> no_bom = {"design"};
    no_bom.insert(no_bom.end(), hf.begin(), hf.end());
    no_bom.insert(no_bom.end(), {"--values", "E12", "-o", "x.ckt"});
    const ProgramRun refused = trovex(no_bom);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err,
              "trovex design: --values, --fit, --q-l, --q-c, --coil and --at are options of the parts: "
              "give --bom, --schematic or --sheet\n");
    EXPECT_FALSE(std::filesystem::exists("x.ckt"));
}

// Wrong values: one line naming the option and what it takes, status 2,
// and no file written, not even the ones the other options name.
TEST_F(PartsE2e, WrongValuesWriteNothing)
{
    design(lp150, "lp150.ckt");
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"--values", "E13"}, "trovex: --values takes E6, E12, E24, E48 or E96, not \"E13\"\n"},
        {{"--values", "E12", "--q-l", "0"},
         "trovex: --q-l takes a Q above 0 and up to 1e12, or Q@MHZ for a Q stated at a frequency (0.000001 "
         "to "
         "1e9 MHz) and scaled as sqrt(f), not \"0\"\n"},
        {{"--values", "E12", "--coil", "toroid:T99-9"},
         "trovex: --coil toroid:T99-9: no such core; the cores are "},
        {{"--values", "E12", "--coil", "air:50:0"},
         "trovex: --coil takes air:GAUGE:DIAMETER (an even AWG gauge from 8 to 40, the inside diameter above "
         "0 in "
         "mils, or with mm or in) or toroid:CORE, not \"air:50:0\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> a = {"check",       "--fit",         "--fitted", "f.ckt",
                                      "--bom=b.csv", "--json=j.json", "--svg",    "p.svg"};
        a.insert(a.end(), c.args.begin(), c.args.end());
        a.push_back("lp150.ckt");
        const ProgramRun r = trovex(a);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.substr(0, c.line.size()), c.line);
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err; // one line
        for (const char* f : {"f.ckt", "b.csv", "j.json", "p.svg"})
            EXPECT_FALSE(std::filesystem::exists(f)) << f;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()),
              1);
}

} // namespace
