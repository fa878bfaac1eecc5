/*
 * Checks how a synthesized elliptic filter becomes a ladder and how that ladder is written out.
 * Each test gets its ladder from the synthesis, so the expected numbers cover the calculation as
 * well as the layout. The first test looks at element order and node numbers; the others look at
 * the text made from them, as screen rows, printout and netlist statements. The strings are exact,
 * blanks included.
 */
#include "elliptic/elliptic_ladder.h"
#include "elliptic/synthesis.h"
#include "report/ladder_text.h"
#include "report/netlist_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tvx;

namespace {

using Lines = std::vector<std::string>;

// Edges are given in MHz and passed on in kHz, with the impedance fixed at 50 ohms. The order of
// the edges picks the type: 10 and 15 give a low-pass, 15 and 10 a high-pass.
Ladder ladder_of(double fp_mhz, double fs_mhz, int zeros, double rejection)
{
    return elliptic_ladder(
        elliptic_synthesis(EllipticRequirements{fp_mhz * 1000, fs_mhz * 1000, zeros, rejection, 50}));
}

// "B3 2-0" for capacitor B(3) from node 2 to ground, "T1 1-2" for trap 1;
// a second-half element gets a trailing "'".
std::string place_text(const LadderElement& e)
{
    return std::string(e.role == Role::Trap ? "T" : "B") + std::to_string(e.index) + " " +
           std::to_string(e.node1) + "-" + std::to_string(e.node2) + (e.second_half ? "'" : "");
}

// Keeps the order of the element list, because that physical order is what the test compares.
Lines places(const Ladder& d)
{
    Lines out;
    for (const LadderElement& e : d.elements)
        out.push_back(place_text(e));
    return out;
}

} // namespace

TEST(EllipticLadder, PhysicalOrderAndNodes)
{
    struct Case {
        int zeros;
        bool low_pass;
        Lines order;
        int last_node;
    };
    // With n zeros there are n traps and n + 1 capacitors. Odd indices rise through the first
    // half, capacitor n + 1 stands in the middle, and even indices fall through the second half.
    // In a low-pass the traps lie in series, so each one moves on a node and the last is n + 1; in
    // a high-pass the capacitors do, which gives n + 2. Four zeros thus end at node 5 or 6.
    const Case cases[] = {
        {1, true, {"B1 1-0", "T1 1-2", "B2 2-0"}, 2},
        {1, false, {"B1 1-2", "T1 2-0", "B2 2-3"}, 3},
        {2, true, {"B1 1-0", "T1 1-2", "B3 2-0", "T2 2-3'", "B2 3-0'"}, 3},
        {2, false, {"B1 1-2", "T1 2-0", "B3 2-3", "T2 3-0'", "B2 3-4'"}, 4},
        {3, true, {"B1 1-0", "T1 1-2", "B3 2-0", "T3 2-3", "B4 3-0", "T2 3-4'", "B2 4-0'"}, 4},
        {4,
         true,
         {"B1 1-0", "T1 1-2", "B3 2-0", "T3 2-3", "B5 3-0", "T4 3-4'", "B4 4-0'", "T2 4-5'", "B2 5-0'"},
         5},
        {4,
         false,
         {"B1 1-2", "T1 2-0", "B3 2-3", "T3 3-0", "B5 3-4", "T4 4-0'", "B4 4-5'", "T2 5-0'", "B2 5-6'"},
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.zeros) + (c.low_pass ? " LP" : " HP"));
        const Ladder d = c.low_pass ? ladder_of(10, 15, c.zeros, 40) : ladder_of(15, 10, c.zeros, 40);
        EXPECT_EQ(d.form, LadderForm::Elliptic);
        EXPECT_EQ(d.ftype, c.low_pass ? LowPass : HighPass);
        EXPECT_EQ(places(d), c.order);
        EXPECT_EQ(d.last_node, c.last_node);
    }
}

