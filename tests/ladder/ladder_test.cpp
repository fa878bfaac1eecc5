#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "butterworth_chebychev/ladder_flow.h"
#include "ladder/classic_ladder.h"
#include "ladder/scaling.h"
#include "report/ladder_text.h"
#include "support/designs.h"

namespace {

using tvx::DesignState;
using Lines = std::vector<std::string>;

using support::requirement;

Lines rows(const DesignState& ds)
{
    return tvx::element_rows(tvx::describe_ladder(ds));
}
Lines printed(const DesignState& ds)
{
    return tvx::printed_table(tvx::describe_ladder(ds));
}

TEST(ComputeLadder, ThreePoleButterworthLowAndHighPass)
{
    DesignState lp = requirement(tvx::LowPass, 3, 10);
    tvx::compute_ladder(lp);
    EXPECT_NEAR(lp.omega, 62831853.0718, 1e-4); // rad/s at 10 MHz
    EXPECT_EQ(rows(lp), (Lines{"318.310 pF par", "1591.549 nH ser", "318.310 pF par"}));

    DesignState hp = requirement(tvx::HighPass, 3, 10);
    tvx::compute_ladder(hp);
    EXPECT_DOUBLE_EQ(hp.gval[1], 1.0);
    EXPECT_DOUBLE_EQ(hp.gval[2], 0.5);
    EXPECT_DOUBLE_EQ(hp.gval[3], 1.0);
    EXPECT_EQ(rows(hp), (Lines{"795.775 nH par", "159.155 pF ser", "795.775 nH par"}));
}

TEST(ComputeLadder, LoadLineOfChebychevDesigns)
{
    DesignState even = requirement(tvx::LowPass, 4, 10, 0.5);
    tvx::compute_ladder(even);
    EXPECT_EQ(tvx::load_line(tvx::describe_ladder(even)), " Load r = 25.20ohms");

    DesignState odd = requirement(tvx::LowPass, 5, 10, 0.5);
    odd.zload = 100;
    tvx::compute_ladder(odd);
    EXPECT_EQ(tvx::load_line(tvx::describe_ladder(odd)), " Load r = 100.00ohms");
}

TEST(ComputeLadder, BandPassResonatesAtCentreWhateverTheBandwidth)
{
    DesignState narrow = requirement(tvx::BandPass, 4, 10);
    DesignState wide = narrow;
    wide.bw = 2e6;
    tvx::compute_ladder(narrow);
    tvx::compute_ladder(wide);
    const double inv_w2 = 2.533029591058444e-16; // 1 / omega^2 at 10 MHz, s^2
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(narrow.elem[i] * narrow.elem2[i], inv_w2, 1e-12 * inv_w2);
        EXPECT_NEAR(wide.elem[i] * wide.elem2[i], inv_w2, 1e-12 * inv_w2);
        EXPECT_NEAR(wide.elem[i], narrow.elem[i] / 2, 1e-12 * narrow.elem[i]);
    }
    // Position 1 is the shunt capacitor, position 2 the series inductor,
    // scaled by the 1 MHz bandwidth: 2436.238 pF and 14704.0 nH.
    EXPECT_NEAR(narrow.elem[1], 2.436238396e-9, 1e-18);
    EXPECT_NEAR(narrow.elem[2], 1.470399944e-5, 1e-14);
}

TEST(ComputeLadder, BandRejectIgnoresBandwidthAndScalesWithFrequency)
{
    DesignState base = requirement(tvx::BandReject, 3, 10);
    DesignState other_bw = base;
    other_bw.bw = 5e6;
    DesignState double_f = requirement(tvx::BandReject, 3, 20);
    tvx::compute_ladder(base);
    tvx::compute_ladder(other_bw);
    tvx::compute_ladder(double_f);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(other_bw.elem[i], base.elem[i]);
        EXPECT_EQ(other_bw.elem2[i], base.elem2[i]);
        EXPECT_NEAR(double_f.elem[i], base.elem[i] / 2, 1e-12 * base.elem[i]);
        EXPECT_NEAR(double_f.elem2[i], base.elem2[i] / 2, 1e-12 * base.elem2[i]);
    }
    // Inverted prototype 1, 0.5, 1: shunt inductor R/omega, series
    // capacitor 0.5/(omega R).
    EXPECT_EQ(rows(base),
              (Lines{"795.775 nH in a SLC with 318.310 pF par", "159.155 pF in a PLC with 1591.549 nH ser ",
                     "795.775 nH in a SLC with 318.310 pF par"}));
}

TEST(ComputeLadder, NarrowBandPassStopsAfterThePrototype)
{
    DesignState ds = requirement(tvx::NarrowBP, 3, 10);
    ds.zload = 200; // never applied to a narrow band-pass prototype
    ds.elem.fill(7.0);
    tvx::compute_ladder(ds);
    EXPECT_NEAR(ds.omega, 62831853.0718, 1e-4);
    EXPECT_NEAR(ds.gval[2], 2.0, 1e-12);
    EXPECT_EQ(ds.elem[1], 7.0);
}

