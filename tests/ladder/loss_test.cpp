#include "ladder/loss.h"

#include <gtest/gtest.h>

#include "numeric/fixed_format.h"

namespace {

TEST(BpInsertionLoss, ButterworthThreePoleAtTenMegahertz)
{
    tvx::RealArray g{};
    g[1] = 1;
    g[2] = 2;
    g[3] = 1;
    g[4] = 100; // beyond n: not summed
    const double at_default_q = tvx::bp_insertion_loss(g, 3, 10e6, 1e6, tvx::default_unloaded_q);
    EXPECT_NEAR(at_default_q, 4.343 * 4 * 10 / 500, 1e-12);
    EXPECT_EQ(tvx::fixed_format(at_default_q, 4, 2), "0.35");
    EXPECT_EQ(tvx::fixed_format(tvx::bp_insertion_loss(g, 3, 10e6, 1e6, 100), 4, 2), "1.74");

    const double wide = tvx::bp_insertion_loss(g, 3, 10e6, 2e6, 100);
    EXPECT_NEAR(wide, tvx::bp_insertion_loss(g, 3, 10e6, 1e6, 100) / 2, 1e-12);
    EXPECT_LT(tvx::bp_insertion_loss(g, 3, 10e6, 1e6, -100), 0);
}

} // namespace
