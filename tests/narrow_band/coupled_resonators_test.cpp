// The narrow band-pass design as plain computation: its values, the rows,
// the printout and the netlist statements written from its description.
// Expected texts were worked out by hand and with a separate script from
// the design formulas.
#include "butterworth_chebychev/prototype.h"
#include "design/fixed_format.h"
#include "narrow_band/coupled_resonators.h"
#include "report/ladder_text.h"
#include "report/netlist_text.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

using namespace tvx;

namespace {

using Lines = std::vector<std::string>;

RealArray butterworth(int n)
{
    RealArray g{};
    butterworth_proto(g, n, 50, 50, NarrowBP);
    return g;
}

double omega_of(double mhz)
{
    return 2 * std::numbers::pi * mhz * 1e6;
}

// Lr 1000 nH, 10 MHz, 1 MHz wide, Butterworth n (g = 1, 2, 1 for 3).
NarrowBand worked(int n = 3)
{
    return narrow_band_design(butterworth(n), n, omega_of(10), 1e6, 1000e-9);
}

std::string pf(double farads, int d)
{
    return fixed_format(farads * 1e12, 4, d);
}

} // namespace

TEST(NarrowBand, WorkedDesignValues)
{
    const NarrowBand d = worked();
    EXPECT_DOUBLE_EQ(d.q0, 10);
    EXPECT_DOUBLE_EQ(d.qe, 10);
    EXPECT_EQ(fixed_format(d.r, 4, 2), "628.32");
    EXPECT_EQ(pf(d.c0, 3), "253.303");
    EXPECT_EQ(pf(d.ccpl[1], 3), "17.911");
    EXPECT_EQ(pf(d.ccpl[2], 3), "17.911");
    EXPECT_EQ(pf(d.cres[1], 2), "235.39");
    EXPECT_EQ(pf(d.cres[2], 2), "217.48");
    EXPECT_EQ(pf(d.cres[3], 2), "235.39");
    EXPECT_FALSE(d.matched);
    EXPECT_TRUE(narrow_band_finite(d));

    NarrowBand m = d;
    narrow_band_match(m, omega_of(10), 50, 50);
    EXPECT_EQ(pf(m.cs, 3), "93.595");
    EXPECT_EQ(pf(m.cl, 3), "93.595");
    EXPECT_EQ(pf(m.cres[1], 3), "149.245");
    EXPECT_EQ(pf(m.cres[3], 3), "149.245");
    EXPECT_DOUBLE_EQ(m.cres[2], d.cres[2]);
    // The screen still shows the values before matching.
    EXPECT_DOUBLE_EQ(m.cres_designed[1], d.cres[1]);
}

TEST(NarrowBand, UnmatchedRowsStatementsAndPrintout)
{
    const Ladder lad = describe_narrow_band(worked(), 500, 10e6);
    EXPECT_EQ(lad.form, LadderForm::NarrowBand);
    EXPECT_EQ(lad.last_node, 3);
    EXPECT_EQ(element_rows(lad), (Lines{"C(1) = 235.39 pF", "C(1,2) = 17.911 pF", "C(2) = 217.48 pF",
                                        "C(2,3) = 17.911 pF", "C(3) = 235.39 pF"}));
    EXPECT_EQ(impedance_line(lad), "The characteristic impedance of the filter is 628.32 ohms");
    EXPECT_TRUE(matching_lines(lad).empty());
    EXPECT_EQ(ladder_statements(lad), (Lines{
                                          "!  This filter is 628.32 ohms as designed.",
                                          "   PLC  1   0  L= 1000.00  C= 235.39",
                                          "   CAP  1   2  C= 17.911",
                                          "   PLC  2   0  L= 1000.00  C= 217.48",
                                          "   CAP  2   3  C= 17.911",
                                          "   PLC  3   0  L= 1000.00  C= 235.39",
                                      }));
    EXPECT_EQ(printed_table(lad), (Lines{
                                      " Coupled Resonator Bandpass Filter",
                                      "     All inductors are 1000.000 nH ",
                                      "  Coupling caps are: ",
                                      "     C(1,2) = 17.911 pF",
                                      "     C(2,3) = 17.911 pF",
                                      "  Resonating caps are: ",
                                      "     C(1) = 235.39 pF",
                                      "     C(2) = 217.48 pF",
                                      "     C(3) = 235.39 pF",
                                  }));
}

TEST(NarrowBand, MatchedStatementsCarryTheLossEstimateQ)
{
    NarrowBand d = worked();
    narrow_band_match(d, omega_of(10), 50, 50);
    const Ladder lad = describe_narrow_band(d, 100, 10e6);
    EXPECT_EQ(lad.last_node, 5);
    EXPECT_EQ(matching_lines(lad), (Lines{"Add 93.595 pf to the source end, and 93.595 pf to the load end.",
                                          "Then change C(1) to 149.245 pf and C(3) to 149.245 pf."}));
    EXPECT_EQ(ladder_statements(lad),
              (Lines{
                  "   CAP   1  2  C= 93.595",
                  "   PLCQ  2  0  L= 1000.00 Q=  100 F=   10 mod=2  C= 149.25 Q= 5000  F=  10 Mod=2",
                  "   CAP   2  3  C= 17.911",
                  "   PLCQ  3  0  L= 1000.00 Q=  100 F=   10 mod=2  C= 217.48 Q= 5000  F=  10 Mod=2",
                  "   CAP   3  4  C= 17.911",
                  "   PLCQ  4  0  L= 1000.00 Q=  100 F=   10 mod=2  C= 149.25 Q= 5000  F=  10 Mod=2",
                  "   CAP   4  5  C= 93.595",
              }));
    const Lines printed = printed_table(lad);
    ASSERT_EQ(printed.size(), 14u);
    EXPECT_EQ(printed[6], "     C(1) = 149.25 pF"); // as built, not as designed
    EXPECT_EQ(
        Lines(printed.begin() + 9, printed.end()),
        (Lines{"    Matching cap source side 93.59", "    Matching cap load side   93.59", " ", "", ""}));
    EXPECT_EQ(netlist_trailer_lines(lad.last_node, 10e6)[0], "   DEF2P  1  5   FIL");
}

