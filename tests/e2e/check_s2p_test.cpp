// ctest-labels: spice pty e2e
// "trovex check --s2p" as a user runs it: the Touchstone file read back by
// scikit-rf (Debian's python3-scikit-rf under /usr/bin/python3), its |S21|,
// S21 phase and |S11| against "check --table" at the same points to the
// printed digits, its S12 and S22 against ngspice with the source moved to
// port 2 (the independent simulator check), and its port impedances; the
// version 2.0 keywords against the standard's order; --reference against
// scikit-rf's own renormalisation.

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
# This scikit-rf does not know the [Two-Port Data Order] keyword of 2.0:
# it reads a copy without it.
lines = open(f, newline='').read().split('\r\n')
if any(l.startswith('[Two-Port Data Order]') for l in lines):
    f = f + '.for-skrf.s2p'
    open(f, 'w', newline='').write('\r\n'.join(l for l in lines if not l.startswith('[Two-Port Data Order]')))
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

// A version 2.0 file as the standard lays it out: [Version] first, the
// option line, [Number of Ports] 2, then [Two-Port Data Order] (required for
// two ports), [Number of Frequencies], [Reference], [Network Data], the data
// lines (frequency, then N11 N21 N12 N22 for 21_12) and [End] last.
struct TwoPort {
    std::vector<std::string> keywords; // in the order met, the option line as "#"
    std::string data_order;
    std::string reference;
    long frequencies = -1;
    std::vector<std::vector<double>> data;
    bool end_last = false;
};

TwoPort read_two_port(const std::string& file)
{
    TwoPort t;
    std::istringstream in(file);
    std::string line;
    bool data = false;
    bool after_reference = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        t.end_last = false;
        if (line.empty() || line[0] == '!')
            continue;
        if (after_reference) {
            t.reference = line;
            after_reference = false;
            continue;
        }
        if (line[0] == '[' || line[0] == '#') {
            const std::string key = line[0] == '#' ? "#" : line.substr(0, line.find(']') + 1);
            t.keywords.push_back(key);
            const std::string rest = line[0] == '#' ? "" : line.substr(line.find(']') + 1);
            if (key == "[Two-Port Data Order]")
                t.data_order = rest;
            if (key == "[Number of Frequencies]")
                t.frequencies = std::stol(rest);
            if (key == "[Reference]")
                after_reference = true;
            data = key == "[Network Data]";
            t.end_last = key == "[End]";
            continue;
        }
        EXPECT_TRUE(data) << "data outside [Network Data]: " << line;
        std::istringstream ls(line);
        std::vector<double> v;
        for (double x; ls >> x;)
            v.push_back(x);
        t.data.push_back(v);
    }
    return t;
}

TEST_F(CheckS2p, VersionTwoFileKeepsTheStandardsKeywordsAndDataOrder)
{
    const std::string ckt = dir + "/hp.ckt";
    const std::string s2p = dir + "/hp.s2p";
    std::ofstream(ckt, std::ios::binary) << netfiles::ladder_file(tvx::HighPass, 5, 14, 0, 2, 75);
    ASSERT_EQ(run_without_terminal(TROVEX_BIN, {"check", "--load", "75", "--points", "37", "--s2p", s2p, ckt})
                  .status,
              0);
    const ProgramRun table =
        run_without_terminal(TROVEX_BIN, {"check", "--load", "75", "--points", "37", "--table", ckt});
    ASSERT_EQ(table.status, 0);
    const TwoPort t = read_two_port(read_bytes(s2p));
    const std::vector<std::string> order = {"[Version]",
                                            "#",
                                            "[Number of Ports]",
                                            "[Two-Port Data Order]",
                                            "[Number of Frequencies]",
                                            "[Reference]",
                                            "[Network Data]",
                                            "[End]"};
    EXPECT_EQ(t.keywords, order);
    EXPECT_EQ(t.data_order, " 21_12"); // literally: reciprocal data cannot tell 12_21 apart
    EXPECT_EQ(t.reference, "50 75");
    EXPECT_TRUE(t.end_last);
    ASSERT_EQ(t.frequencies, 37);
    ASSERT_EQ(t.data.size(), 37u);
    // 21_12: frequency, S11, S21, S12, S22, each dB and degrees; S11 and S21
    // are where the table has them.
    std::istringstream tin(table.out);
    std::string row;
    std::getline(tin, row);
    for (const std::vector<double>& d : t.data) {
        ASSERT_EQ(d.size(), 9u);
        ASSERT_TRUE(std::getline(tin, row));
        std::vector<double> v;
        std::istringstream ls(row);
        for (std::string cell; std::getline(ls, cell, ',');)
            v.push_back(std::stod(cell));
        EXPECT_DOUBLE_EQ(d[0], v[0]);
        EXPECT_DOUBLE_EQ(d[1], v[3]) << "S11 at " << v[0];
        EXPECT_DOUBLE_EQ(d[3], v[1]) << "S21 at " << v[0];
        EXPECT_DOUBLE_EQ(d[4], v[2]) << "S21 phase at " << v[0];
    }
}

