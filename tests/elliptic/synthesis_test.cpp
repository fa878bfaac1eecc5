#include "design/fixed_format.h"
#include "elliptic/order_estimate.h"
#include "elliptic/synthesis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace tvx;

namespace {

using Texts = std::vector<std::string>;

EllipticDesign design(double fp_mhz, double fs_mhz, int zeros, double rejection, double ohms = 50)
{
    return elliptic_synthesis(EllipticRequirements{fp_mhz * 1000, fs_mhz * 1000, zeros, rejection, ohms});
}

// The values as the result screen writes them.
Texts capacitors_pf(const EllipticDesign& d)
{
    Texts t;
    for (int i = 1; i <= d.zeros + 1; ++i)
        t.push_back(fixed_format(d.b[static_cast<std::size_t>(i)] * 1e12, 5, 2));
    return t;
}

Texts traps(const EllipticDesign& d)
{
    Texts t;
    for (std::size_t i = 1; i <= static_cast<std::size_t>(d.zeros); ++i)
        t.push_back(fixed_format(d.p[i] / 1000, 4, 3) + " MHz " + fixed_format(d.cr[i] * 1e12, 5, 2) +
                    " pF " + fixed_format(d.lr[i] * 1e9, 5, 2) + " nH");
    return t;
}

} // namespace

