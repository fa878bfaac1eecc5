// The coil arithmetic and the reading of typed numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "coilwind/coil.h"
#include "coilwind/number_text.h"

namespace {

using coilwind::parse_leading_real;
using coilwind::parse_leading_whole;
using coilwind::WholeStatus;

// The unrounded root must give back the inductance through Wheeler's
// formula L = r^2 n^2 / (9 r + 10 l) with the winding length l = (n + 1) w.
TEST(coil_turns, RootSatisfiesWheelerFormula)
{
    struct Case {
        int gauge;
        double inductance_uh;
        double diameter_mils;
    };
    const Case cases[] = {
        {20, 1.0, 500.0},   {8, 0.1, 250.0},  {40, 10.0, 100.0},  {16, 0.5, 1000.0},
        {12, 25.0, 2000.0}, {30, 0.01, 50.0}, {24, 100.0, 375.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gauge);
        const double w = coilwind::wire_diameter_mils(c.gauge) / 1000.0;
        const double r = c.diameter_mils / 1000.0 / 2.0;
        const std::optional<double> n = coilwind::solenoid_turns(w, c.inductance_uh, r);
        ASSERT_TRUE(n.has_value());
        EXPECT_GT(*n, 0.0);
        const double back = r * r * *n * *n / (9.0 * r + 10.0 * (*n + 1.0) * w);
        EXPECT_NEAR(back, c.inductance_uh, c.inductance_uh * 1e-12);
    }
}

TEST(coil_turns, NoInductanceNeedsNoTurns)
{
    const std::optional<double> n = coilwind::turns_required(20, 0.0, 500.0);
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(*n, 0.0);
}

// Inputs without a finite root give no value instead of NaN or infinity.
TEST(coil_turns, NoFiniteRootGivesNoValue)
{
    // Zero radius: division by zero.
    EXPECT_FALSE(coilwind::solenoid_turns(0.03196, 1.0, 0.0).has_value());
    // A + B = 0.09 - 0.6375 < 0.
    EXPECT_FALSE(coilwind::solenoid_turns(0.03, -1.0, 0.25).has_value());
    // A overflows.
    EXPECT_FALSE(coilwind::turns_required(20, 1e200, 500.0).has_value());
    // r * r underflows to 0.
    EXPECT_FALSE(coilwind::turns_required(20, 1.0, 1e-300).has_value());
}

// Halves go up; printf alone would turn the exact binary 0.125 into 0.12.
TEST(coil_rounding, HalvesUpOtherwiseNearest)
{
    struct Case {
        double n;
        double rounded;
    };
    const Case cases[] = {
        {0.125, 0.13},  {2.375, 2.38},  {0.375, 0.38}, {1.0049, 1.0},
        {9.4551, 9.46}, {139.6, 139.6}, {0.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(coilwind::round_hundredths(c.n), c.rounded) << c.n;
    }
}

// Two AWG gauges apart, diameters differ by 92^(2/39) = 1.2610; a mistyped
// table entry breaks the ratio.
TEST(coil_wire_table, EvenGaugesFollowAwgRatio)
{
    for (int g = coilwind::min_gauge; g < coilwind::max_gauge; g += 2) {
        const double ratio = coilwind::wire_diameter_mils(g) / coilwind::wire_diameter_mils(g + 2);
        EXPECT_NEAR(ratio, 1.2610, 0.005) << "gauges " << g << " and " << g + 2;
    }
    EXPECT_DOUBLE_EQ(coilwind::wire_diameter_mils(8), 128.5);
    EXPECT_DOUBLE_EQ(coilwind::wire_diameter_mils(40), 3.145);
    EXPECT_DOUBLE_EQ(coilwind::wire_diameter_mils(42), 3.145);
}

// Every gauge of the wire table; a slip in a last digit stays inside the
// ratio test's tolerance but changes the turns.
TEST(coil_wire_table, DiameterOfEveryEvenGauge)
{
    const struct {
        int gauge;
        double mils;
    } cases[] = {
        {8, 128.5},  {10, 101.9}, {12, 80.81}, {14, 64.08}, {16, 50.82}, {18, 40.3},
        {20, 31.96}, {22, 25.35}, {24, 20.1},  {26, 15.94}, {28, 12.64}, {30, 10.03},
        {32, 7.95},  {34, 6.305}, {36, 5.0},   {38, 3.965}, {40, 3.145},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(coilwind::wire_diameter_mils(c.gauge), c.mils) << "gauge " << c.gauge;
    }
}

TEST(coil_number_text, LeadingReal)
{
    struct Case {
        const char* line;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"20", 20.0},           {"  20 gauge", 20.0},    {"\t1.5e2", 150.0},    {"+.5", 0.5},
        {"-3", -3.0},           {"0.1\t uH", 0.1},       {"", std::nullopt},    {"   ", std::nullopt},
        {"abc", std::nullopt},  {"20x", std::nullopt},   {"1,5", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt},  {"1e999", std::nullopt}, {"+", std::nullopt},   {"-", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("line \"") + c.line + "\"");
        EXPECT_EQ(parse_leading_real(c.line), c.value);
    }
}

TEST(coil_number_text, LeadingWhole)
{
    struct Case {
        const char* line;
        WholeStatus status;
        long long value;
    };
    const Case cases[] = {
        {"20", WholeStatus::whole, 20},      {" 20 gauge", WholeStatus::whole, 20},
        {"-7", WholeStatus::whole, -7},      {"+8", WholeStatus::whole, 8},
        {"20.5", WholeStatus::not_whole, 0}, {"20.0", WholeStatus::not_whole, 0},
        {"2e1", WholeStatus::not_whole, 0},  {"x", WholeStatus::not_a_number, 0},
        {"", WholeStatus::not_a_number, 0},  {"20ga", WholeStatus::not_a_number, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("line \"") + c.line + "\"");
        const coilwind::WholeNumber w = parse_leading_whole(c.line);
        EXPECT_EQ(w.status, c.status);
        if (c.status == WholeStatus::whole) {
            EXPECT_EQ(w.value, c.value);
        }
    }
}

// Values beyond the integer range stay out of the gauge range and keep
// whether they are odd, so the right messages are shown.
TEST(coil_number_text, HugeWholeNumbersKeepSignAndParity)
{
    const coilwind::WholeNumber odd = parse_leading_whole("99999999999999999999999");
    ASSERT_EQ(odd.status, WholeStatus::whole);
    EXPECT_GT(odd.value, 40);
    EXPECT_NE(odd.value % 2, 0);

    const coilwind::WholeNumber even = parse_leading_whole("-99999999999999999999998");
    ASSERT_EQ(even.status, WholeStatus::whole);
    EXPECT_LT(even.value, 8);
    EXPECT_EQ(even.value % 2, 0);
}

} // namespace
