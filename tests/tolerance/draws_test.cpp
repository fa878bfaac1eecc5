// The random draws: the published generators' own sequences, one stream
// per (seed, run) that does not depend on what was drawn before, and the
// uniform and truncated normal deviations.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "tolerance/draws.h"

namespace {

TEST(Draws, XoshiroGivesThePublishedSequence)
{
    // xoshiro256** from the state {1, 2, 3, 4}: the reference code's first
    // outputs.
    tvx::DrawStream d;
    d.s[0] = 1;
    d.s[1] = 2;
    d.s[2] = 3;
    d.s[3] = 4;
    EXPECT_EQ(tvx::next_bits(d), 11520u);
    EXPECT_EQ(tvx::next_bits(d), 0u);
    EXPECT_EQ(tvx::next_bits(d), 1509978240u);
    EXPECT_EQ(tvx::next_bits(d), 1215971899390074240u);
}

TEST(Draws, EachRunHasAStreamOfItsOwn)
{
    // The same key gives the same stream, whatever was drawn in between.
    tvx::DrawStream a = tvx::draw_stream(1, 417);
    const std::uint64_t first = tvx::next_bits(a);
    tvx::DrawStream other = tvx::draw_stream(1, 3);
    for (int i = 0; i < 100; ++i)
        tvx::next_bits(other);
    tvx::DrawStream again = tvx::draw_stream(1, 417);
    EXPECT_EQ(tvx::next_bits(again), first);
    // Neighbouring runs and seeds start apart.
    std::set<std::uint64_t> starts;
    for (std::uint64_t seed = 0; seed < 4; ++seed) {
        for (std::uint64_t run = 0; run < 256; ++run) {
            tvx::DrawStream d = tvx::draw_stream(seed, run);
            starts.insert(tvx::next_bits(d));
        }
    }
    EXPECT_EQ(starts.size(), 4u * 256u);
}

TEST(Draws, DeviationsStayWithinTheToleranceWithTheirSpread)
{
    constexpr int n = 200000;
    for (tvx::Distribution dist : {tvx::Distribution::Uniform, tvx::Distribution::Normal}) {
        tvx::DrawStream d = tvx::draw_stream(7, 0);
        double sum = 0;
        double sum2 = 0;
        double largest = 0;
        for (int i = 0; i < n; ++i) {
            const double v = tvx::next_deviation(d, dist, 0.05);
            ASSERT_LE(std::fabs(v), 0.05);
            sum += v;
            sum2 += v * v;
            largest = std::max(largest, std::fabs(v));
        }
        const double mean = sum / n;
        const double sd = std::sqrt(sum2 / n - mean * mean);
        EXPECT_NEAR(mean, 0, 5 * 0.05 / std::sqrt(static_cast<double>(n)));
        // Uniform over +-t: t / sqrt(3).  Normal, t = 3 sigma, cut at 3
        // sigma: sigma sqrt(1 - 2 * 3 phi(3) / (2 Phi(3) - 1)) = 0.98658 sigma.
        const double want = dist == tvx::Distribution::Uniform ? 0.05 / std::sqrt(3.0) : 0.05 / 3 * 0.98658;
        EXPECT_NEAR(sd, want, want * 0.01) << (dist == tvx::Distribution::Uniform ? "uniform" : "normal");
        EXPECT_GT(largest, 0.0499); // the whole tolerance is reached
    }
}

} // namespace
