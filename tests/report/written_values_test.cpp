// The check that every value of a designed ladder survives the texts it is
// written in, on single values and on whole designs of every class.
#include "butterworth_chebychev/ladder_flow.h"
#include "butterworth_chebychev/prototype.h"
#include "elliptic/elliptic_ladder.h"
#include "elliptic/synthesis.h"
#include "ladder/classic_ladder.h"
#include "ladder/scaling.h"
#include "narrow_band/coupled_resonators.h"
#include "report/written_values.h"
#include "support/designs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tvx;

namespace {

TEST(WrittenValues, OneValueAgainstItsText)
{
    const struct {
        double value;
        int decimals;
        ValueKind kind;
        bool survives;
    } cases[] = {
        {318.30989, 3, ValueKind::Picofarads, true},
        {0.004, 3, ValueKind::Picofarads, true},   // "0.004" is the value itself
        {0.0044, 3, ValueKind::Picofarads, false}, // "0.004" is 9 % off
        {0.0159, 3, ValueKind::Picofarads, true},  // "0.016" is 0.6 % off
        {0.5, 2, ValueKind::Picofarads, true},
        {0.125, 2, ValueKind::Picofarads, false}, // "0.13" is 4 % off
        {0.004, 2, ValueKind::Picofarads, false}, // "0.00"
        {-33.28, 2, ValueKind::Picofarads, true}, // a negative value keeps its sign
        {-0.001, 2, ValueKind::Picofarads, false},
        // Large values written in full read back as themselves: 2 F, 2000 H.
        {2e12, 3, ValueKind::Picofarads, true},
        {2e12, 3, ValueKind::Nanohenries, true},
        {1e300, 2, ValueKind::Picofarads, true},
        {-1e300, 2, ValueKind::Nanohenries, true},
        {64214473.62, 2, ValueKind::Picofarads, true},
        {0.0, 2, ValueKind::Picofarads, false},
        {NAN, 2, ValueKind::Nanohenries, false},
        {INFINITY, 2, ValueKind::Picofarads, false},
        {-INFINITY, 2, ValueKind::Figure, false},
        {628.3185, 2, ValueKind::Figure, true},
        {0.004, 2, ValueKind::Figure, false}, // a load of "0.00 ohms"
        {1e300, 2, ValueKind::Figure, true},  // ohms and MHz have no reader limits
        // Whole-number Q figures: readable by the reader, not within 1 %.
        {500, 0, ValueKind::Quality, true},
        {10.5, 0, ValueKind::Quality, true},
        {0.3, 0, ValueKind::Quality, false}, // "0"
        {2e12, 0, ValueKind::Quality, false},
        {-5, 0, ValueKind::Quality, false}, // the reader takes no negative Q
        {-2e12, 0, ValueKind::Quality, false},
        {10.5, 0, ValueKind::QualityMHz, true},
        {0.3, 0, ValueKind::QualityMHz, false},
        {1e10, 0, ValueKind::QualityMHz, false}, // 1e16 Hz
    };
    for (const auto& c : cases)
        EXPECT_EQ(survives_text(WrittenValue{c.value, c.decimals, c.kind}), c.survives)
            << c.value << " with " << c.decimals << " decimals";
}

DesignState designed_with(int ftype, int poles, double zsrc, double freq_mhz = 10)
{
    DesignState ds = support::requirement(ftype, poles, freq_mhz);
    ds.zsrc = ds.zload = zsrc;
    compute_ladder(ds);
    return ds;
}

// Butterworth ladders at 10 MHz (1 MHz wide for the band-pass): 50 ohms
// and up to 1e6 ohms are written faithfully; 1e7 ohms makes the shunt
// capacitor 0.0016 pF, "0.002"; the smallest impedances make coils of
// "0.000" nH.  The normalised design (1 rad/s) is written at any order
// from 1 to 1e9 ohms, however large its values.
TEST(WrittenValues, ClassicLadders)
{
    for (const int ftype : {LowPass, HighPass, BandPass, BandReject}) {
        SCOPED_TRACE(ftype);
        EXPECT_TRUE(ladder_writable(describe_ladder(designed_with(ftype, 3, 50))));
        EXPECT_FALSE(ladder_writable(describe_ladder(designed_with(ftype, 3, 1e300))));
        EXPECT_FALSE(ladder_writable(describe_ladder(designed_with(ftype, 3, 1e-300))));
    }
    EXPECT_TRUE(ladder_writable(describe_ladder(designed_with(LowPass, 3, 1e6))));
    for (const double z : {1.0, 1000.0, 1e9}) {
        for (const int n : {1, 2, 5, 15}) {
            SCOPED_TRACE(std::to_string(n) + " poles, " + std::to_string(z) + " ohms");
            EXPECT_TRUE(ladder_writable(
                describe_ladder(designed_with(LowPass, n, z, 1e-6 / (2 * std::numbers::pi)))));
        }
    }
    EXPECT_FALSE(ladder_writable(describe_ladder(designed_with(LowPass, 3, 1e7))));
    // A 1e9 MHz low-pass at 50 ohms: 0.0008 nH coils.
    EXPECT_FALSE(ladder_writable(describe_ladder(designed_with(LowPass, 3, 50, 1e9))));
    // A Chebychev load: "Load r = 0.00ohms" spoils the file's terminations.
    DesignState cheb = support::requirement(LowPass, 4, 10, 0.5);
    cheb.zsrc = 1;
    compute_ladder(cheb);
    Ladder d = describe_ladder(cheb);
    ASSERT_GT(d.stated_load, 0);
    EXPECT_TRUE(ladder_writable(d));
    d.stated_load = 0.004;
    EXPECT_FALSE(ladder_writable(d));
    EXPECT_FALSE(ladder_writable(Ladder{}));
}

Ladder elliptic(double fp_mhz, double fs_mhz, int zeros, double rejection, double ohms)
{
    const EllipticDesign d =
        elliptic_synthesis(EllipticRequirements{fp_mhz * 1000, fs_mhz * 1000, zeros, rejection, ohms});
    EXPECT_EQ(d.status, EllipticStatus::Ok);
    return elliptic_ladder(d);
}

// The designs that saved values their own texts destroyed, beside ones
// just inside the rule.
TEST(WrittenValues, EllipticLadders)
{
    EXPECT_FALSE(ladder_writable(elliptic(10, 10.000001, 15, 100, 50)));
    EXPECT_FALSE(ladder_writable(elliptic(1e9, 1.2e9, 4, 60, 50)));
    EXPECT_FALSE(ladder_writable(elliptic(10, 500, 1, 0.001, 1)));
    EXPECT_FALSE(ladder_writable(elliptic(10, 12, 4, 70, 1e300)));
    EXPECT_FALSE(ladder_writable(elliptic(10, 12, 4, 70, 1e-300)));
    EXPECT_TRUE(ladder_writable(elliptic(10, 12, 4, 70, 50)));
    EXPECT_TRUE(ladder_writable(elliptic(12, 10, 3, 60, 50)));
    // 10/500 MHz, one zero at 0.001 dB fits no impedance: at 50 ohms its
    // capacitors are 0.03 pF, and from 3 ohms down its coil is "0.01" nH.
    EXPECT_FALSE(ladder_writable(elliptic(10, 500, 1, 0.001, 50)));
    EXPECT_TRUE(ladder_writable(elliptic(10, 15, 2, 40, 50)));
    EXPECT_TRUE(ladder_writable(elliptic(10, 12, 4, 70, 1000)));
    EXPECT_FALSE(ladder_writable(elliptic(10, 12, 4, 70, 100000)));
}

NarrowBand narrow(double lr_nh, double freq_mhz = 10, double bw_mhz = 1)
{
    RealArray g{};
    butterworth_proto(g, 3, 50, 50, NarrowBP);
    return narrow_band_design(g, 3, 2 * std::numbers::pi * freq_mhz * 1e6, bw_mhz * 1e6, lr_nh * 1e-9);
}

TEST(WrittenValues, NarrowBandLadders)
{
    EXPECT_TRUE(ladder_writable(describe_narrow_band(narrow(1000), 0, 10e6)));
    // 100000 nH: resonators of 2.35 pF and couplings of 0.179 pF still read back.
    EXPECT_TRUE(ladder_writable(describe_narrow_band(narrow(100000), 0, 10e6)));
    // 1e7 nH: resonators of "0.02" pF.
    EXPECT_FALSE(ladder_writable(describe_narrow_band(narrow(1e7), 0, 10e6)));

    NarrowBand matched = narrow(1000);
    narrow_band_match(matched, 2 * std::numbers::pi * 10e6, 50, 50);
    EXPECT_TRUE(ladder_writable(describe_narrow_band(matched, 500, 10e6)));
    // A Q the file would state as "0", and a Q frequency of "0" MHz.
    EXPECT_FALSE(ladder_writable(describe_narrow_band(matched, 0.3, 10e6)));
    EXPECT_FALSE(ladder_writable(describe_narrow_band(matched, 500, 0.3e6)));
    // The loss estimate takes a negative Q; the file may not state it.
    EXPECT_FALSE(ladder_writable(describe_narrow_band(matched, -5, 10e6)));
    // Unmatched, the Q is written nowhere.
    EXPECT_TRUE(ladder_writable(describe_narrow_band(narrow(1000), 0.3, 10e6)));
}

} // namespace
