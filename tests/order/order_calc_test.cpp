#include "order/order_calc.h"

#include <cmath>

#include <gtest/gtest.h>

#include "numeric/fixed_format.h"
#include "design/design_state.h"

namespace {

TEST(FrequencyRatio, ByResponseType)
{
    // LowPass 10 MHz cutoff, 20 MHz rejection; HighPass 10 MHz, 5 MHz;
    // BandPass 10 MHz pass bandwidth, 30 MHz rejection bandwidth;
    // BandReject 10 MHz centre, 2.5 MHz rejection bandwidth.
    EXPECT_DOUBLE_EQ(tvx::frequency_ratio(tvx::LowPass, 10e6, 20e6), 2.0);
    EXPECT_DOUBLE_EQ(tvx::frequency_ratio(tvx::HighPass, 10e6, 5e6), 2.0);
    EXPECT_DOUBLE_EQ(tvx::frequency_ratio(tvx::BandPass, 10e6, 30e6), 3.0);
    EXPECT_DOUBLE_EQ(tvx::frequency_ratio(tvx::NarrowBP, 10e6, 30e6), 3.0);
    EXPECT_DOUBLE_EQ(tvx::frequency_ratio(tvx::BandReject, 10e6, 2.5e6), 4.0);
}

TEST(ChebychevPoly, MatchesTrigonometricForm)
{
    for (int n = 1; n <= tvx::max_order; ++n) {
        for (double x : {0.0, 0.3, 0.7071, 1.0, 1.1, 1.5, 2.0, 3.0}) {
            const double want = x <= 1 ? std::cos(n * std::acos(x)) : std::cosh(n * std::acosh(x));
            EXPECT_NEAR(tvx::chebychev_poly(n, x), want, 1e-9 * std::fmax(1.0, std::fabs(want)))
                << "T_" << n << "(" << x << ")";
        }
    }
}

TEST(CalcOrder, Examples)
{
    struct Case {
        const char* name;
        double x, atten, ripple;
        bool ripple_bw;
        int n;
        const char* loss; // :2:2
        bool limit;
    };
    const Case cases[] = {
        {"LP/HP x=2 40 dB", 2, 40, 0, false, 7, "42.14", false},
        {"ripple edge 0.1 dB", 2, 40, 0.1, true, 6, "46.29", false},
        {"3 dB edge 0.1 dB", 2, 40, 0.1, false, 5, "41.12", false},
        {"BP x=3 40 dB", 3, 40, 0, false, 5, "47.71", false},
        {"x=1.1 80 dB", 1.1, 80, 0, false, 15, "12.66", true},
        {"one pole raised to two", 10, 3, 0, false, 2, "20.04", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tvx::OrderResult r = tvx::calc_order(c.x, c.atten, c.ripple, c.ripple_bw);
        EXPECT_EQ(r.n, c.n);
        EXPECT_EQ(tvx::fixed_format(r.loss_db, 2, 2), c.loss);
        EXPECT_EQ(tvx::order_limit_exceeded(r, c.atten), c.limit);
    }
}

TEST(CalcOrder, ThreeDecimalLossesOfTheEstimates)
{
    EXPECT_EQ(tvx::fixed_format(tvx::calc_order(2, 40, 0, false).loss_db, 2, 3), "42.144");
    EXPECT_EQ(tvx::fixed_format(tvx::calc_order(2, 40, 0.1, true).loss_db, 2, 3), "46.285");
    EXPECT_EQ(tvx::fixed_format(tvx::calc_order(2, 40, 0.1, false).loss_db, 2, 3), "41.120");
    EXPECT_EQ(tvx::fixed_format(tvx::calc_order(3, 40, 0, false).loss_db, 2, 3), "47.712");
    EXPECT_EQ(tvx::fixed_format(tvx::calc_order(1.1, 80, 0, false).loss_db, 2, 3), "12.660");
    // A loop that ends at one pole returns two, with the attenuation of
    // two poles as the one reached and that of one as the last tried.
    const tvx::OrderResult raised = tvx::calc_order(10, 3, 0, false);
    EXPECT_EQ(raised.n, 2);
    EXPECT_EQ(tvx::fixed_format(raised.reached_db, 2, 3), "40.000");
    EXPECT_EQ(tvx::fixed_format(raised.loss_db, 2, 2), "20.04");
    const tvx::OrderResult cheb = tvx::calc_order(10, 3, 0.5, true);
    EXPECT_EQ(cheb.n, 2);
    EXPECT_DOUBLE_EQ(cheb.reached_db, tvx::chebychev_loss(10, 2, 0.5, true));
    // Otherwise the two are the same.
    const tvx::OrderResult seven = tvx::calc_order(2, 40, 0, false);
    EXPECT_EQ(seven.reached_db, seven.loss_db);
}

TEST(CalcOrder, ExactlyMetRequirementTakesNextOrder)
{
    for (int n = 2; n < tvx::max_order; ++n) {
        SCOPED_TRACE(n);
        const double bw_exact = tvx::butterworth_loss(2, n);
        EXPECT_EQ(tvx::calc_order(2, bw_exact, 0, false).n, n + 1);
        EXPECT_EQ(tvx::calc_order(2, std::nextafter(bw_exact, 0.0), 0, false).n, n);

        const double ch_exact = tvx::chebychev_loss(1.2, n, 0.5, false);
        EXPECT_EQ(tvx::calc_order(1.2, ch_exact, 0.5, false).n, n + 1);
        EXPECT_EQ(tvx::calc_order(1.2, std::nextafter(ch_exact, 0.0), 0.5, false).n, n);
    }
}

TEST(OrderLimit, FifteenPolesMeetingExactlyIsNotFlagged)
{
    const double l15 = tvx::butterworth_loss(1.1, 15);
    const tvx::OrderResult exact = tvx::calc_order(1.1, l15, 0, false);
    EXPECT_EQ(exact.n, 15);
    EXPECT_FALSE(tvx::order_limit_exceeded(exact, l15));
    EXPECT_TRUE(tvx::order_limit_exceeded(exact, std::nextafter(l15, 100.0)));
    // 14 poles that fall short are not the limit.
    EXPECT_FALSE(tvx::order_limit_exceeded(tvx::OrderResult{14, 10.0, 10.0}, 80));
}

} // namespace
