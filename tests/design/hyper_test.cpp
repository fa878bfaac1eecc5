/*
 * Checks the power and hyperbolic functions against known values, the standard library and each
 * other. Most tolerances scale with the expected result, because sinh and cosh grow to about 2.4e8
 * at 20, while tanh stays within 1 and gets an absolute bound.
 */
#include "design/hyper.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

TEST(Power, SignRuleAndZeroBase)
{
    struct Case {
        double x, y, want;
    };
    // A negative base gives the negated power of its magnitude: (-4, 0.5) yields -2, where
    // std::pow would return NaN.
    const Case cases[] = {
        {0, 0, 1},    {0, 2.5, 0}, {-2, 3, -8}, {-4, 0.5, -2}, {9, 0.5, 3}, {10, 0.05, std::pow(10.0, 0.05)},
        {2, -1, 0.5},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(tvx::power(c.x, c.y), c.want, 1e-12 * std::fabs(c.want) + 1e-15)
            << "power(" << c.x << ", " << c.y << ")";
    }
}

TEST(Hyperbolic, ValuesAtZero)
{
    EXPECT_EQ(tvx::cosh(0), 1.0);
    EXPECT_EQ(tvx::sinh(0), 0.0);
    EXPECT_EQ(tvx::tanh(0), 0.0);
    EXPECT_EQ(tvx::arcsinh(0), 0.0);
}

TEST(Hyperbolic, AgreeWithLibraryOverTheWorkingRange)
{
    // Zero is left out because the coth comparison divides by tanh(x).
    for (double x : {-20.0, -3.0, -0.7, -1e-3, 1e-3, 0.02878, 0.5, 1.0, 2.5, 20.0}) {
        EXPECT_NEAR(tvx::cosh(x), std::cosh(x), 1e-14 * std::cosh(x)) << x;
        EXPECT_NEAR(tvx::sinh(x), std::sinh(x), 1e-13 * std::fabs(std::sinh(x))) << x;
        EXPECT_NEAR(tvx::tanh(x), std::tanh(x), 1e-13) << x;
        EXPECT_NEAR(tvx::coth(x), 1 / std::tanh(x), 1e-12 * std::fabs(1 / std::tanh(x))) << x;
    }
    // tanh stays finite where e^x overflows.
    EXPECT_EQ(tvx::tanh(800), 1.0);
    EXPECT_EQ(tvx::tanh(-800), -1.0);
}

TEST(Arcsinh, OddAndInverseOfSinh)
{
    for (double x : {0.1, 0.5, 1.0, 2.8628, 10.0}) {
        EXPECT_NEAR(tvx::arcsinh(-x), -tvx::arcsinh(x), 1e-12) << x;
        EXPECT_NEAR(tvx::sinh(tvx::arcsinh(x)), x, 1e-12 * x) << x;
    }
}

} // namespace
