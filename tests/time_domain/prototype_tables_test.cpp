// The time-domain prototype tables, a few rows of each class against the
// published values, and the scaling of a table row.
#include "ladder/scaling.h"
#include "time_domain/prototype_tables.h"
#include "time_domain/time_domain_flow.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

using namespace tvx;

TEST(TimeDomainTables, RowsOfEachClass)
{
    struct Case {
        int fclass;
        std::vector<double> g;
    };
    const Case cases[] = {
        {Bessel, {0.5755, 2.1478}},
        {Bessel, {0.3374, 0.9705, 2.2034}},
        {Bessel, {0.0672, 0.1998, 0.3270, 0.4454, 0.5528, 0.6493, 0.7420, 0.8561, 1.0781, 2.2641}},
        {LinearPhase005, {0.2751, 0.6541, 0.8892, 1.1034, 2.2873}},
        {LinearPhase005, {0.1718, 0.4146, 0.5498, 0.6132, 0.6774, 0.7252, 0.8450, 1.0447, 2.2834}},
        {LinearPhase05, {0.8245, 1.9800}},
        {LinearPhase05, {0.2359, 0.4369, 0.5887, 0.5428, 0.7034, 0.5827, 0.8720, 0.6869, 1.4317, 1.8431}},
        {Gaussian6, {0.6480, 2.1085}},
        {Gaussian6, {0.4198, 0.7832, 1.1598, 2.1427}},
        {Gaussian6, {0.4918, 0.9232, 1.2143, 1.1224, 1.3154, 1.1407, 2.5039}},
        {Gaussian12, {0.4152, 0.9050, 2.3452}},
        {Gaussian12, {0.2909, 0.5837, 0.8112, 0.9660, 2.3745}},
        {Gaussian12, {0.3500, 0.6698, 0.8817, 0.8148, 1.0183, 0.7949, 1.0929, 0.7508, 1.4303, 1.8322}},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.g.size());
        SCOPED_TRACE(testing::Message() << "class " << c.fclass << " n " << n);
        RealArray g{};
        g.fill(-1);
        ASSERT_TRUE(time_domain_proto(c.fclass, n, g));
        for (int i = 1; i <= n; ++i)
            EXPECT_DOUBLE_EQ(g[i], c.g[static_cast<std::size_t>(i - 1)]) << "g(" << i << ")";
        EXPECT_EQ(g[n + 1], -1); // nothing past g(n)
    }
}

TEST(TimeDomainTables, OrdersWithoutARowLeaveThePrototype)
{
    struct Case {
        int fclass, n;
    };
    for (const Case& c : {Case{Gaussian12, 2}, Case{Bessel, 1}, Case{Bessel, 11}, Case{Bessel, 0},
                          Case{ButterworthChebychev, 3}, Case{Elliptic, 3}}) {
        SCOPED_TRACE(testing::Message() << "class " << c.fclass << " n " << c.n);
        RealArray g{};
        g.fill(7);
        EXPECT_FALSE(time_domain_proto(c.fclass, c.n, g));
        for (double v : g)
            EXPECT_EQ(v, 7);
    }
    for (int fclass = Bessel; fclass <= Gaussian12; ++fclass) {
        SCOPED_TRACE(fclass);
        const int lo = min_time_domain_poles(fclass);
        EXPECT_EQ(lo, fclass >= Gaussian6 ? 3 : 2);
        RealArray g{};
        for (int n = lo; n <= max_time_domain_poles; ++n)
            EXPECT_TRUE(time_domain_proto(fclass, n, g)) << n;
    }
}

TEST(TimeDomainScaling, TableRowScaledLikeTheLadderClasses)
{
    DesignState ds;
    ds.fclass = Bessel;
    ds.poles = 3;
    ds.freq = 10e6;
    ds.zsrc = 50;
    ds.ftype = LowPass;
    ASSERT_TRUE(compute_time_domain(ds));
    const double w = 2 * std::numbers::pi * 10e6;
    EXPECT_DOUBLE_EQ(ds.omega, w);
    EXPECT_DOUBLE_EQ(ds.gval[1], 0.3374);
    EXPECT_NEAR(ds.elem[1], 0.3374 / (w * 50), 1e-24);
    EXPECT_NEAR(ds.elem[2], 0.9705 * 50 / w, 1e-18);

    ds.ftype = HighPass;
    ASSERT_TRUE(compute_time_domain(ds));
    EXPECT_DOUBLE_EQ(ds.gval[1], 1 / 0.3374);
    EXPECT_NEAR(ds.elem[1], 50 / (0.3374 * w), 1e-18);

    ds.ftype = BandPass;
    ds.bw = 1e6;
    ASSERT_TRUE(compute_time_domain(ds));
    EXPECT_DOUBLE_EQ(ds.gval[1], 0.3374);
    EXPECT_NEAR(ds.elem[1], 0.3374 / (50 * 2 * std::numbers::pi * 1e6), 1e-22);
    EXPECT_NEAR(ds.elem[1] * ds.elem2[1], 1 / (w * w), 1e-28);
}