// The version 1 file of --reference 50, read by scikit-rf, against
// scikit-rf's renormalisation of the 2.0 file's data (read here, as this
// scikit-rf cannot) from its two references to 50 ohms.
const char* const renormalise = R"(
import sys, numpy
numpy.complex = complex  # this scikit-rf still names it; Debian's numpy no longer has it
import skrf
two, one, r = sys.argv[1], sys.argv[2], float(sys.argv[3])
rows, ref, take_ref = [], None, False
for line in open(two, newline='').read().split('\r\n'):
    if take_ref:
        ref = [float(x) for x in line.split()]; take_ref = False; continue
    if line.startswith('[Reference]'):
        take_ref = True; continue
    if not line or line[0] in '![#':
        continue
    rows.append([float(x) for x in line.split()])
a = numpy.array(rows)
def c(db, deg):
    return 10 ** (db / 20) * numpy.exp(1j * numpy.radians(deg))
s = numpy.zeros((len(a), 2, 2), dtype=complex)
s[:, 0, 0] = c(a[:, 1], a[:, 2]); s[:, 1, 0] = c(a[:, 3], a[:, 4])
s[:, 0, 1] = c(a[:, 5], a[:, 6]); s[:, 1, 1] = c(a[:, 7], a[:, 8])
want = skrf.renormalize_s(s, ref, r)
n = skrf.Network(one)
print('z0', n.z0[0][0].real, n.z0[0][1].real, 'points', len(n.f), len(a))
print('gap', numpy.max(numpy.abs(n.s - want)))
print('fgap', numpy.max(numpy.abs(n.f - a[:, 0] * 1e6)))
print('unchanged', numpy.max(numpy.abs(n.s - s)))
)";

TEST_F(CheckS2p, ReferenceFileIsScikitRfsRenormalisationOfTheVersionTwoData)
{
    struct Case {
        std::string name;
        std::string bytes;
        std::vector<std::string> ends;
        std::string reference;
    };
    const Case cases[] = {
        {"Butterworth HP 5 into 75 ohms",
         netfiles::ladder_file(tvx::HighPass, 5, 14, 0, 2, 75),
         {"--load", "75"},
         "50"},
        {"narrow band-pass between 600 and 75 ohms",
         netfiles::fixture("analysis/nbp_bw3_10mhz_unmatched.ckt"),
         {"--source", "600", "--load", "75"},
         "50"},
        {"Chebychev BP 5 between 50 and 200 ohms, to 100",
         netfiles::ladder_file(tvx::BandPass, 5, 14.2, 0.5, 1),
         {"--load", "200"},
         "100"},
    };
    std::ofstream(dir + "/renormalise.py") << renormalise;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        const std::string ckt = dir + "/f.ckt";
        std::ofstream(ckt, std::ios::binary) << c.bytes;
        std::vector<std::string> two = {"check", "--s2p", dir + "/two.s2p"};
        two.insert(two.end(), c.ends.begin(), c.ends.end());
        std::vector<std::string> one = two;
        one[2] = dir + "/one.s2p";
        one.insert(one.end(), {"--reference", c.reference});
        two.push_back(ckt);
        one.push_back(ckt);
        ASSERT_EQ(run_without_terminal(TROVEX_BIN, two).status, 0);
        const ProgramRun run = run_without_terminal(TROVEX_BIN, one);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string file = read_bytes(dir + "/one.s2p");
        EXPECT_NE(file.find("\r\n# MHZ S DB R " + c.reference + "\r\n"), std::string::npos);
        EXPECT_EQ(file.find("[Version]"), std::string::npos);
        const ProgramRun py = run_without_terminal(
            "/usr/bin/python3", {dir + "/renormalise.py", dir + "/two.s2p", dir + "/one.s2p", c.reference});
        ASSERT_EQ(py.status, 0) << py.err;
        std::istringstream in(py.out.substr(py.out.find("z0 ")));
        std::string word;
        double z1 = 0, z2 = 0, gap = 1, fgap = 1, unchanged = 0;
        long n1 = 0, n2 = 0;
        in >> word >> z1 >> z2 >> word >> n1 >> n2 >> word >> gap >> word >> fgap >> word >> unchanged;
        EXPECT_EQ(z1, std::stod(c.reference));
        EXPECT_EQ(z2, std::stod(c.reference));
        EXPECT_EQ(n1, 401);
        EXPECT_EQ(n2, 401);
        // Both files hold 0.0001 dB and 0.001 degree (a few parts in 1e5),
        // and the renormalisation carries the 2.0 file's rounding on with
        // up to a few times its size; the references change S by far more.
        EXPECT_LT(gap, 2e-4) << py.out;
        EXPECT_GT(unchanged, 0.05) << py.out;
        EXPECT_LT(fgap, 1e-3) << py.out;
    }
}

} // namespace
