// ctest-labels: spice pty e2e
// "trovex check --s2p" as a user runs it: the Touchstone file read back by
// scikit-rf (Debian's python3-scikit-rf under /usr/bin/python3), its |S21|,
// S21 phase and |S11| against "check --table" at the same points to the
// printed digits, its S12 and S22 against ngspice with the source moved to
// port 2 (the independent simulator check), and its port impedances.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/netlist_files.h"
#include "support/spice_check.h"
#include "support/vt_session.h"

namespace {

// What scikit-rf reads: the frequency in Hz, then per point |S21| dB, S21
// degrees, |S11| dB, |S12| dB, S12 degrees, |S22| dB; first a line of the
// port impedances (Network.z0 for a version 1 file; the Touchstone reader's
// [Reference] for 2.0, which this scikit-rf's Network leaves aside).
const char* const reader = R"(
import sys, skrf
from skrf.io.touchstone import Touchstone
f = sys.argv[1]
t = Touchstone(f)
n = skrf.Network(f)
z = [float(r) for r in t.reference] if t.version == '2.0' else [n.z0[0][0].real, n.z0[0][1].real]
print('version', t.version, 'z0', *z)
for i in range(len(n.f)):
    print(n.f[i], n.s_db[i,1,0], n.s_deg[i,1,0], n.s_db[i,0,0], n.s_db[i,0,1], n.s_deg[i,0,1], n.s_db[i,1,1])
)";

struct Read {
    std::string version;
    double z1 = 0;
    double z2 = 0;
    std::vector<std::vector<double>> rows;
};

double phase_gap(double a, double b)
{
    return std::fabs(std::remainder(a - b, 360.0));
}

class CheckS2p : public ::testing::Test {
protected:
    std::string dir = vt::vt_make_temp_dir();
    void TearDown() override
    {
        if (!dir.empty())
            vt::vt_remove_temp_dir(dir);
    }
};

