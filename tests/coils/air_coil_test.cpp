// The air-coil arithmetic: the wire table, the turns and their rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "coils/air_coil.h"

namespace {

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
        const double w = coils::wire_diameter_mils(c.gauge) / 1000.0;
        const double r = c.diameter_mils / 1000.0 / 2.0;
        const std::optional<double> n = coils::solenoid_turns(w, c.inductance_uh, r);
        ASSERT_TRUE(n.has_value());
        EXPECT_GT(*n, 0.0);
        const double back = r * r * *n * *n / (9.0 * r + 10.0 * (*n + 1.0) * w);
        EXPECT_NEAR(back, c.inductance_uh, c.inductance_uh * 1e-12);
    }
}

// The calculator's worked cases, and the inductance that whole turns give
// on the same coil (the formula solved for L), worked by hand.
TEST(coil_turns, WorkedCasesAndWholeTurnsBack)
{
    const struct {
        int gauge;
        double uh;
        double mils;
        double turns;
    } cases[] = {
        {20, 1.0, 500.0, 9.46}, {8, 0.1, 250.0, 9.80}, {40, 10.0, 100.0, 139.60}, {16, 0.5, 1000.0, 3.71}};
    for (const auto& c : cases) {
        EXPECT_EQ(coils::turns_required(c.gauge, c.uh, c.mils), c.turns) << c.gauge;
        EXPECT_TRUE(coils::known_gauge(c.gauge));
    }
    // 9 turns of 20 AWG on 500 mils: 0.25^2 81 / (9 0.25 + 10 0.03196 10).
    EXPECT_NEAR(coils::solenoid_inductance_uh(0.03196, 9, 0.25), 0.9295813441, 1e-9);
    EXPECT_NEAR(coils::solenoid_inductance_uh(0.1285, 10, 0.125), 0.1023918742, 1e-9);
    EXPECT_NEAR(coils::solenoid_inductance_uh(0.05082, 4, 0.5), 0.5681011220, 1e-9);
    for (int g : {7, 9, 42, 6, 0, -8})
        EXPECT_FALSE(coils::known_gauge(g)) << g;
}

TEST(coil_turns, NoInductanceNeedsNoTurns)
{
    const std::optional<double> n = coils::turns_required(20, 0.0, 500.0);
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(*n, 0.0);
}

// Inputs without a finite root give no value instead of NaN or infinity.
TEST(coil_turns, NoFiniteRootGivesNoValue)
{
    // Zero radius: division by zero.
    EXPECT_FALSE(coils::solenoid_turns(0.03196, 1.0, 0.0).has_value());
    // A + B = 0.09 - 0.6375 < 0.
    EXPECT_FALSE(coils::solenoid_turns(0.03, -1.0, 0.25).has_value());
    // A overflows.
    EXPECT_FALSE(coils::turns_required(20, 1e200, 500.0).has_value());
    // r * r underflows to 0.
    EXPECT_FALSE(coils::turns_required(20, 1.0, 1e-300).has_value());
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
        EXPECT_DOUBLE_EQ(coils::round_hundredths(c.n), c.rounded) << c.n;
    }
}

// Two AWG gauges apart, diameters differ by 92^(2/39) = 1.2610; a mistyped
// table entry breaks the ratio.
TEST(coil_wire_table, EvenGaugesFollowAwgRatio)
{
    for (int g = coils::min_gauge; g < coils::max_gauge; g += 2) {
        const double ratio = coils::wire_diameter_mils(g) / coils::wire_diameter_mils(g + 2);
        EXPECT_NEAR(ratio, 1.2610, 0.005) << "gauges " << g << " and " << g + 2;
    }
    EXPECT_DOUBLE_EQ(coils::wire_diameter_mils(8), 128.5);
    EXPECT_DOUBLE_EQ(coils::wire_diameter_mils(40), 3.145);
    EXPECT_DOUBLE_EQ(coils::wire_diameter_mils(42), 3.145);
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
        EXPECT_DOUBLE_EQ(coils::wire_diameter_mils(c.gauge), c.mils) << "gauge " << c.gauge;
    }
}

} // namespace
