#include "ladder/insertion_loss.h"

#include <gtest/gtest.h>

namespace {

// Butterworth n = 3 (g = 1, 2, 1, so the sum is 4) at 10 MHz: the losses
// worked out by hand, 4.343 * 4 * 10 / (bandwidth in MHz * Q).
TEST(BpInsertionLoss, ButterworthThreePoleAtTenMegahertz)
{
    tvx::RealArray g{};
    g[1] = 1;
    g[2] = 2;
    g[3] = 1;
    g[4] = 100; // beyond n: not summed
    const struct {
        double bw, q, loss_db;
    } cases[] = {
        {1e6, tvx::default_unloaded_q, 0.34744},
        {1e6, 100, 1.7372},
        {2e6, 100, 0.8686},
        {1e6, -100, -1.7372},
        {0.25e6, 1000, 0.69488},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(tvx::bp_insertion_loss(g, 3, 10e6, c.bw, c.q), c.loss_db, 1e-9)
            << "bw " << c.bw << " q " << c.q;
    }
}

// The Q as entered: 0 stands for 500, a Q that leaves no number is refused.
TEST(MidbandLoss, ZeroIsTheDefaultQAndNoNumberIsRefused)
{
    tvx::RealArray g{};
    g[1] = 1;
    g[2] = 2;
    g[3] = 1;
    double q = 0, loss = 0;
    ASSERT_TRUE(tvx::midband_loss(g, 3, 10e6, 1e6, q, loss));
    EXPECT_EQ(q, tvx::default_unloaded_q);
    EXPECT_NEAR(loss, 0.34744, 1e-12);
    q = 250;
    ASSERT_TRUE(tvx::midband_loss(g, 3, 10e6, 1e6, q, loss));
    EXPECT_EQ(q, 250);
    EXPECT_NEAR(loss, 0.69488, 1e-12);
    q = 1e-310;
    EXPECT_FALSE(tvx::midband_loss(g, 3, 10e6, 1e6, q, loss));
}

} // namespace
