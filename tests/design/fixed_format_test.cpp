#include "design/fixed_format.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

struct Case {
    double v;
    int w;
    int d;
    const char* want;
};

TEST(FixedFormat, Table)
{
    const Case cases[] = {
        // padding and field growth, never cut
        {318.30988618379, 4, 3, "318.310"},
        {1.5, 8, 2, "    1.50"},
        {12345.678, 4, 1, "12345.7"},
        {25.2009, 4, 2, "25.20"},
        {0.1, 4, 1, " 0.1"},
        {7.5, 4, 1, " 7.5"},
        {3.14159, 0, 2, "3.14"},
        // no decimal point with 0 decimals
        {14.2, 3, 0, " 14"},
        {10.0, 3, 0, " 10"},
        {499.6, 4, 0, " 500"},
        {3.0, 1, 0, "3"},
        // negative values keep their sign and are padded in front
        {-17.911, 8, 3, " -17.911"},
        {-0.75, 1, 1, "-0.8"},
        // rounding carries through nines
        {9.9996, 1, 3, "10.000"},
        {-99.96, 1, 1, "-100.0"},
        // values rounding to zero carry no minus sign
        {-0.0004, 6, 3, " 0.000"},
        {-0.0, 1, 2, "0.00"},
        {-0.4, 1, 0, "0"},
        // exact binary ties round away from zero
        {0.125, 1, 2, "0.13"},
        {2.5, 1, 0, "3"},
        {-2.5, 1, 0, "-3"},
        {-0.5, 1, 0, "-1"},
        {3.75, 4, 1, " 3.8"},
        {6.25, 4, 1, " 6.3"},
        {0.0625, 1, 3, "0.063"},
        // not a tie in binary: the nearest result of the stored value
        {2.675, 1, 2, "2.67"},
        {1.005, 1, 2, "1.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tvx::fixed_format(c.v, c.w, c.d), c.want) << c.v << ":" << c.w << ":" << c.d;
    }
}

TEST(FixedFormat, NonFiniteShowsStars)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(tvx::fixed_format(inf, 4, 3), "****");
    EXPECT_EQ(tvx::fixed_format(-inf, 6, 2), "******");
    EXPECT_EQ(tvx::fixed_format(nan, 0, 2), "*");
}

} // namespace
