// ctest-labels: spice pty e2e
// The converters checked on the circuit they describe: a ladder the real
// trovex saved, and the dual network its converter wrote for it, are both
// simulated with ngspice, the dual between the terminations the duality
// asks (z^2 / Rs and z^2 / Rl); the transfer must be the same.  The ARD
// form of every kind of netlist must simulate as the netlist itself.

#include "support/file_bytes.h"
#include "support/saved_design.h"
#include "support/spice_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>
#include <string>

namespace {

enum Type { lp = 0, hp = 1 };

// Largest |S21| difference between two responses at the same frequencies.
double largest_difference(const spice::Response& a, const spice::Response& b, std::string& where)
{
    double worst = 0;
    if (a.points.size() != b.points.size()) {
        where = "the responses have different frequencies";
        return INFINITY;
    }
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        const double d = std::abs(a.points[i].s21_db - b.points[i].s21_db);
        if (d > worst) {
            worst = d;
            std::ostringstream o;
            o << a.points[i].hz / 1e6 << " MHz: " << a.points[i].s21_db << " dB against "
              << b.points[i].s21_db;
            where = o.str();
        }
    }
    return worst;
}

// From a tenth of the cut-off to three times it.
std::vector<spice::Sweep> around(double cutoff_hz)
{
    return {spice::log_sweep(cutoff_hz / 10, cutoff_hz * 3, 60)};
}

// Simulates a netlist and its dual for a source rs and load rl, the dual
// taken for impedance z; returns the largest difference of |S21| in dB.
void expect_same_transfer(const std::string& name, const std::string& ckt, const std::string& dual, double rs,
                          double rl, double z, double cutoff_hz)
{
    const spice::Circuit c = spice::parse_touchstone(ckt);
    ASSERT_TRUE(c) << name << ": " << c.error << "\n" << ckt;
    const spice::Circuit d = spice::parse_ard(dual);
    ASSERT_TRUE(d) << name << ": the dual: " << d.error << "\n" << dual;
    EXPECT_EQ(d.elements.size(), c.elements.size()) << name;
    const spice::Response r = spice::simulate(c, {rs, rl}, around(cutoff_hz));
    ASSERT_TRUE(r) << name << ": " << r.error;
    const spice::Response rd = spice::simulate(d, {z * z / rs, z * z / rl}, around(cutoff_hz));
    ASSERT_TRUE(rd) << name << ": the dual: " << rd.error;
    std::string where;
    EXPECT_LE(largest_difference(r, rd, where), 0.01) << name << ", worst at " << where << "\n"
                                                      << ckt << "\nits dual:\n"
                                                      << dual;
}

struct Design {
    const char* name;
    vt::LadderKeys keys;
    double z; // the impedance typed for the dual
};

void PrintTo(const Design& d, std::ostream* os)
{
    *os << d.name;
}

class DualResponse : public ::testing::TestWithParam<Design> {};

TEST_P(DualResponse, DualOfTheSavedLadderHasItsTransfer)
{
    const Design& d = GetParam();
    const vt::LadderKeys& k = d.keys;
    const vt::SavedDesign saved = vt::save_design(TROVEX_BIN, vt::ladder_design_script(k));
    ASSERT_TRUE(saved) << d.name << ": " << saved.error;
    const vt::SavedDesign dual = vt::convert_netlist(TROVEX_BIN, saved.netlist, k.type == lp ? 3 : 4, d.z);
    ASSERT_TRUE(dual) << d.name << ": " << dual.error;
    // The load: the one the ladder names in its "Load r" comment, else the
    // one entered.
    const spice::Circuit c = spice::parse_touchstone(saved.netlist);
    const double rl = c.load_r.value_or(k.poles % 2 != 0 ? k.zload : k.zsrc);
    if (k.ripple_db > 0 && k.poles % 2 == 0) {
        EXPECT_TRUE(c.load_r.has_value()) << d.name << ": an even Chebychev ladder names its load";
    }
    expect_same_transfer(d.name, saved.netlist, dual.netlist, k.zsrc, rl, d.z, k.freq_mhz * 1e6);
}

vt::LadderKeys ladder(Type type, int poles, double ripple_db, double zsrc = 50)
{
    vt::LadderKeys k;
    k.type = type;
    k.freq_mhz = 10;
    k.poles = poles;
    k.ripple_db = ripple_db;
    k.zsrc = zsrc;
    k.zload = zsrc;
    return k;
}