// Hand-picked element values so each literal of the band-pass and
// band-reject texts is visible.
DesignState two_positions(int ftype, double e1, double p1, double e2, double p2)
{
    DesignState ds = requirement(ftype, 2, 10);
    ds.elem[1] = e1;
    ds.elem2[1] = p1;
    ds.elem[2] = e2;
    ds.elem2[2] = p2;
    return ds;
}

TEST(ElementTexts, BandPassAndBandRejectLiterals)
{
    const DesignState bp = two_positions(tvx::BandPass, 1e-10, 3e-7, 2e-6, 4e-12);
    EXPECT_EQ(rows(bp),
              (Lines{"100.000 pf in a PLC with 300.000 nH  par", "2000.000 nH in a SLC with 4.000 pF ser"}));
    const DesignState br = two_positions(tvx::BandReject, 3e-7, 1e-10, 4e-12, 2e-6);
    EXPECT_EQ(rows(br),
              (Lines{"300.000 nH in a SLC with 100.000 pF par", "4.000 pF in a PLC with 2000.000 nH ser "}));
}

TEST(PrintedTable, HeadlineIndentAndTrailingBlankLines)
{
    DesignState lp = requirement(tvx::LowPass, 3, 10);
    tvx::compute_ladder(lp);
    EXPECT_EQ(printed(lp), (Lines{"    Lowpass Filter values are:", "      318.310 pF par",
                                  "      1591.549 nH ser", "      318.310 pF par", "", "", ""}));

    DesignState hp = requirement(tvx::HighPass, 3, 10);
    tvx::compute_ladder(hp);
    EXPECT_EQ(printed(hp)[0], "    Hipass Filter values are:");
    EXPECT_EQ(printed(hp)[2], "      159.155 pF ser");

    const DesignState bp = two_positions(tvx::BandPass, 1e-10, 3e-7, 2e-6, 4e-12);
    const Lines bp_table = printed(bp);
    ASSERT_EQ(bp_table.size(), 6U);
    EXPECT_EQ(bp_table[0], "    Bandpass Filter values are:");
    EXPECT_EQ(bp_table[1], "      100.000 pf in a PLC with 300.000 nH  par");

    const DesignState br = two_positions(tvx::BandReject, 3e-7, 1e-10, 4e-12, 2e-6);
    EXPECT_EQ(printed(br),
              (Lines{"    Bandstop Filter values are:", "     300.000 nH in a SLC with 100.000 pF par",
                     "     4.000 pF in a PLC with 2000.000 nH ser ", "", "", ""}));
}

TEST(PrintedTable, EvenOrderChebychevBandLadderStatesItsLoad)
{
    // 0.5 dB, 2 poles: the ladder ends in 0.504 * 50 ohms, not in the source.
    for (int ftype : {tvx::BandPass, tvx::BandReject}) {
        DesignState even = requirement(ftype, 2, 10, 0.5);
        tvx::compute_ladder(even);
        const Lines table = printed(even);
        ASSERT_EQ(table.size(), 7U);
        EXPECT_EQ(table[3], " Load r = 25.20ohms");
        DesignState odd = requirement(ftype, 3, 10, 0.5);
        tvx::compute_ladder(odd);
        EXPECT_EQ(printed(odd).size(), 7U) << "an odd order ends in the load the user entered";
    }
}

TEST(DesignedFilterText, SummaryAndEdgeRow)
{
    struct Case {
        int ftype, poles;
        double ripple;
        bool ripple_bw;
        double zsrc, freq;
        const char* row1;
        const char* row2;
    };
    const Case cases[] = {
        {tvx::LowPass, 5, 0.5, true, 50, 14.2e6,
         "   Type: LP  Poles: 5  Ripple: 0.50  Zsrc 50.00 Fo 14.20 MHz",
         "   BW design (ripple or 3 dB): ripple"},
        {tvx::BandReject, 3, 0.1, false, 75, 7.05e6,
         "   Type: BR  Poles: 3  Ripple: 0.10  Zsrc 75.00 Fo 7.05 MHz",
         "   BW design (ripple or 3 dB): 3 dB"},
        {tvx::NarrowBP, 12, 0, true, 1000, 145e6,
         "   Type: NBP  Poles: 12  Ripple: 0.00  Zsrc 1000.00 Fo 145.00 MHz", " "},
        {tvx::HighPass, 2, 0, false, 50, 1e6, "   Type: HP  Poles: 2  Ripple: 0.00  Zsrc 50.00 Fo 1.00 MHz",
         " "},
        {tvx::BandPass, 4, 3, false, 50, 10e6, "   Type: BP  Poles: 4  Ripple: 3.00  Zsrc 50.00 Fo 10.00 MHz",
         "   BW design (ripple or 3 dB): 3 dB"},
    };
    for (const Case& c : cases) {
        const auto rows = tvx::designed_filter_text(c.ftype, c.poles, c.ripple, c.ripple_bw, c.zsrc, c.freq);
        EXPECT_EQ(rows[0], c.row1);
        EXPECT_EQ(rows[1], c.row2);
    }
}

} // namespace
