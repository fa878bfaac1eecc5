#include "butterworth_chebychev/attenuation_order.h"

#include <cmath>

#include <gtest/gtest.h>

#include "design/design_state.h"
#include "design/fixed_format.h"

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

// The order found, the loss of the last order tried as the order screen
// shows it (two decimals) and as the estimation tools show it (three), and
// the loss the order found reaches.  A loop that ends at one pole returns
// two, with the loss of two poles as the one reached and that of one as
// the last tried; otherwise the two are the same.
TEST(CalcOrder, Examples)
{
    struct Case {
        const char* name;
        double x, atten, ripple;
        bool ripple_bw;
        int n;
        const char* loss2;   // fixed point, 2 decimals
        const char* loss3;   // fixed point, 3 decimals
        const char* reached; // fixed point, 3 decimals
        bool limit;
    };
    const Case cases[] = {
        {"LP/HP x=2 40 dB", 2, 40, 0, false, 7, "42.14", "42.144", "42.144", false},
        {"ripple edge 0.1 dB", 2, 40, 0.1, true, 6, "46.29", "46.285", "46.285", false},
        {"3 dB edge 0.1 dB", 2, 40, 0.1, false, 5, "41.12", "41.120", "41.120", false},
        {"BP x=3 40 dB", 3, 40, 0, false, 5, "47.71", "47.712", "47.712", false},
        {"x=1.1 80 dB", 1.1, 80, 0, false, 15, "12.66", "12.660", "12.660", true},
        {"one pole raised to two", 10, 3, 0, false, 2, "20.04", "20.043", "40.000", false},
        {"Chebychev one pole raised to two", 10, 3, 0.5, true, 2, "11.21", "11.206", "36.842", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tvx::OrderResult r = tvx::order_for_attenuation(c.x, c.atten, c.ripple, c.ripple_bw);
        EXPECT_EQ(r.n, c.n);
        EXPECT_EQ(tvx::fixed_format(r.loss_db, 2, 2), c.loss2);
        EXPECT_EQ(tvx::fixed_format(r.loss_db, 2, 3), c.loss3);
        EXPECT_EQ(tvx::fixed_format(r.reached_db, 2, 3), c.reached);
        if (c.n > 2) {
            EXPECT_EQ(r.reached_db, r.loss_db);
        }
        EXPECT_EQ(tvx::order_limit_exceeded(r, c.atten), c.limit);
    }
}

// Losses of given orders, worked out by hand: 10 log10(1 + x^(2n)) for
// Butterworth; for Chebychev 10 log10(1 + eps^2 T_n(x')^2), with x' the
// frequency on the ripple-edge scale.
TEST(CalcOrder, LossOfAnOrder)
{
    EXPECT_NEAR(tvx::butterworth_loss(10, 2), 40.000434, 1e-6);
    EXPECT_NEAR(tvx::butterworth_loss(1, 5), 3.010300, 1e-6);
    EXPECT_NEAR(tvx::butterworth_loss(2, 3), 18.129134, 1e-6);
    // 0.5 dB ripple, n = 3: T_3(2) = 26 on the ripple-edge scale.
    EXPECT_NEAR(tvx::chebychev_loss(2, 3, 0.5, true), 19.216057, 1e-6);
    // At the ripple edge itself the loss is the ripple.
    EXPECT_NEAR(tvx::chebychev_loss(1, 4, 0.5, true), 0.5, 1e-9);
}

TEST(CalcOrder, ExactlyMetRequirementTakesNextOrder)
{
    for (int n = 2; n < tvx::max_order; ++n) {
        SCOPED_TRACE(n);
        const double bw_exact = tvx::butterworth_loss(2, n);
        EXPECT_EQ(tvx::order_for_attenuation(2, bw_exact, 0, false).n, n + 1);
        EXPECT_EQ(tvx::order_for_attenuation(2, std::nextafter(bw_exact, 0.0), 0, false).n, n);

        const double ch_exact = tvx::chebychev_loss(1.2, n, 0.5, false);
        EXPECT_EQ(tvx::order_for_attenuation(1.2, ch_exact, 0.5, false).n, n + 1);
        EXPECT_EQ(tvx::order_for_attenuation(1.2, std::nextafter(ch_exact, 0.0), 0.5, false).n, n);
    }
}

// The band-pass types take the ratio to the pass bandwidth, the others to
// the frequency: centre 100 MHz, pass 10 MHz, rejection 30 MHz gives x = 3
// and 5 poles; the same figures as a band-reject give x = 100 / 30.
TEST(RequiredOrder, BandPassTypesRatioToThePassBandwidth)
{
    EXPECT_EQ(tvx::required_order(tvx::BandPass, 100e6, 10e6, 30e6, 40, 0, false).n, 5);
    EXPECT_EQ(tvx::required_order(tvx::NarrowBP, 100e6, 10e6, 30e6, 40, 0, false).n, 5);
    EXPECT_EQ(tvx::required_order(tvx::LowPass, 10e6, 1e6, 20e6, 40, 0, false).n, 7);
    const tvx::OrderResult br = tvx::required_order(tvx::BandReject, 100e6, 10e6, 30e6, 40, 0, false);
    EXPECT_EQ(br.n, tvx::order_for_attenuation(100.0 / 30, 40, 0, false).n);
    EXPECT_EQ(br.n, 4);
}

TEST(OrderLimit, FifteenPolesMeetingExactlyIsNotFlagged)
{
    const double l15 = tvx::butterworth_loss(1.1, 15);
    const tvx::OrderResult exact = tvx::order_for_attenuation(1.1, l15, 0, false);
    EXPECT_EQ(exact.n, 15);
    EXPECT_FALSE(tvx::order_limit_exceeded(exact, l15));
    EXPECT_TRUE(tvx::order_limit_exceeded(exact, std::nextafter(l15, 100.0)));
    // 14 poles that fall short are not the limit.
    EXPECT_FALSE(tvx::order_limit_exceeded(tvx::OrderResult{14, 10.0, 10.0}, 80));
}

} // namespace