INSTANTIATE_TEST_SUITE_P(Ladders, DualResponse,
                         ::testing::Values(Design{"ButterworthLowPass3", ladder(lp, 3, 0), 50},
                                           Design{"ButterworthLowPass4", ladder(lp, 4, 0), 50},
                                           Design{"ButterworthLowPass5ForOtherImpedance", ladder(lp, 5, 0),
                                                  100},
                                           Design{"ChebychevLowPass3", ladder(lp, 3, 0.5), 50},
                                           Design{"ChebychevLowPass4", ladder(lp, 4, 0.5), 50},
                                           Design{"ChebychevLowPass5", ladder(lp, 5, 0.1), 50},
                                           Design{"ButterworthHighPass3", ladder(hp, 3, 0), 50},
                                           Design{"ButterworthHighPass4", ladder(hp, 4, 0), 50},
                                           Design{"ButterworthHighPass5", ladder(hp, 5, 0), 50},
                                           Design{"ChebychevHighPass3At75", ladder(hp, 3, 0.5, 75), 75},
                                           Design{"ChebychevHighPass4", ladder(hp, 4, 1), 50},
                                           Design{"ChebychevHighPass5", ladder(hp, 5, 0.1), 50}),
                         [](const ::testing::TestParamInfo<Design>& p) { return std::string(p.param.name); });

// Elliptic ladders as the elliptic flow saves them (trap statements in the
// forms of both halves of the ladder, the second half from four zeros on),
// 50 ohms at both ends.
TEST(DualResponse, DualOfEllipticLaddersHasTheirTransfer)
{
    struct Case {
        const char* fixture;
        int task;
        double cutoff_mhz;
    };
    const Case cases[] = {
        {"convert/elliptic_lp_2zeros.ckt", 3, 10},   {"convert/elliptic_lp_3zeros.ckt", 3, 10},
        {"elliptic_lp_4z_10_12mhz_70db.ckt", 3, 10}, {"convert/elliptic_hp_2zeros.ckt", 4, 15},
        {"convert/elliptic_hp_3zeros.ckt", 4, 13},   {"convert/elliptic_hp_4zeros.ckt", 4, 800},
    };
    for (const Case& c : cases) {
        const std::string ckt = read_bytes(std::string(FIXTURE_DIR) + "/" + c.fixture);
        ASSERT_FALSE(ckt.empty()) << c.fixture;
        const vt::SavedDesign dual = vt::convert_netlist(TROVEX_BIN, ckt, c.task, 50);
        ASSERT_TRUE(dual) << c.fixture << ": " << dual.error;
        expect_same_transfer(c.fixture, ckt, dual.netlist, 50, 50, 50, c.cutoff_mhz * 1e6);
    }
}

// Task 2 rewrites the statements without touching a value: the ARD netlist
// simulates as the netlist it came from, lossy resonators included.
TEST(ArdResponse, ArdFormSimulatesAsTheNetlist)
{
    const char* fixtures[] = {
        "lowpass_bw3_10mhz.ckt",
        "convert/lowpass_cheb01_ripple_n3_30mhz_50to75.ckt",
        "convert/highpass_cheb05_3db_n4_10mhz.ckt",
        "convert/bandpass_bw3_100mhz_bw10.ckt",
        "convert/bandreject_cheb05_3db_n5_14m2_50to75.ckt",
        "convert/nbp_unmatched_bw3_10mhz.ckt",
        "narrowbp_bw3_10mhz_1000nh_matched50.ckt",
        "convert/nbp_matched_bw2_1000mhz.ckt",
        "convert/elliptic_lp_3zeros.ckt",
        "convert/elliptic_hp_3zeros.ckt",
    };
    for (const char* name : fixtures) {
        SCOPED_TRACE(name);
        const std::string ckt = read_bytes(std::string(FIXTURE_DIR) + "/" + name);
        ASSERT_FALSE(ckt.empty());
        const vt::SavedDesign ard = vt::convert_netlist(TROVEX_BIN, ckt, 2);
        ASSERT_TRUE(ard) << ard.error;
        const spice::Circuit c = spice::parse_touchstone(ckt);
        ASSERT_TRUE(c) << c.error;
        const spice::Circuit a = spice::parse_ard(ard.netlist);
        ASSERT_TRUE(a) << a.error << "\n" << ard.netlist;
        ASSERT_EQ(a.elements.size(), c.elements.size());
        EXPECT_EQ(a.load_r, c.load_r);
        // Centred on the design frequency of the header.
        const double f = std::stod(ckt.substr(ckt.find("Fo:") + 3)) * 1e6;
        const spice::Terminations t{50, c.load_r.value_or(50)};
        const spice::Response r = spice::simulate(c, t, around(f));
        const spice::Response ra = spice::simulate(a, t, around(f));
        ASSERT_TRUE(r && ra) << r.error << ra.error;
        std::string where;
        EXPECT_LE(largest_difference(r, ra, where), 1e-9) << where;
    }
}

} // namespace
