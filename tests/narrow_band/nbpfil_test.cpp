// The narrow band-pass screen driven by key scripts: where its texts go,
// the matching dialogue, and the entries it refuses.
#include "butterworth_chebychev/ladder_flow.h"
#include "ladder/scaling.h"
#include "narrow_band/coupled_resonators.h"
#include "narrow_band/nbpfil.h"
#include "support/scripted.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <numbers>
#include <string>

using namespace tvx;

namespace {

// The worked requirement: Butterworth 3 poles at 10 MHz, 1 MHz wide, 50
// ohms.  The window opens at (5, 2): interior column x, row y is screen
// column x + 5, row y + 2.
struct NbpScreen : WindowScreen {
    explicit NbpScreen(double zsrc = 50) : WindowScreen(5, 2)
    {
        ds.ftype = NarrowBP;
        ds.poles = 3;
        ds.freq = 10e6;
        ds.bw = 1e6;
        ds.zsrc = zsrc;
        ds.zload = zsrc;
        compute_ladder(ds);
    }
    bool run(const std::string& keys_typed)
    {
        platform::add_keys(keys, keys_typed);
        return returns_before_keys_run_out([&] { nbpfil(ui, ds); });
    }
    // Interior row y without its trailing blanks.
    std::string line(int y) const
    {
        std::string t = at(1, y, 71);
        return t.substr(0, t.find_last_not_of(' ') + 1);
    }
    // The whole screen's text, to look for a line wherever it went.
    bool shows(const std::string& line) const { return dump().find(line) != std::string::npos; }
};

} // namespace

TEST(Nbpfil, TwoColumnsOfCapacitorsAndTheMatchingLines)
{
    NbpScreen s;
    // Inductor, match with Y and the default, Q 0 at the loss estimate, its
    // key; then wait at the save / print / continue question.
    EXPECT_FALSE(s.run("1000\ryx0\r "));
    EXPECT_NE(s.row(2).find("Narrow BandPass Filter"), std::string::npos);
    // The resonators stand at column 30 from the row of the inductor entry.
    const std::string rows[] = {
        "What is the value for the inductors? (in nH)",
        " 1000                        Resonating caps are:",
        "Coupling caps are:           C(1) = 235.39 pF",
        "C(1,2) = 17.911 pF           C(2) = 217.48 pF",
        "C(2,3) = 17.911 pF           C(3) = 235.39 pF",
        "The characteristic impedance of the filter is 628.32 ohms",
        "Match to a lower rs/rl? (Y/any key)",
        "Default impedance is 50.00 ohms.  Type 'D' for different src and load",
        "or hit any key to match to default.",
        "Add 93.595 pf to the source end, and 93.595 pf to the load end.",
        "Then change C(1) to 149.245 pf and C(3) to 149.245 pf.",
        "(S)ave to file (P)rint or (C)ont?",
    };
    for (int y = 1; y <= 12; ++y)
        EXPECT_EQ(s.line(y), rows[y - 1]) << "row " << y;
    EXPECT_EQ(s.attr_at(1, 12), 30); // the question in the window's yellow
    EXPECT_EQ(s.keys.beeps, 0);
    EXPECT_EQ(s.ds.unloaded_q, 500);
}

TEST(Nbpfil, ContinueEndsWithAKeyAndClosesTheWindow)
{
    NbpScreen s;
    const std::string before = s.dump();
    ASSERT_TRUE(s.run("1000\rn100\r c "));
    EXPECT_TRUE(s.keys.keys.empty());
    EXPECT_EQ(s.ds.unloaded_q, 100);
    EXPECT_EQ(s.ui.stack.depth, 0);
    EXPECT_EQ(s.dump(), before);
    EXPECT_EQ(s.ui.help_key, "ideal_loss");
}

