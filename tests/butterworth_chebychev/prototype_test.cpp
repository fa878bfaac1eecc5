#include "butterworth_chebychev/prototype.h"
#include "ladder/scaling.h"
#include "support/designs.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

using tvx::DesignState;

struct ProtoCase {
    const char* name;
    int n;
    double ripple; // dB as entered; 0 for Butterworth
    bool ripple_bw;
    double zload; // zsrc is 50
    int ftype;
    std::vector<double> g;
    double rload_ratio; // -1: must stay untouched
};

// A requirement whose prototype entries all hold 7 and whose load ratio is
// -1, so that what the prototype writes, and what it leaves, shows.
DesignState design(int n, double ripple, bool ripple_bw, double zload, int ftype)
{
    DesignState ds = support::requirement(ftype, n, 10, ripple, zload);
    ds.ripple_bw = ripple_bw;
    ds.rload_ratio = -1;
    ds.gval.fill(7.0);
    return ds;
}

TEST(ChoosePrototype, ElementValuesAndLoadRatio)
{
    using tvx::LowPass;
    using tvx::NarrowBP;
    const ProtoCase cases[] = {
        {"bw3", 3, 0, false, 50, LowPass, {1, 2, 1}, -1},
        {"bw5", 5, 0, false, 50, LowPass, {0.618, 1.618, 2, 1.618, 0.618}, -1},
        {"bw3 load x4", 3, 0, false, 200, LowPass, {1, 5, 0.25}, -1},
        {"bw5 load x2", 5, 0, false, 100, LowPass, {0.618, 1.618, 1.5, 3.2361, 0.309}, -1},
        {"bw5 load /2", 5, 0, false, 25, LowPass, {0.618, 1.618, 3, 0.809, 1.2361}, -1},
        {"bw4 load x2 unscaled", 4, 0, false, 100, LowPass, {0.7654, 1.8478, 1.8478, 0.7654}, -1},
        {"bw1 load x2", 1, 0, false, 100, LowPass, {1.5}, -1},
        {"bw3 load x4 nbp", 3, 0, false, 200, NarrowBP, {1, 2, 1}, -1},
        {"ch0.5 n3 edge", 3, 0.5, true, 50, LowPass, {1.5963, 1.0967, 1.5963}, 1},
        {"ch0.5 n3 3dB", 3, 0.5, false, 50, LowPass, {1.8837, 1.2941, 1.8837}, 1},
        {"ch0.1 n5 edge", 5, 0.1, true, 50, LowPass, {1.1468, 1.3712, 1.975, 1.3712, 1.1468}, 1},
        {"ch0.5 n4 edge", 4, 0.5, true, 50, LowPass, {1.6704, 1.1925, 2.3662, 0.8419}, 0.504},
        {"ch0.5 n2 edge", 2, 0.5, true, 50, LowPass, {1.4029, 0.7071}, 0.504},
        {"ch0.5 n3 load x2", 3, 0.5, true, 100, LowPass, {1.5963, 1.645, 0.7982}, 2},
        {"ch0.5 n3 load x2 nbp", 3, 0.5, true, 100, NarrowBP, {1.5963, 1.0967, 1.5963}, 1},
        {"ch0.5 n1 edge", 1, 0.5, true, 50, LowPass, {0.6987}, 1},
        {"ch0.5 n1 load x2", 1, 0.5, true, 100, LowPass, {0.524}, 2},
        {"ripple 0.0005 is butterworth", 3, 0.0005, true, 50, LowPass, {1, 2, 1}, -1},
    };
    for (const ProtoCase& c : cases) {
        SCOPED_TRACE(c.name);
        DesignState ds = design(c.n, c.ripple, c.ripple_bw, c.zload, c.ftype);
        tvx::choose_prototype(ds);
        for (int i = 1; i <= c.n; ++i) {
            EXPECT_NEAR(ds.gval[i], c.g[i - 1], 5e-5) << "g(" << i << ")";
        }
        EXPECT_EQ(ds.gval[c.n + 1], 7.0) << "entry above n overwritten";
        if (c.rload_ratio < 0) {
            EXPECT_EQ(ds.rload_ratio, -1.0);
        } else {
            EXPECT_NEAR(ds.rload_ratio, c.rload_ratio, 5e-5);
        }
    }
}

TEST(ChoosePrototype, RippleThresholdAndStoredRipple)
{
    DesignState tiny = design(3, 0.0005, false, 50, tvx::LowPass);
    tvx::choose_prototype(tiny);
    EXPECT_EQ(tiny.ripple, 0.0);

    // 0.001 dB is a Chebychev design: ripple is left as dB / 10 and the
    // values differ from the Butterworth 1, 2, 1.
    DesignState least = design(3, 0.001, true, 50, tvx::LowPass);
    tvx::choose_prototype(least);
    EXPECT_DOUBLE_EQ(least.ripple, 0.0001);
    EXPECT_EQ(least.rload_ratio, 1.0);
    EXPECT_GT(std::fabs(least.gval[1] - 1.0), 0.1);

    DesignState half = design(4, 0.5, true, 50, tvx::LowPass);
    tvx::choose_prototype(half);
    EXPECT_DOUBLE_EQ(half.ripple, 0.05);
}

// A 3 dB design is the ripple-edge design with every element scaled by one
// factor per order; for 0.5 dB ripple the factors, worked out by hand, are
// these (1.1800 for n = 3, where the exact 3 dB ratio would be 1.1675).
TEST(ChebychevProto, ThreeDbDesignScalesTheRippleEdgeDesign)
{
    const double factor[tvx::max_poles + 1] = {0,       3.03241, 1.41993, 1.18002, 1.09998, 1.06361,
                                               1.04404, 1.03229, 1.02469, 1.01949, 1.01578, 1.01303,
                                               1.01095, 1.00933, 1.00804, 1.00700};
    for (int n = 1; n <= tvx::max_poles; ++n) {
        tvx::RealArray edge{};
        tvx::RealArray three_db{};
        double r1 = 0.5;
        double r2 = 0.5;
        double load1 = 0;
        double load2 = 0;
        tvx::chebychev_proto(edge, r1, load1, 50, 50, n, tvx::LowPass, true);
        tvx::chebychev_proto(three_db, r2, load2, 50, 50, n, tvx::LowPass, false);
        for (int i = 1; i <= n; ++i) {
            EXPECT_NEAR(three_db[i] / edge[i], factor[n], 5e-6) << "n " << n << " i " << i;
        }
        EXPECT_EQ(load1, load2);
    }
}

TEST(InvertProto, Reciprocals)
{
    tvx::RealArray g{};
    g[1] = 1;
    g[2] = 2;
    g[3] = 1;
    g[4] = 9;
    tvx::invert_proto(g, 3);
    EXPECT_EQ(g[1], 1.0);
    EXPECT_EQ(g[2], 0.5);
    EXPECT_EQ(g[3], 1.0);
    EXPECT_EQ(g[4], 9.0);
}

} // namespace
