/*
 * Checks the text of a circuit netlist made from a filter design. A design is first described as a
 * ladder, whose statements and last node then go between a header and a trailer, and the lines are
 * joined with CR LF. One test compares a whole file with a stored fixture; the others look at
 * single parts, so a failure shows which part moved. Line positions and column spacing are part of
 * what is expected.
 */
#include "report/netlist_text.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ladder/classic_ladder.h"
#include "ladder/scaling.h"
#include "support/designs.h"
#include "support/file_bytes.h"

namespace {

using tvx::DesignState;
using Lines = std::vector<std::string>;

using support::designed;

std::string whole_netlist(const DesignState& ds)
{
    return tvx::join_crlf(tvx::netlist_lines(ds, tvx::describe_ladder(ds), ds.freq));
}

Lines statements(const DesignState& ds)
{
    return tvx::ladder_statements(tvx::describe_ladder(ds));
}

TEST(Netlist, ButterworthLowPassFileByteForByte)
{
    const std::string want = read_bytes(std::string(FIXTURE_DIR) + "/lowpass_bw3_10mhz.ckt");
    // A fixture that cannot be read stops the test here, apart from a real difference in the text.
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(whole_netlist(designed(tvx::LowPass, 3, 10)), want);
}

TEST(Netlist, HeaderTypeFrequencyAndRipple)
{
    // The frequency is rounded to whole MHz, so 14.2 shows as 14, and padded to three places; 1000
    // simply takes four. Ripple is 0.000 where the design gives none.
    EXPECT_EQ(tvx::netlist_header_lines(designed(tvx::LowPass, 4, 14.2, 0.5))[1],
              "!  Type: LPF  Fo:  14  Ripple: 0.500");
    EXPECT_EQ(tvx::netlist_header_lines(designed(tvx::HighPass, 3, 145, 0.1))[1],
              "!  Type: HPF  Fo: 145  Ripple: 0.100");
    EXPECT_EQ(tvx::netlist_header_lines(designed(tvx::BandPass, 3, 1000))[1],
              "!  Type: BPF  Fo: 1000  Ripple: 0.000");
    EXPECT_EQ(tvx::netlist_header_lines(designed(tvx::BandReject, 3, 7))[1],
              "!  Type: BRF  Fo:   7  Ripple: 0.000");
    EXPECT_EQ(tvx::netlist_header_lines(designed(tvx::NarrowBP, 3, 10, 0.5))[1],
              "!  Type: NBPF  Fo:  10  Ripple: 0.500");
}

// Keyword and nodes of each statement, up to the first value.
Lines statement_heads(const Lines& lines)
{
    Lines heads;
    for (const std::string& l : lines) {
        // The cut keeps the first '='. For a line without one, find returns npos, and adding 1
        // wraps to 0, which gives an empty head.
        heads.push_back(l.substr(0, l.find('=') + 1));
    }
    return heads;
}

TEST(Netlist, LowPassNodeNumbering)
{
    // A shunt element sits between the current node and 0, and only a series element moves on to a
    // new node. Five poles have two series coils, so the last node is 1 + 2 = 3; four poles also
    // have two and end there as well.
    const DesignState five = designed(tvx::LowPass, 5, 10);
    EXPECT_EQ(statement_heads(statements(five)),
              (Lines{"   CAP  1  0  C=", "   IND  1  2  L=", "   CAP  2  0  C=", "   IND  2  3  L=",
                     "   CAP  3  0  C="}));
    EXPECT_EQ(tvx::describe_ladder(five).last_node, 3);
    EXPECT_EQ(tvx::netlist_lines(five, tvx::describe_ladder(five), five.freq)[16], "   DEF2P  1  3   FIL");

    const Lines four = statements(designed(tvx::LowPass, 4, 10));
    EXPECT_EQ(statement_heads(four).back(), "   IND  2  3  L=");
    EXPECT_EQ(tvx::describe_ladder(designed(tvx::LowPass, 4, 10)).last_node, 3);
    EXPECT_EQ(tvx::describe_ladder(designed(tvx::LowPass, 1, 10)).last_node, 1);
}

TEST(Netlist, StatementsOfEachLadderType)
{
    // Butterworth 3 poles at 10 MHz, 50 ohms: 318.310 pF / 1591.549 nH for
    // low-pass, and 795.775 nH / 159.155 pF after inversion.
    EXPECT_EQ(statements(designed(tvx::HighPass, 3, 10)),
              (Lines{"   IND  1  0   L=795.775", "   CAP  1  2   C=159.155", "   IND  2  0   L=795.775"}));
    EXPECT_EQ(statements(designed(tvx::BandReject, 3, 10)),
              (Lines{"   SLC  1  0  L=795.775  C=318.310", "   PLC  1  2  L=1591.549  C=159.155",
                     "   SLC  2  0  L=795.775  C=318.310"}));

    // Filled by hand so that all four values differ and a swap would show. Elements count from 1.
    // `elem` holds C for the shunt branch but L for the series one, yet L is printed first in
    // both: 3e-7 H becomes 300 nH and 1e-10 F becomes 100 pF.
    DesignState bp;
    bp.ftype = tvx::BandPass;
    bp.poles = 2;
    bp.elem[1] = 1e-10;  // shunt C
    bp.elem2[1] = 3e-7;  // its L
    bp.elem[2] = 2e-6;   // series L
    bp.elem2[2] = 4e-12; // its C
    EXPECT_EQ(statements(bp),
              (Lines{"    PLC  1  0   L=300.000  C=100.000", "    SLC  1  2  L=2000.000  C=4.000"}));
}

TEST(Netlist, LoadCommentWhereTheLadderNeedsItsOwnLoad)
{
    const Lines lp = statements(designed(tvx::LowPass, 4, 10, 0.5));
    // Four elements plus the load comment. In the size checks at the end, a count equal to the
    // poles means that no load comment was added.
    ASSERT_EQ(lp.size(), 5U);
    EXPECT_EQ(lp.back(), "!  Load r = 25.20 ohms");

    EXPECT_EQ(statements(designed(tvx::HighPass, 3, 10, 0.5, 100)).back(), "!  Load r = 100.00 ohms");

    // Even-order Chebychev band ladders end in rload_ratio * zsrc too; odd
    // orders end in the load the user entered, Butterworth in the source.
    EXPECT_EQ(statements(designed(tvx::BandPass, 4, 10, 0.5)).back(), "!  Load r = 25.20 ohms");
    EXPECT_EQ(statements(designed(tvx::BandReject, 2, 10, 0.5)).back(), "!  Load r = 25.20 ohms");
    EXPECT_EQ(statements(designed(tvx::LowPass, 4, 10)).size(), 4U);
    EXPECT_EQ(statements(designed(tvx::BandPass, 3, 10, 0.5)).size(), 3U);
    EXPECT_EQ(statements(designed(tvx::BandReject, 5, 10, 0.5)).size(), 5U);
}

TEST(NetlistTrailer, SweepAndGridFollowTheFrequency)
{
    struct Case {
        double freq_mhz;
        const char* sweep;
        const char* range;
    };
    // The sweep runs from 0.75 to 1.25 times the frequency: 10 MHz gives 7.5 to 12.5. An exact
    // half is rounded up, so 6.25 appears as 6.3. The sweep step grows from 0.1 to 1.0 at 100 MHz.
    const Case cases[] = {
        {10, "SWEEP   7.5  12.5   0.1", "  RANGE   7.5  12.5   1.0"},
        {14, "SWEEP  10.5  17.5   0.1", "  RANGE  10.5  17.5   1.0"},
        {14.2, "SWEEP  10.6  17.8   0.1", "  RANGE  10.6  17.8   1.0"},
        {5, "SWEEP   3.8   6.3   0.1", "  RANGE   3.8   6.3   0.0"},
        {100, "SWEEP  75.0  125.0   1.0", "  RANGE  75.0  125.0  10.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freq_mhz);
        // The trailer takes the frequency in Hz, while the table gives MHz.
        const Lines t = tvx::netlist_trailer_lines(3, c.freq_mhz * 1e6);
        ASSERT_EQ(t.size(), 14U);
        EXPECT_EQ(t[8], c.sweep);
        EXPECT_EQ(t[11], c.range);
    }
}

TEST(JoinCrlf, EndsEveryLine)
{
    // The last line gets its ending too, and an empty line is an ending alone. No lines at all
    // give an empty string.
    EXPECT_EQ(tvx::join_crlf({"FREQ ", "", "x"}), "FREQ \r\n\r\nx\r\n");
    EXPECT_EQ(tvx::join_crlf({}), "");
}

} // namespace