TEST(Nbpfil, EntriesWithoutARealMatchAreRefused)
{
    struct Case {
        const char* name;
        double zsrc;
        const char* keys; // up to the save / print / continue question
        int beeps;
        const char* add; // the "Add ..." line, "" for an unmatched design
        bool default_refused;
        bool asks_rs;
    };
    const Case cases[] = {
        {"inductance 0, -5 and 1e-316 refused", 50, "0\r-5\r1e-316\r1000\rn0\r ", 3, "", false, false},
        {"Rs and Rl at or above R or at or below 0 refused", 50, "1000\ryD700\r0\r30\r628.32\r-1\r75\r0\r ",
         4, "Add 118.794 pf to the source end, and 78.127 pf to the load end.", false, true},
        {"default at or above R: Rs and Rl asked", 700, "1000\ryx50\r50\r0\r ", 0,
         "Add 93.595 pf to the source end, and 93.595 pf to the load end.", true, true},
        {"Then change after D", 50, "1000\ryd30\r75\r0\r ", 0,
         "Then change C(1) to 122.270 pf and C(3) to 166.590 pf.", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NbpScreen s(c.zsrc);
        EXPECT_FALSE(s.run(c.keys));
        EXPECT_EQ(s.keys.beeps, c.beeps);
        EXPECT_TRUE(s.shows("(S)ave to file (P)rint or (C)ont?")) << s.dump();
        if (*c.add)
            EXPECT_TRUE(s.shows(c.add)) << s.dump();
        else
            EXPECT_FALSE(s.shows("Add ")) << s.dump();
        EXPECT_EQ(s.shows("The default is not below the filter's impedance."), c.default_refused);
        EXPECT_EQ(s.shows("Enter new Rs "), c.asks_rs);
        for (const char* bad : {"nan", "inf", "***"})
            EXPECT_FALSE(s.shows(bad)) << bad;
    }
}

// A design whose values its texts would spoil is refused at each point it
// changes: as designed (before the table), once matched (before the
// matching lines) and with the Q the file states (before the save).
TEST(Nbpfil, UnwritableDesignsRefusedWhereTheyArise)
{
    // The Rs whose end correction takes the first resonator's capacitor of
    // the 1000 nH design down to 0 pF.
    const double omega = 2 * std::numbers::pi * 10e6;
    const NbpScreen designed;
    const NarrowBand nb = narrow_band_design(designed.ds.gval, 3, omega, 1e6, 1000e-9);
    double lo = 1e-9;
    double hi = nb.r * (1 - 1e-12);
    for (int i = 0; i < 200; ++i) {
        NarrowBand m = nb;
        const double mid = (lo + hi) / 2;
        narrow_band_match(m, omega, mid, 50);
        (m.cres[1] < 0 ? lo : hi) = mid;
    }
    char rs[40];
    std::snprintf(rs, sizeof rs, "%.17g", lo);
    const std::string zero_resonator = std::string("1000\ryD") + rs + "\r50\r";
    const struct {
        const char* name;
        std::string keys; // up to the refusal's key
        bool table_shown;
        bool matching_shown;
    } cases[] = {
        {"an inductor of 1e7 nH: resonators of 0.02 pF", "1e7\r", false, false},
        {"an Rs that leaves the first resonator 0 pF", zero_resonator, true, false},
        {"a Q of 0.3 is stated as 0", "1000\ryx0.3\r ", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NbpScreen s;
        EXPECT_FALSE(s.run(c.keys));
        EXPECT_TRUE(s.shows(" This design cannot be computed.")) << s.dump();
        EXPECT_TRUE(s.shows(" Press any key to continue..."));
        EXPECT_FALSE(s.shows("(S)ave to file"));
        EXPECT_EQ(s.shows("Coupling caps are: "), c.table_shown);
        EXPECT_EQ(s.shows("Add "), c.matching_shown);
        // One key ends the pass, its window closed.
        NbpScreen t;
        EXPECT_TRUE(t.run(c.keys + " "));
        EXPECT_EQ(t.ui.stack.depth, 0);
    }
}
