// ctest-labels: pty e2e
// The normalised design (a frequency of -1: 1 rad/s, the prototype scaled
// by the impedance alone) through the screens and through "trovex design
// --freq -1": Butterworth and Chebychev low-pass ladders of 1 to 15 poles
// at 1, 50 and 1000 ohms, odd orders also into another load.  The values
// are checked against the prototype computed here on its own, the file of
// the screens against the file of the command, and "trovex check" reads
// every file with the band edge at 1/(2 pi) Hz.  The even-order Chebychevs
// whose "Load r" its two decimals spoil by more than 1 % stay refused.

#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/saved_design.h"
#include "support/vt_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace vt;

constexpr double pi = std::numbers::pi;

struct Prototype {
    const char* name; // the class of "trovex design"
    double ripple_db; // 0: Butterworth
    bool ripple_edge; // the entered edge is the ripple edge, not the 3 dB point
};

struct Row {
    Prototype proto;
    double z;
    double zload; // odd orders only; z: every order
};

void PrintTo(const Row& r, std::ostream* os)
{
    *os << r.proto.name << " " << r.proto.ripple_db << " dB " << r.z << " ohms into " << r.zload;
}

// The ladder's expected values: g(i) of the prototype of the Part's
// formulas, with the unequal-termination rule for odd orders, and the load.
struct Expected {
    std::vector<double> g;
    double load_ratio = 1; // load / source
    double edge_hz = 0;    // where the design puts its band edge
    double edge_db = 0;    // the loss there below the largest |S21|
};

Expected prototype(const Prototype& p, int n, double zsrc, double zload)
{
    Expected e;
    e.g.resize(static_cast<std::size_t>(n) + 1);
    const double f0 = 1 / (2 * pi);
    if (p.ripple_db == 0) {
        for (int i = 1; i <= n; ++i)
            e.g[i] = 2 * std::sin((2 * i - 1) * pi / (2 * n));
        e.edge_hz = f0;
        e.edge_db = 10 * std::log10(2.0);
    } else {
        const double a_db = p.ripple_db;
        const double beta = std::log(1 / std::tanh(a_db / 17.37));
        const double gamma = std::sinh(beta / (2 * n));
        const double eps = std::sqrt(std::pow(10, a_db / 10) - 1);
        const double v = std::asinh(1 / eps) / n;
        const double scale = p.ripple_edge ? 1 : std::cosh(v);
        std::vector<double> a(e.g.size());
        std::vector<double> b(e.g.size());
        for (int k = 1; k <= n; ++k) {
            a[k] = std::sin((2 * k - 1) * pi / (2 * n));
            b[k] = gamma * gamma + std::pow(std::sin(k * pi / n), 2);
        }
        e.g[1] = 2 * a[1] / gamma;
        for (int k = 2; k <= n; ++k)
            e.g[k] = 4 * a[k - 1] * a[k] / (b[k - 1] * e.g[k - 1]);
        for (int k = 1; k <= n; ++k)
            e.g[k] *= scale;
        if (n % 2 == 0)
            e.load_ratio = std::pow(std::tanh(beta / 4), 2);
        // A 3 dB design moves the ripple edge down by cosh(v).
        e.edge_hz = f0 / scale;
        e.edge_db = a_db;
    }
    if (n % 2 == 1 && zload != zsrc) {
        const double r = zload / zsrc;
        const int m = (n + 1) / 2;
        e.g[m] *= m % 2 == 1 ? (r + 1) / (2 * r) : (r + 1) / 2;
        for (int j = m + 1; j <= n; ++j)
            e.g[j] = j % 2 == 1 ? e.g[j] / r : e.g[j] * r;
        e.load_ratio = r;
    }
    return e;
}