TEST(EllipticSynthesis, WorkedDesigns)
{
    struct Case {
        const char* name;
        double fp, fs;
        int zeros;
        double rejection;
        bool low_pass;
        const char* q;
        const char* ripple;
        const char* three_db;
        Texts b;     // B(1) .. B(m + 1); empty: not checked
        Texts traps; // zero, capacitor, coil of trap 1 .. m; empty: not checked
    };
    const Case cases[] = {
        {"LP 10/15, 2 zeros, 40 dB",
         10,
         15,
         2,
         40,
         true,
         "10.2806",
         "0.046",
         "11.232",
         {"275.45", "206.72", "475.72"},
         {"23.319 MHz 48.36 pF 963.28 nH", "15.574 MHz 145.03 pF 720.08 nH"}},
        {"HP 15/10, 2 zeros, 40 dB",
         15,
         10,
         2,
         40,
         false,
         "10.2806",
         "0.046",
         "13.354",
         {"245.23", "326.76", "141.99"},
         {"6.432 MHz 1396.84 pF 438.26 nH", "9.631 MHz 465.76 pF 586.28 nH"}},
        {"LP 10/15, 3 zeros, 50 dB", 10, 15, 3, 50, true, "20.7344", "0.001", "11.811", {}, {}},
        {"HP 15/10, 3 zeros, 50 dB",
         15,
         10,
         3,
         50,
         false,
         "20.7344",
         "0.001",
         "12.700",
         {},
         {"4.859 MHz 2243.43 pF 478.25 nH", "8.240 MHz 573.61 pF 650.43 nH",
          "9.813 MHz 503.25 pF 522.70 nH"}},
        {"LP 10/12, 1 zero, 20 dB: no zero shifting",
         10,
         12,
         1,
         20,
         true,
         "4.2161",
         "2.120",
         "10.311",
         {"648.39", "648.39"},
         {"13.036 MHz 414.04 pF 359.98 nH"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EllipticDesign d = design(c.fp, c.fs, c.zeros, c.rejection);
        EXPECT_EQ(d.status, EllipticStatus::Ok);
        EXPECT_EQ(d.low_pass, c.low_pass);
        EXPECT_EQ(fixed_format(d.min_q, 5, 4), c.q);
        EXPECT_EQ(fixed_format(d.ripple, 1, 3), c.ripple);
        EXPECT_EQ(fixed_format(d.three_db / 1000, 4, 3), c.three_db);
        if (!c.b.empty()) {
            EXPECT_EQ(capacitors_pf(d), c.b);
        }
        if (!c.traps.empty()) {
            EXPECT_EQ(traps(d), c.traps);
        }
        // Every trap resonates at its zero.
        for (std::size_t i = 1; i <= static_cast<std::size_t>(d.zeros); ++i) {
            const double f = 1 / (2 * std::numbers::pi * std::sqrt(d.lr[i] * d.cr[i]));
            EXPECT_NEAR(f / (d.p[i] * 1000), 1, 1e-12) << "trap " << i;
        }
    }
}

// The dialogue's figures are the ones the synthesis returns.
TEST(EllipticSynthesis, FiguresOfTheDialogueAgreeWithTheDesign)
{
    const EllipticDesign d = design(10, 15, 2, 40);
    const double u = elliptic_modular_ratio(10000, 15000, 2);
    EXPECT_EQ(u, d.u);
    EXPECT_EQ(minimum_component_q(u, 2), d.min_q);
    EXPECT_EQ(elliptic_ripple(u, 40), d.ripple);
    EXPECT_EQ(three_db_estimate(10000, 15000, real_pole_tangent(u, 40)), d.three_db);
    // The modular ratio is symmetric in the two edges.
    EXPECT_EQ(elliptic_modular_ratio(15000, 10000, 2), u);
}

// Fifteen zeros use the zero products up to index 30; negative elements of
// wide transitions are kept with their sign.
TEST(EllipticSynthesis, ManyZerosAndNegativeElements)
{
    const EllipticDesign fifteen = design(10, 15, 15, 60);
    EXPECT_EQ(fifteen.status, EllipticStatus::Ok);
    EXPECT_GT(fifteen.p[15], 10000);
    for (const auto& [fp, fs, zeros, rejection] :
         {std::tuple{10.0, 30.0, 3, 40.0}, std::tuple{10.0, 11.0, 7, 40.0},
          std::tuple{10.0, 30.0, 15, 60.0}}) {
        SCOPED_TRACE(std::to_string(zeros) + " zeros");
        const EllipticDesign d = design(fp, fs, zeros, rejection);
        EXPECT_EQ(d.status, EllipticStatus::Ok);
        bool negative = false;
        for (std::size_t i = 1; i <= static_cast<std::size_t>(zeros) + 1; ++i)
            negative = negative || d.b[i] < 0 ||
                       (i <= static_cast<std::size_t>(zeros) && (d.lr[i] < 0 || d.cr[i] < 0));
        EXPECT_TRUE(negative);
    }
}

TEST(EllipticSynthesis, DesignsPastTheRealType)
{
    // A huge edge ratio makes S overflow.
    EXPECT_EQ(design(1e-6, 1e9, 15, 60).status, EllipticStatus::OutOfRange);
    EXPECT_FALSE(std::isfinite(elliptic_discrimination(elliptic_modular_ratio(1e-3, 1e12, 15))));
    // No design for a number of zeros outside 1..15.
    EXPECT_EQ(design(10, 15, 0, 40).status, EllipticStatus::OutOfRange);
    EXPECT_EQ(design(10, 15, 16, 40).status, EllipticStatus::OutOfRange);
    // A rejection past the real range.
    EXPECT_EQ(design(10, 15, 2, 1e6).status, EllipticStatus::OutOfRange);
    // An impedance so small that the capacitors overflow.
    EXPECT_EQ(design(10, 15, 2, 40, 1e-320).status, EllipticStatus::OutOfRange);
    // Fifteen zeros, 10/30 MHz, 630 dB: rounding in the zero shifting leaves
    // nothing of the element values.
    EXPECT_EQ(design(10, 30, 15, 630).status, EllipticStatus::Inaccurate);
}

TEST(EllipticOrderEstimate, WorkedEstimates)
{
    struct Case {
        double fp, fs, attenuation, ripple;
        const char* theta_deg;
        const char* d1;
        const char* d2;        // "" not checked
        const char* plus_half; // "" not checked
        int order;
        int zeros;
    };
    const Case cases[] = {
        {10, 15, 60, 0.1, "41.81", "14.357", "-16.328", "6.655", 7, 4},
        {15, 10, 60, 0.1, "41.81", "14.357", "-16.328", "6.655", 7, 4},
        {10, 12, 60, 0.1, "56.44", "16.426", "-16.328", "", 6, 3},
        {12, 10, 60, 0.1, "56.44", "16.426", "-16.328", "", 6, 3},
        {10, 20, 40, 0.5, "30.00", "", "", "4.005", 4, 2},
        {20, 10, 40, 0.5, "30.00", "", "", "4.005", 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fp) + " / " + std::to_string(c.fs));
        const EllipticOrderEstimate e = elliptic_order_estimate(c.fp, c.fs, c.attenuation, c.ripple);
        ASSERT_TRUE(e.ok);
        EXPECT_EQ(fixed_format(e.theta * 180 / std::numbers::pi, 1, 2), c.theta_deg);
        if (*c.d1 != 0) {
            EXPECT_EQ(fixed_format(e.d1, 1, 3), c.d1);
        }
        if (*c.d2 != 0) {
            EXPECT_EQ(fixed_format(e.d2, 1, 3), c.d2);
        }
        if (*c.plus_half != 0) {
            EXPECT_EQ(fixed_format(e.quotient + 0.5, 1, 3), c.plus_half);
        }
        EXPECT_EQ(e.order, c.order);
        EXPECT_EQ(suggested_zeros(e.order), c.zeros);
    }
}

TEST(EllipticOrderEstimate, NoEstimateAndSmallOrders)
{
    EXPECT_FALSE(elliptic_order_estimate(10, 10, 60, 0.1).ok);
    // A ripple so small that 10^(ripple/10) - 1 is 0: the logarithm has no value.
    EXPECT_FALSE(elliptic_order_estimate(10, 15, 60, 1e-300).ok);
    // An order past a 16-bit integer.
    EXPECT_FALSE(elliptic_order_estimate(10, 15, 1e6, 0.1).ok);
    // A requirement met without any zero still needs the one zero a design has.
    const EllipticOrderEstimate easy = elliptic_order_estimate(10, 20, 0, 100);
    ASSERT_TRUE(easy.ok);
    EXPECT_LT(easy.order, 0);
    EXPECT_EQ(suggested_zeros(easy.order), 1);
    EXPECT_EQ(suggested_zeros(0), 1);
    EXPECT_EQ(suggested_zeros(1), 1);
    EXPECT_EQ(suggested_zeros(2), 1);
    EXPECT_EQ(suggested_zeros(3), 2);
    EXPECT_EQ(suggested_zeros(31), 16);
}
