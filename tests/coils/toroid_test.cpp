// The toroid table compiled in from data/toroids.csv and the windings on
// its cores.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "coils/toroid.h"

namespace {

// Rows worked by hand from the makers' AL figures: iron powder in uH per
// 100 turns (divided by 10 for nH per turn squared), ferrite in mH per 1000
// turns (the same number).
TEST(toroid, TurnsAndInductanceFromDatasheetAl)
{
    const struct {
        const char* core;
        double al_nh;
        double want_nh;
        int turns;
        double got_nh;
    } rows[] = {
        {"T50-6", 4.0, 580, 12, 576},         // 40 uH/100 t; sqrt(145) = 12.04
        {"T37-2", 4.0, 1000, 16, 1024},       // 40 uH/100 t; sqrt(250) = 15.81
        {"T68-2", 5.7, 3300, 24, 3283.2},     // 57 uH/100 t; sqrt(578.9) = 24.06
        {"T94-10", 5.8, 150, 5, 145},         // 58 uH/100 t; sqrt(25.86) = 5.09
        {"T200-2", 12.0, 20000, 41, 20172},   // 120 uH/100 t; sqrt(1666.7) = 40.82
        {"T106-6", 11.6, 8000, 26, 7841.6},   // 116 uH/100 t; sqrt(689.7) = 26.26
        {"FT37-43", 420, 100000, 15, 94500},  // 420 mH/1000 t; sqrt(238.1) = 15.43
        {"FT50-61", 68, 10000, 12, 9792},     // 68 mH/1000 t; sqrt(147.1) = 12.13
        {"FT240-61", 173, 500000, 54, 504468} // 173 mH/1000 t; sqrt(2890) = 53.76
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.core);
        const coils::ToroidCore* c = coils::toroid_named(r.core);
        ASSERT_NE(c, nullptr);
        EXPECT_DOUBLE_EQ(c->al_nh, r.al_nh);
        const int n = coils::toroid_turns(r.want_nh * 1e-9, c->al_nh);
        EXPECT_EQ(n, r.turns);
        EXPECT_NEAR(coils::toroid_inductance_h(n, c->al_nh) * 1e9, r.got_nh, 1e-6 * r.got_nh);
    }
    // Less than 1.5 turns' worth still needs one turn.
    EXPECT_EQ(coils::toroid_turns(1e-9, 4.0), 1);
}

TEST(toroid, TableHoldsEverySizeAndMixWithItsSource)
{
    // Iron powder T-37 to T-200 in mixes 2 and 6 (mix 10 where it is made,
    // to T-94), ferrite FT-37 to FT-240 in mixes 43 and 61.
    for (const char* name :
         {"T37-2",   "T37-6",   "T37-10",  "T50-2",    "T50-6",    "T50-10",   "T68-2",   "T80-6",
          "T94-10",  "T106-2",  "T130-6",  "T157-2",   "T184-6",   "T200-2",   "T200-6",  "FT37-43",
          "FT37-61", "FT50-43", "FT82-61", "FT114-43", "FT140-61", "FT240-43", "FT240-61"}) {
        SCOPED_TRACE(name);
        const coils::ToroidCore* c = coils::toroid_named(name);
        ASSERT_NE(c, nullptr);
        EXPECT_GT(c->od_in, c->id_in);
        EXPECT_GT(c->id_in, 0);
        EXPECT_GT(c->height_in, 0);
        EXPECT_LT(c->f_min_hz, c->f_max_hz);
        EXPECT_NE(c->source.find("Amidon"), std::string::npos);
    }
    const coils::ToroidCore* t50 = coils::toroid_named("T50-6");
    ASSERT_NE(t50, nullptr);
    EXPECT_DOUBLE_EQ(t50->od_in, 0.5);
    EXPECT_DOUBLE_EQ(t50->id_in, 0.303);
    EXPECT_EQ(t50->material, "iron powder");
    EXPECT_EQ(t50->mix, 6);
    // The makers' spellings and any case.
    EXPECT_EQ(coils::toroid_named("t-50-6"), t50);
    EXPECT_EQ(coils::toroid_named("ft-37-43"), coils::toroid_named("FT37-43"));
    EXPECT_EQ(coils::toroid_named("T99-9"), nullptr);
    EXPECT_EQ(coils::toroid_named(""), nullptr);
    EXPECT_EQ(coils::toroid_names().substr(0, 14), "T37-2, T37-6, ");
}

// N d <= pi (ID - d): on a T37-2 (ID 0.205 in) 26 AWG (15.94 mils) holds
// pi (0.205 - 0.01594) / 0.01594 = 37.26 turns in one layer.
TEST(toroid, OneLayerLimitAndMixRangeOnBothSides)
{
    const coils::ToroidCore* c = coils::toroid_named("T37-2");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(coils::fits_one_layer(37, 0.01594, c->id_in));
    EXPECT_FALSE(coils::fits_one_layer(38, 0.01594, c->id_in));
    // 18 AWG (40.3 mils): pi (0.205 - 0.0403) / 0.0403 = 12.84.
    EXPECT_TRUE(coils::fits_one_layer(12, 0.0403, c->id_in));
    EXPECT_FALSE(coils::fits_one_layer(13, 0.0403, c->id_in));
    // Mix 2: 2 to 30 MHz.
    EXPECT_FALSE(coils::in_mix_range(*c, 1.99e6));
    EXPECT_TRUE(coils::in_mix_range(*c, 2e6));
    EXPECT_TRUE(coils::in_mix_range(*c, 30e6));
    EXPECT_FALSE(coils::in_mix_range(*c, 30.01e6));
}

} // namespace