std::string with_decimals(double v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// The value texts of the CAP and IND statements, in file order.
std::vector<std::string> element_values(const std::string& netlist)
{
    std::vector<std::string> out;
    std::istringstream in(netlist);
    std::string line;
    while (std::getline(in, line)) {
        for (const char* key : {"C=", "L="}) {
            const std::size_t at = line.find(key);
            if (at != std::string::npos && line.find("CAP") + line.find("IND") != 2 * std::string::npos) {
                std::string v = line.substr(at + 2);
                while (!v.empty() && (v.back() == '\r' || v.back() == ' '))
                    v.pop_back();
                out.push_back(v);
            }
        }
    }
    return out;
}

// The loss below the largest |S21| that "trovex check --at" prints.
double below_largest(const std::string& out)
{
    const std::size_t at = out.find(" dB below the largest |S21|");
    if (at == std::string::npos)
        return NAN;
    const std::size_t from = out.rfind('(', at);
    return std::strtod(out.c_str() + from + 1, nullptr);
}

std::string text_of(double v)
{
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
}

// A fresh directory, removed again with what it holds.
struct Scratch {
    std::string path = vt_make_temp_dir();
    Scratch() = default;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() { vt_remove_temp_dir(path); }
};

class Normalised : public ::testing::TestWithParam<Row> {};

TEST_P(Normalised, ScreensCommandAndCheckAgree)
{
    const Row& row = GetParam();
    const Prototype& p = row.proto;
    const bool unequal = row.zload != row.z;
    for (int n = 1; n <= 15; n += unequal ? 2 : 1) {
        SCOPED_TRACE(std::to_string(n) + " poles");
        const double zload = n % 2 == 1 ? row.zload : row.z;
        const Expected e = prototype(p, n, row.z, zload);
        const double load = e.load_ratio * row.z;
        // The file states a Chebychev load with two decimals.
        const bool refused = p.ripple_db > 0 && std::fabs(std::round(load * 100) / 100 - load) > 0.01 * load;

        LadderKeys k;
        k.freq_mhz = -1;
        k.poles = n;
        k.ripple_db = p.ripple_db;
        k.ripple_edge = p.ripple_edge;
        k.zsrc = row.z;
        k.zload = zload;
        std::vector<KeyStep> script = ladder_design_script(k);

        std::vector<std::string> args = {
            "design",          p.name, "lowpass",      "--freq", "-1",   "--poles",
            std::to_string(n), "--z",  text_of(row.z), "-o",     "f.ckt"};
        if (p.ripple_db > 0)
            args.insert(args.end(),
                        {"--ripple", text_of(p.ripple_db), "--edge", p.ripple_edge ? "ripple" : "3db"});
        if (n % 2 == 1)
            args.insert(args.end(), {"--zload", text_of(zload)});
        Scratch dir;
        ASSERT_FALSE(dir.path.empty());
        const ProgramRun designed = run_without_terminal(TROVEX_BIN, args, dir.path);

        if (refused) {
            script.push_back({" This design cannot be computed.", " ", true});
            script.push_back({"Do you want to continue? (Y/any key)", "n"});
            const SavedDesign r = run_for_file(TROVEX_BIN, {}, script, "trovex.ckt");
            EXPECT_EQ(r.error.rfind("trovex.ckt is missing or empty", 0), 0u) << r.error;
            ASSERT_EQ(r.screens.size(), 1u) << r.error;
            EXPECT_EQ(r.screens[0].find("(S)ave to file"), std::string::npos) << r.screens[0];
            EXPECT_EQ(designed.status, 3);
            EXPECT_EQ(designed.err, "trovex design: This design cannot be computed.\n");
            continue;
        }

        script.push_back({"(S)ave to file (P)rint or (C)ont?", "", true});
        const SavedDesign saved = save_design(TROVEX_BIN, script);
        ASSERT_TRUE(saved) << saved.error;
        ASSERT_EQ(designed.status, 0) << designed.err;
        EXPECT_EQ(read_bytes(dir.path + "/f.ckt"), saved.netlist);

        // Shunt capacitors g / R farads, series coils g R henries.
        const std::vector<std::string> values = element_values(saved.netlist);
        ASSERT_EQ(values.size(), static_cast<std::size_t>(n)) << saved.netlist;
        ASSERT_EQ(saved.screens.size(), 1u);
        for (int i = 1; i <= n; ++i) {
            const bool shunt = i % 2 == 1;
            const double want = shunt ? e.g[i] / row.z * 1e12 : e.g[i] * row.z * 1e9;
            const double got = std::strtod(values[i - 1].c_str(), nullptr);
            EXPECT_NEAR(got, want, 0.0005 + 1e-13 * want) << "position " << i;
            // The table shows the very text the file holds.
            const std::string line = "  " + values[i - 1] + (shunt ? " pF par" : " nH ser");
            EXPECT_NE(saved.screens[0].find(line), std::string::npos) << line << "\n" << saved.screens[0];
        }
        if (p.ripple_db > 0) {
            const std::string stated = "!  Load r = " + with_decimals(load, 2) + " ohms";
            EXPECT_NE(saved.netlist.find(stated), std::string::npos) << stated << "\n" << saved.netlist;
        }

        // trovex check with the design's terminations: the edge where the
        // design puts it.
        const std::string edge_mhz = text_of(e.edge_hz / 1e6);
        const ProgramRun checked =
            run_without_terminal(TROVEX_BIN,
                                 {"check", "f.ckt", "--source", text_of(row.z), "--load", text_of(load),
                                  "--from", "1e-9", "--at", edge_mhz},
                                 dir.path);
        ASSERT_EQ(checked.status, 0) << checked.err;
        EXPECT_NEAR(below_largest(checked.out), e.edge_db, 0.0025) << checked.out;
        if (p.ripple_db == 0) {
            const std::size_t at = checked.out.find("-3 dB points       ");
            ASSERT_NE(at, std::string::npos) << checked.out;
            const double edge = std::strtod(checked.out.c_str() + at + 19, nullptr);
            EXPECT_NEAR(edge, e.edge_hz, 2e-4 * e.edge_hz) << checked.out;
            EXPECT_EQ(checked.out.compare(at + 19 + 7, 3, " Hz"), 0) << checked.out;
        }
    }
}

const Prototype butterworth{"butterworth", 0, false};
const Prototype chebychev_ripple_edge{"chebychev", 0.5, true};
// 1 dB: a load of 0.376 ohms, "0.38", at 1 ohm.
const Prototype chebychev_3db_edge{"chebychev", 1, false};

INSTANTIATE_TEST_SUITE_P(
    Ladders, Normalised,
    ::testing::Values(Row{butterworth, 1, 1}, Row{butterworth, 50, 50}, Row{butterworth, 1000, 1000},
                      Row{butterworth, 1, 3}, Row{butterworth, 50, 150}, Row{butterworth, 1000, 250},
                      Row{chebychev_ripple_edge, 1, 1}, Row{chebychev_ripple_edge, 50, 50},
                      Row{chebychev_ripple_edge, 1000, 1000}, Row{chebychev_ripple_edge, 1, 3},
                      Row{chebychev_ripple_edge, 50, 150}, Row{chebychev_ripple_edge, 1000, 250},
                      Row{chebychev_3db_edge, 1, 1}, Row{chebychev_3db_edge, 50, 50},
                      Row{chebychev_3db_edge, 1000, 1000}, Row{chebychev_3db_edge, 1, 3},
                      Row{chebychev_3db_edge, 50, 150}, Row{chebychev_3db_edge, 1000, 250}),
    [](const ::testing::TestParamInfo<Row>& p) {
        const Row& r = p.param;
        std::string name = std::string(r.proto.name) +
                           (r.proto.ripple_db == 0 ? ""
                            : r.proto.ripple_edge  ? "RippleEdge"
                                                   : "ThreeDbEdge") +
                           "_" + std::to_string(static_cast<int>(r.z)) + "ohms";
        if (r.zload != r.z)
            name += "_into" + std::to_string(static_cast<int>(r.zload));
        return name;
    });

} // namespace
