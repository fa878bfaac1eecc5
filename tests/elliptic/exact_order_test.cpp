// The exact minimum elliptic order against an outside reference, and
// against the estimate and the synthesis of this program.

#include "elliptic/exact_order.h"
#include "elliptic/order_estimate.h"
#include "elliptic/synthesis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tvx;

namespace {

struct Reference {
    double fp, fs, attenuation, ripple;
    int least_order; // scipy.signal.ellipord(fp, fs, ripple, attenuation, analog=True)[0]
    double degree;   // K(k) K'(k1) / (K'(k) K(k1)) from scipy.special.ellipk and ellipkm1
};

// Computed once with SciPy 1.10.1 (Debian python3-scipy): the order is
// ellipord's, the smallest integer order; the degree is the same quotient
// before ceil, to 6 decimals.  A high-pass has fp above fs.
constexpr Reference references[] = {
    {10, 12, 60, 0.1, 8, 7.797412},     {12, 10, 60, 0.05, 9, 8.065245},      {10, 11, 50, 0.1, 9, 8.100053},
    {10, 12, 70, 0.044, 9, 8.996867},   {10, 15, 40, 0.1, 5, 4.762102},       {10, 20, 80, 0.5, 6, 5.796796},
    {1, 1.05, 60, 0.01, 12, 11.708982}, {100, 300, 30, 1.0, 3, 2.245804},     {5, 4, 45, 0.2, 6, 5.872941},
    {20, 10, 100, 0.1, 8, 7.354725},    {10, 10.5, 90, 0.001, 17, 16.468587}, {1, 3, 120, 0.1, 7, 6.955657},
    {10, 12, 20, 3.0, 3, 2.823254},     {50, 49, 40, 0.5, 9, 8.536945},       {7, 9, 66, 0.25, 8, 7.294135},
};

TEST(ExactEllipticOrder, MatchesTheReferenceTable)
{
    for (const Reference& r : references) {
        SCOPED_TRACE(testing::Message() << r.fp << "/" << r.fs << " " << r.attenuation << " dB " << r.ripple);
        const ExactEllipticOrder e = exact_elliptic_order(r.fp, r.fs, r.attenuation, r.ripple);
        ASSERT_TRUE(e.ok);
        EXPECT_NEAR(e.degree, r.degree, 2e-6);
        const int odd = r.least_order % 2 == 0 ? r.least_order + 1 : r.least_order;
        EXPECT_EQ(e.order, odd);
        EXPECT_EQ(e.zeros, (odd - 1) / 2);
        // The same in any unit.
        EXPECT_EQ(exact_elliptic_order(r.fp * 1000, r.fs * 1000, r.attenuation, r.ripple).order, odd);
    }
}

// The worked case: the estimate says order 6 (3 zeros) where 4 are needed;
// 10/11 MHz and the high-pass 12/10 MHz fall short the same way.
TEST(ExactEllipticOrder, ExceedsTheEstimateWhereItFallsShort)
{
    const struct {
        double fp, fs, attenuation, ripple;
        int suggested, exact;
    } cases[] = {
        {10, 12, 60, 0.1, 3, 4},
        {10, 11, 50, 0.1, 3, 4},
        {12, 10, 60, 0.05, 3, 4},
        // The estimate may also ask for more than are needed: no line then.
        {10, 15, 60, 0.1, 4, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fp << "/" << c.fs << " " << c.attenuation << " dB " << c.ripple);
        const EllipticOrderEstimate est = elliptic_order_estimate(c.fp, c.fs, c.attenuation, c.ripple);
        ASSERT_TRUE(est.ok);
        EXPECT_EQ(suggested_zeros(est.order), c.suggested);
        EXPECT_EQ(exact_elliptic_order(c.fp, c.fs, c.attenuation, c.ripple).zeros, c.exact);
    }
}

// The synthesis with the exact number of zeros keeps the ripple at or below
// the one entered for the attenuation; one zero fewer does not.
TEST(ExactEllipticOrder, TheSynthesisAgrees)
{
    for (const Reference& r : references) {
        SCOPED_TRACE(testing::Message() << r.fp << "/" << r.fs << " " << r.attenuation << " dB " << r.ripple);
        const ExactEllipticOrder e = exact_elliptic_order(r.fp, r.fs, r.attenuation, r.ripple);
        ASSERT_TRUE(e.ok);
        if (e.zeros < 1 || e.zeros > max_zeros)
            continue;
        const double enough = elliptic_ripple(elliptic_modular_ratio(r.fp, r.fs, e.zeros), r.attenuation);
        EXPECT_LE(enough, r.ripple * 1.0001);
        if (e.zeros > 1) {
            const double short_one =
                elliptic_ripple(elliptic_modular_ratio(r.fp, r.fs, e.zeros - 1), r.attenuation);
            EXPECT_GT(short_one, r.ripple);
        }
    }
}

TEST(ExactEllipticOrder, EdgesOfTheRange)
{
    // No order for equal edges, nothing to meet when the attenuation is not
    // above the ripple, and no number for entries that are not numbers.
    EXPECT_FALSE(exact_elliptic_order(10, 10, 60, 0.1).ok);
    EXPECT_FALSE(exact_elliptic_order(10, 12, 0.1, 0.1).ok);
    EXPECT_FALSE(exact_elliptic_order(10, 12, 0, 0.1).ok);
    EXPECT_FALSE(exact_elliptic_order(10, 12, 60, 0).ok);
    EXPECT_FALSE(exact_elliptic_order(10, 12, NAN, 0.1).ok);
    EXPECT_FALSE(exact_elliptic_order(10, INFINITY, 60, 0.1).ok);
    EXPECT_FALSE(exact_elliptic_order(0, 12, 60, 0.1).ok);
    // A degree past any order: a rejection beyond a double's powers of ten.
    EXPECT_FALSE(exact_elliptic_order(10, 12, 1e300, 0.1).ok);

    // Past 10^(As/10) and for edges 1e-7 apart the degree still grows as it
    // should: about As / (20 log10(e) pi K/K') for large attenuations.
    const ExactEllipticOrder huge = exact_elliptic_order(10, 12, 7000, 0.1);
    ASSERT_TRUE(huge.ok);
    const ExactEllipticOrder less = exact_elliptic_order(10, 12, 3500, 0.1);
    ASSERT_TRUE(less.ok);
    EXPECT_NEAR(huge.degree / less.degree, 2, 0.01);
    const ExactEllipticOrder close = exact_elliptic_order(10, 10.000001, 100, 0.1);
    ASSERT_TRUE(close.ok);
    EXPECT_GT(close.zeros, 15);
    EXPECT_EQ(close.order % 2, 1);
    // An easy filter: order 1, no zero.
    const ExactEllipticOrder easy = exact_elliptic_order(10, 1000, 3, 1);
    ASSERT_TRUE(easy.ok);
    EXPECT_EQ(easy.order, 1);
    EXPECT_EQ(easy.zeros, 0);
}

// K against its known values: K(0) = pi / 2, K(1/sqrt 2) = Gamma(1/4)^2 / (4 sqrt pi).
TEST(ExactEllipticOrder, CompleteIntegral)
{
    EXPECT_DOUBLE_EQ(complete_elliptic_k(1), std::numbers::pi / 2);
    const double lemniscate = std::pow(std::tgamma(0.25), 2) / (4 * std::sqrt(std::numbers::pi));
    EXPECT_NEAR(complete_elliptic_k(std::sqrt(0.5)), lemniscate, 1e-14);
}

} // namespace