TEST(NarrowBand, OneResonatorHasNoCouplingAndTakesBothCorrections)
{
    const NarrowBand d = worked(1);
    EXPECT_DOUBLE_EQ(d.cres[1], d.c0);
    const Ladder plain = describe_narrow_band(d, 500, 10e6);
    EXPECT_EQ(element_rows(plain), (Lines{"C(1) = 253.30 pF"}));
    EXPECT_EQ(printed_table(plain),
              (Lines{" Coupled Resonator Bandpass Filter", "     All inductors are 1000.000 nH ",
                     "  Coupling caps are: ", "  Resonating caps are: ", "     C(1) = 253.30 pF"}));

    NarrowBand m = d;
    narrow_band_match(m, omega_of(10), 50, 50);
    const Ladder lad = describe_narrow_band(m, 500, 10e6);
    EXPECT_EQ(lad.last_node, 3);
    EXPECT_EQ(ladder_statements(lad),
              (Lines{
                  "   CAP   1  2  C= 64.796",
                  "   PLCQ  2  0  L= 1000.00 Q=  500 F=   10 mod=2  C= 128.87 Q= 5000  F=  10 Mod=2",
                  "   CAP   2  3  C= 64.796",
              }));
    EXPECT_EQ(matching_lines(lad)[1], "Then change C(1) to 128.868 pf and C(1) to 128.868 pf.");
}

TEST(NarrowBand, WideBandwidthGivesANegativeResonatorWrittenWithItsSign)
{
    // 8 MHz wide at 10 MHz: q0 = 1.25, the couplings need more than C0.
    const NarrowBand d = narrow_band_design(butterworth(3), 3, omega_of(10), 8e6, 1000e-9);
    const Ladder lad = describe_narrow_band(d, 500, 10e6);
    EXPECT_EQ(element_rows(lad)[2], "C(2) = -33.28 pF");
    EXPECT_EQ(ladder_statements(lad)[3], "   PLC  2   0  L= 1000.00  C= -33.28");
    EXPECT_EQ(printed_table(lad)[7], "     C(2) = -33.28 pF");
}

TEST(NarrowBand, FrequencyOfFourDigitsStaysApartFromItsEqualsSign)
{
    // 1500 MHz, 100 MHz wide, Lr 10 nH, matched to 20 and 30 ohms.
    NarrowBand d = narrow_band_design(butterworth(3), 3, omega_of(1500), 100e6, 10e-9);
    narrow_band_match(d, omega_of(1500), 20, 30);
    const Lines st = ladder_statements(describe_narrow_band(d, 500, 1500e6));
    EXPECT_EQ(st, (Lines{
                      "   CAP   1  2  C= 0.636",
                      "   PLCQ  2  0  L= 10.00 Q=  500 F= 1500 mod=2  C= 0.45 Q= 5000  F= 1500 Mod=2",
                      "   CAP   2  3  C= 0.053",
                      "   PLCQ  3  0  L= 10.00 Q=  500 F= 1500 mod=2  C= 1.02 Q= 5000  F= 1500 Mod=2",
                      "   CAP   3  4  C= 0.053",
                      "   PLCQ  4  0  L= 10.00 Q=  500 F= 1500 mod=2  C= 0.56 Q= 5000  F= 1500 Mod=2",
                      "   CAP   4  5  C= 0.521",
                  }));
}

TEST(NarrowBand, OnlyImpedancesBetweenZeroAndTheFiltersCanBeMatched)
{
    const double r = worked().r;
    struct Case {
        double ohms;
        bool ok;
    };
    for (const Case& c : {Case{50, true}, Case{r * 0.999, true}, Case{0.001, true}, Case{r, false},
                          Case{700, false}, Case{0, false}, Case{-50, false}}) {
        SCOPED_TRACE(c.ohms);
        EXPECT_EQ(matchable(r, c.ohms), c.ok);
    }
}

TEST(NarrowBand, InductancesThatLeaveNoNumberAreNotFinite)
{
    EXPECT_FALSE(narrow_band_finite(narrow_band_design(butterworth(3), 3, omega_of(10), 1e6, 0)));
    // 1e-316 nH is no henry at all in a double.
    EXPECT_FALSE(narrow_band_finite(narrow_band_design(butterworth(3), 3, omega_of(10), 1e6, 1e-316 * 1e-9)));
    EXPECT_TRUE(narrow_band_finite(narrow_band_design(butterworth(3), 3, omega_of(10), 1e6, 1e-12)));
}
