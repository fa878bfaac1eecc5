#include "butterworth_chebychev/calcorder.h"
#include "support/scripted.h"

#include <gtest/gtest.h>

#include <string>

using namespace tvx;

namespace {

// The order window opens at (5, 8): its interior column x, row y is screen
// column x + 5, row y + 8; it is 71 columns wide.
struct OrderDialogue : ScriptedScreen {
    OrderDialogue(int ftype, double freq_mhz)
    {
        ds.ftype = static_cast<std::int16_t>(ftype);
        ds.freq = freq_mhz * 1e6;
    }
    std::string at(int x, int y, int len) const { return text(x + 5, y + 8, len); }
    bool run(const std::string& keys_typed)
    {
        platform::add_keys(keys, keys_typed);
        return returns_before_keys_run_out([&] { calcorder(ui, ds); });
    }
};

} // namespace

TEST(Calcorder, DialogueResults)
{
    struct Case {
        const char* name;
        int ftype;
        double freq_mhz;
        const char* keys;
        int poles;
        double ripple;
        bool ripple_bw;
        double bw_mhz; // 7: left as it was
        int beeps;
    };
    const Case cases[] = {
        {"LP x=2 Butterworth 40 dB", LowPass, 10, "20\r0\r40\r", 7, 0, false, 7, 0},
        {"LP ripple edge R", LowPass, 10, "20\r0.1\rR\r40\r", 6, 0.1, true, 7, 0},
        {"LP ripple edge r", LowPass, 10, "20\r0.1\rrest\r40\r", 6, 0.1, true, 7, 0},
        {"LP 3 dB points", LowPass, 10, "20\r0.1\r3\r40\r", 5, 0.1, false, 7, 0},
        {"LP empty edge answer is 3 dB", LowPass, 10, "20\r0.1\r\r40\r", 5, 0.1, false, 7, 0},
        {"HP x=2", HighPass, 10, "5\r0\r40\r", 7, 0, false, 7, 0},
        {"BP x=3", BandPass, 100, "10\r30\r0\r40\r", 5, 0, false, 10, 0},
        {"NBP x=3", NarrowBP, 100, "10\r30\r0\r40\r", 5, 0, false, 10, 0},
        {"BR x=centre/rejection", BandReject, 100, "50\r0\r40\r", 7, 0, false, 7, 0},
        {"one pole is raised to two", LowPass, 10, "100\r0\r3\r", 2, 0, false, 7, 0},
        {"15 poles that suffice print nothing", LowPass, 10, "11\r0\r12\r", 15, 0, false, 7, 0},
        {"ripple 3.5 and -1 asked again silently", LowPass, 10, "20\r3.5\r-1\r0\r40\r", 7, 0, false, 7, 0},
        // 3 dB ripple, ripple edge at x = 2: T4(2) = 97 gives 39.71 dB, T5(2) 51.15.
        {"ripple 3 accepted", LowPass, 10, "20\r3\rR\r40\r", 5, 3, true, 7, 0},
        {"rejection 0 and -2 refused", LowPass, 10, "0\r-2\r20\r0\r40\r", 7, 0, false, 7, 2},
        {"pass bandwidth 0 and -10 refused", BandPass, 100, "0\r-10\r10\r30\r0\r40\r", 5, 0, false, 10, 2},
        {"rejection 1e999 does not convert", HighPass, 10, "1e999\r5\r0\r40\r", 7, 0, false, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderDialogue s(c.ftype, c.freq_mhz);
        s.ds.bw = 7e6;
        s.ds.ripple_bw = true;
        s.ui.help_key = "getparams";
        const std::string before = s.dump();
        ASSERT_TRUE(s.run(c.keys)) << s.dump();
        EXPECT_TRUE(s.keys.keys.empty());
        EXPECT_EQ(s.keys.beeps, c.beeps);
        EXPECT_EQ(s.ds.poles, c.poles);
        EXPECT_DOUBLE_EQ(s.ds.ripple, c.ripple);
        EXPECT_EQ(s.ds.ripple_bw, c.ripple_bw);
        EXPECT_DOUBLE_EQ(s.ds.bw, c.bw_mhz * 1e6);
        EXPECT_DOUBLE_EQ(s.ds.freq, c.freq_mhz * 1e6); // band-pass: the centre comes back
        EXPECT_EQ(s.ui.help_key, "calcorder");
        EXPECT_EQ(s.ui.stack.depth, 0);
        EXPECT_EQ(s.dump(), before); // the window is gone, the screen as it was
    }
}

TEST(Calcorder, PromptsTakeALineEachWithTheFieldBelow)
{
    OrderDialogue s(LowPass, 10);
    EXPECT_FALSE(s.run("20\r0.1\rr\r40"));
    EXPECT_NE(s.row(8).find("Calculate Filter Order"), std::string::npos);
    // The window at (5, 8), 73 by 15: each prompt takes a line, its answer
    // the line below.
    EXPECT_TRUE(s.region(5, 8,
                         {
                             "╔════════════════════════Calculate Filter Order═════════════════════════╗",
                             "║Rejection point (LP/HP) or bandwidth (BP/NBP/BR)                       ║",
                             "║ 20                                                                    ║",
                             "║ Enter the allowed ripple (0 to 3)                                     ║",
                             "║ 0.1                                                                   ║",
                             "║Do you specify ripple BW or 3 dB (R/3)                                 ║",
                             "║r                                                                      ║",
                             "║Desired attenuation                                                    ║",
                             "║ 40                                                                    ║",
                             "║                                                                       ║",
                             "║                                                                       ║",
                             "║                                                                       ║",
                             "║                                                                       ║",
                             "║                                                                       ║",
                             "╚═══════════════════════════════════════════════════════════════════════╝",
                         }));
    EXPECT_EQ(s.attr(6, 9), 0x1E);
    EXPECT_EQ(s.attr(7, 16), 0x1E);
}

TEST(Calcorder, BandPassAsksThePassBandwidthFirst)
{
    OrderDialogue s(BandPass, 100);
    EXPECT_FALSE(s.run("10\r30\r0\r"));
    EXPECT_EQ(s.at(1, 1, 15), "Pass Bandwidth ");
    EXPECT_EQ(s.at(1, 2, 4), " 10 ");
    EXPECT_EQ(s.at(1, 3, 49), "Rejection point (LP/HP) or bandwidth (BP/NBP/BR) ");
    EXPECT_EQ(s.at(1, 5, 34), " Enter the allowed ripple (0 to 3)");
    // Ripple 0: no edge question, straight to the attenuation.
    EXPECT_EQ(s.at(1, 7, 19), "Desired attenuation");
}

TEST(Calcorder, RefusedAndRepeatedEntries)
{
    OrderDialogue s(LowPass, 10);
    EXPECT_FALSE(s.run("-25\r20\r3.5\r0"));
    EXPECT_EQ(s.keys.beeps, 1);
    // The refused rejection point is blanked and typed again in its place.
    EXPECT_EQ(s.at(1, 2, 5), " 20  ");
    // The ripple prompt and field repeat on the following lines.
    EXPECT_EQ(s.at(1, 3, 34), " Enter the allowed ripple (0 to 3)");
    EXPECT_EQ(s.at(1, 4, 5), " 3.5 ");
    EXPECT_EQ(s.at(1, 5, 34), " Enter the allowed ripple (0 to 3)");
    EXPECT_EQ(s.at(1, 6, 3), " 0 ");
}

TEST(Calcorder, FifteenPolesShortOfTheRequirement)
{
    const std::string line1 =
        " The largest filter I can calculate is 15 poles, and it won't meet your requirements. ";
    {
        OrderDialogue s(LowPass, 10);
        EXPECT_FALSE(s.run("11\r0\r80\r")); // waits for the key after the message
        EXPECT_EQ(s.ds.poles, 15);
        // The first line is longer than the 71 columns and wraps.
        EXPECT_EQ(s.at(1, 7, 71) + s.at(1, 8, 15), line1);
        EXPECT_EQ(s.at(1, 9, 68), " I suggest you re-examine requirements after this run with 15 poles.");
        EXPECT_EQ(s.at(1, 10, 29), " Press any key to continue...");
    }
    OrderDialogue s(LowPass, 10);
    ASSERT_TRUE(s.run("11\r0\r80\rx"));
    EXPECT_TRUE(s.keys.keys.empty());
    EXPECT_EQ(s.ds.poles, 15);
    EXPECT_EQ(s.ui.stack.depth, 0);
}