// The worked low-pass and high-pass: screen rows, printout and statements,
// with the different blanks of the two halves.
TEST(EllipticLadder, RowsPrintoutAndStatementsOfTheWorkedDesigns)
{
    struct Case {
        const char* name;
        Ladder ladder;
        const char* headline;
        Lines rows;
        Lines statements;
        const char* two_port;
    };
    // A row gives the capacitor first, a statement the coil first, with the same values. The
    // halves differ in blanks: the second low-pass PLC statement has three before "C=" where the
    // first has two. The DEF2P line runs from node 1 to the ladder's last node, 3 for the low-pass
    // and 4 for the high-pass.
    const Case cases[] = {
        {"low-pass 10/15 MHz",
         ladder_of(10, 15, 2, 40),
         " Lowpass Elliptic Filter ",
         {
             "                 275.45 pF  par",
             "23.319     1     48.36 pF          963.28 nH  PLC in ser",
             "                 475.72 pF  par",
             "15.574     2     145.03 pF         720.08 nH  PLC in ser",
             "                 206.72 pF  par",
         },
         {
             "  CAP  1  0  C= 275.45",
             "  PLC  1  2  L= 963.28  C= 48.36",
             "  CAP  2  0  C= 475.72",
             "  PLC  2  3  L= 720.08   C= 145.03",
             "  CAP  3  0  C= 206.72",
         },
         "   DEF2P  1  3   FIL"},
        {"high-pass 15/10 MHz",
         ladder_of(15, 10, 2, 40),
         " Hipass Elliptic Filter ",
         {
             "                 245.23 pF   ser",
             "6.432     1     1396.84 pF          438.26 nH  SLC in par",
             "                 141.99 pF  ser",
             "9.631     2      465.76 pF         586.28 nH  SLC in par",
             "                 326.76 pF  ser",
         },
         {
             "  CAP  1  2  C= 245.23",
             "  SLC  2  0  L=438.26  C= 1396.84",
             "  CAP  2  3  C= 141.99",
             "  SLC   3  0  L= 586.28  C= 465.76",
             "  CAP   3  4  C= 326.76",
         },
         "   DEF2P  1  4   FIL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(element_rows(c.ladder), c.rows);
        // The printed heading keeps two trailing blanks, which the trimmed rows of a screen
        // comparison would not show.
        Lines printed = {c.headline, " MHz   (zero)     Capacitor          Coil  "};
        printed.insert(printed.end(), c.rows.begin(), c.rows.end());
        EXPECT_EQ(printed_table(c.ladder), printed);
        EXPECT_EQ(ladder_statements(c.ladder), c.statements);
        // The statements sit between the 11 header lines and the trailer.
        const Lines whole = netlist_lines(DesignState{}, c.ladder, 15e6);
        // Both designs have five statements, so the trailer begins at index 11 + 5 = 16, where the
        // DEF2P line is expected.
        ASSERT_EQ(whole.size(), 11 + c.statements.size() + 14);
        EXPECT_EQ(whole[11], c.statements.front());
        EXPECT_EQ(whole[16], c.two_port);
    }
}

// Trap indices of 10 and more take two columns and push the rest of the line.
TEST(EllipticLadder, TwoDigitTrapIndices)
{
    // Eleven zeros give one two-digit index in each half: 11 is odd and falls in the first, 10 is
    // even and falls in the second.
    const Ladder d = ladder_of(10, 15, 11, 80);
    int seen = 0;
    for (const std::string& row : element_rows(d)) {
        // Columns 6 to 12 are five blanks and two digits, after a six-character frequency such as
        // 23.319. Trap 1 does not match, as a blank follows its digit.
        if (row.compare(6, 7, "     11") == 0) {
            EXPECT_EQ(row.substr(13, 5), "     ");
            // A one-digit index lets the capacitor start at column 17; the second digit moves it
            // to 18.
            EXPECT_NE(row[18], ' ');
            ++seen;
        }
        if (row.compare(6, 7, "     10") == 0) {
            // Trap 10 is in the second half: 5 blanks before its capacitor.
            EXPECT_EQ(row.substr(13, 5), "     ");
            ++seen;
        }
    }
    // Without this count the test would pass even if no row matched and none of the checks in the
    // loop ran.
    EXPECT_EQ(seen, 2);
}