TEST_F(CheckS2p, ScikitRfReadsWhatCheckShowsAndNgspiceAgrees)
{
    struct Case {
        std::string name;
        std::string bytes;
        std::vector<std::string> options;
        double rs;
        double rl;
    };
    const Case cases[] = {
        {"Chebychev LP 7 0.1 dB", netfiles::ladder_file(tvx::LowPass, 7, 150, 0.1), {}, 50, 50},
        {"Butterworth HP 5, 75 ohm load",
         netfiles::ladder_file(tvx::HighPass, 5, 14, 0, 2, 75),
         {"--load", "75"},
         50,
         75},
        {"Chebychev BP 15 poles", netfiles::ladder_file(tvx::BandPass, 15, 50, 0.1, 10), {}, 50, 50},
        {"Butterworth BR 3", netfiles::ladder_file(tvx::BandReject, 3, 10, 0, 3), {}, 50, 50},
        {"elliptic LP, 15 zeros", netfiles::elliptic_file(10, 10.5, 15, 80), {}, 50, 50},
        {"narrow band-pass, PLCQ", netfiles::fixture("analysis/nbp_bw3_10mhz_matched_q200.ckt"), {}, 50, 50},
        {"narrow band-pass between 600 and 75 ohms",
         netfiles::fixture("analysis/nbp_bw3_10mhz_unmatched.ckt"),
         {"--source", "600", "--load", "75"},
         600,
         75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        const std::string ckt = dir + "/f.ckt";
        const std::string s2p = dir + "/f.s2p";
        std::ofstream(ckt, std::ios::binary) << c.bytes;
        std::vector<std::string> args = {"check", "--s2p", s2p};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(ckt);
        const ProgramRun run = run_without_terminal(TROVEX_BIN, args);
        ASSERT_EQ(run.status, 0) << run.err;
        args.erase(args.begin() + 1, args.begin() + 3);
        args.insert(args.begin() + 1, "--table");
        const ProgramRun table = run_without_terminal(TROVEX_BIN, args);
        ASSERT_EQ(table.status, 0) << table.err;

        const std::string file = read_bytes(s2p);
        EXPECT_EQ(file.rfind(c.rs == c.rl ? "! " : "[Version] 2.0\r\n", 0), 0u) << file.substr(0, 200);
        std::ostringstream option;
        option << "\r\n# MHZ S DB R " << c.rs << "\r\n";
        EXPECT_NE(file.find(option.str()), std::string::npos) << file.substr(0, 400);

        std::ofstream(dir + "/read.py") << reader;
        const ProgramRun py = run_without_terminal("/usr/bin/python3", {dir + "/read.py", s2p});
        ASSERT_EQ(py.status, 0) << "scikit-rf: " << py.err << py.out.substr(0, 300);
        // (This scikit-rf may say first that it found no plotting library.)
        const std::size_t start = py.out.find("version ");
        ASSERT_NE(start, std::string::npos) << py.out.substr(0, 300);
        std::istringstream in(py.out.substr(start));
        std::string word;
        Read r;
        in >> word >> r.version >> word >> r.z1 >> r.z2;
        EXPECT_EQ(r.version, c.rs == c.rl ? "1.0" : "2.0");
        EXPECT_EQ(r.z1, c.rs);
        EXPECT_EQ(r.z2, c.rl);
        for (std::vector<double> row(7);
             in >> row[0] >> row[1] >> row[2] >> row[3] >> row[4] >> row[5] >> row[6];)
            r.rows.push_back(row);

        // The table: MHz, S21 dB, S21 deg, S11 dB, GD ns.
        std::vector<std::vector<double>> t;
        std::istringstream tin(table.out);
        std::string line;
        std::getline(tin, line);
        while (std::getline(tin, line)) {
            std::vector<double> v;
            std::istringstream ls(line);
            for (std::string cell; std::getline(ls, cell, ',');)
                v.push_back(std::stod(cell));
            t.push_back(v);
        }
        ASSERT_EQ(r.rows.size(), 401u);
        ASSERT_EQ(t.size(), r.rows.size());
        std::vector<double> hz;
        for (std::size_t i = 0; i < t.size(); ++i) {
            const std::vector<double>& s = r.rows[i];
            EXPECT_NEAR(s[0], t[i][0] * 1e6, 1e-3) << i;
            EXPECT_NEAR(s[1], t[i][1], 1e-9) << t[i][0] << " MHz";
            EXPECT_LE(phase_gap(s[2], t[i][2]), 1e-9) << t[i][0] << " MHz";
            EXPECT_NEAR(s[3], t[i][3], 1e-9) << t[i][0] << " MHz";
            hz.push_back(s[0]);
        }

        // S12 and S22: ngspice on the network turned round, the source at
        // port 2 behind the load resistance, the load at port 1.
        spice::Circuit circuit = spice::parse_touchstone(c.bytes);
        ASSERT_TRUE(circuit) << circuit.error;
        std::swap(circuit.port1, circuit.port2);
        spice::Terminations turned;
        turned.rsource = c.rl;
        turned.rload = c.rs;
        const spice::Response back = spice::simulate(circuit, turned, {spice::at(hz)});
        ASSERT_TRUE(back) << back.error;
        ASSERT_EQ(back.points.size(), r.rows.size());
        int compared = 0;
        for (std::size_t i = 0; i < back.points.size(); ++i) {
            const spice::Point& p = back.points[i];
            const std::vector<double>& s = r.rows[i];
            if (p.s21_db <= -80 && s[4] <= -80)
                continue;
            ++compared;
            EXPECT_NEAR(s[4], p.s21_db, 0.01) << "S12 at " << p.hz << " Hz";
            EXPECT_LE(phase_gap(s[5], p.s21_deg), 0.1) << "S12 at " << p.hz << " Hz";
            if (s[6] > -100 || p.s11_db > -100) {
                EXPECT_NEAR(s[6], p.s11_db, 0.01) << "S22 at " << p.hz << " Hz";
            }
        }
        EXPECT_GT(compared, 30);
    }
}

} // namespace
