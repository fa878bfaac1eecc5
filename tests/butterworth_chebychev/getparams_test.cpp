#include "butterworth_chebychev/getparams.h"
#include "support/scripted.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

using namespace tvx;

namespace {

// True when getparams returned; false when it still waited for a key.
struct Requirements : RequirementsScreen {
    bool run()
    {
        return returns_before_keys_run_out([&] { getparams(ui, ds); });
    }
};

} // namespace

TEST(Getparams, EntriesRetriesAndRanges)
{
    struct Case {
        const char* name;
        int ftype;
        const char* keys;
        int beeps;
        int poles;
        double freq_mhz;
        double ripple;
        bool ripple_bw;
        double zsrc;
        double zload;
        double bw_mhz; // 7 means: left as it was
    };
    const Case cases[] = {
        {"poles 16 and -1 beep, even 4 asks no load", LowPass, "10\r16\r-1\r4\r0\r50\ry", 2, 4, 10, 0, false,
         50, 0, 7},
        {"poles 15 asks the load", LowPass, "10\r15\r0\r50\r75\ry", 0, 15, 10, 0, false, 50, 75, 7},
        {"poles past 16 bits beep", LowPass, "10\r70000\r3\r0\r50\r50\ry", 1, 3, 10, 0, false, 50, 50, 7},
        {"ripple 3.01 and -0.5 beep, 3 taken", LowPass, "10\r3\r3.01\r-0.5\r3\r3\r50\r50\ry", 2, 3, 10, 3,
         false, 50, 50, 7},
        {"ripple 0.001 asks no edge question", LowPass, "10\r3\r0.001\r50\r50\ry", 0, 3, 10, 0.001, false, 50,
         50, 7},
        {"edge answer r", LowPass, "10\r3\r0.5\rr\r50\r50\ry", 0, 3, 10, 0.5, true, 50, 50, 7},
        {"edge answer R, rest of line ignored", LowPass, "10\r3\r0.5\rRx3\r50\r50\ry", 0, 3, 10, 0.5, true,
         50, 50, 7},
        {"edge answer 3", LowPass, "10\r3\r0.5\r3\r50\r50\ry", 0, 3, 10, 0.5, false, 50, 50, 7},
        {"edge answer empty line", LowPass, "10\r3\r0.5\r\r50\r50\ry", 0, 3, 10, 0.5, false, 50, 50, 7},
        {"zsource 0.5 asked again silently", LowPass, "10\r4\r0\r0.5\r0\r1\ry", 0, 4, 10, 0, false, 1, 0, 7},
        {"zload 0.99 asked again silently", LowPass, "10\r3\r0\r50\r0.99\r1\ry", 0, 3, 10, 0, false, 50, 1,
         7},
        {"frequency 0 and -5 refused", LowPass, "0\r-5\r10.7\r4\r0\r50\ry", 2, 4, 10.7, 0, false, 50, 0, 7},
        {"frequency 1e999 refused", HighPass, "1e999\r10\r4\r0\r50\ry", 1, 4, 10, 0, false, 50, 0, 7},
        {"frequency past 10^12 MHz refused", LowPass, "2e12\r10\r4\r0\r50\ry", 1, 4, 10, 0, false, 50, 0, 7},
        {"band-pass asks bandwidth, 0 refused", BandPass, "100\r3\r0\r0\r10\r50\r50\ry", 1, 3, 100, 0, false,
         50, 50, 10},
        {"narrow band-pass asks bandwidth", NarrowBP, "100\r4\r0\r5\r50\ry", 0, 4, 100, 0, false, 50, 0, 5},
        {"band-reject asks no bandwidth", BandReject, "100\r4\r0\r50\ry", 0, 4, 100, 0, false, 50, 0, 7},
        {"other key at the confirmation beeps", LowPass, "10\r4\r0\r50\rxy", 1, 4, 10, 0, false, 50, 0, 7},
        // Second attempt after n: its own values, the load of the first kept.
        {"n then y keeps the type", HighPass, "10\r3\r0.5\rr\r50\r75\rn20\r4\r0\r60\ry", 0, 4, 20, 0, false,
         60, 75, 7},
        {"r, N, then 3 gives 3 dB", LowPass, "10\r3\r0.5\rr\r50\r50\rN10\r3\r0.5\r3\r50\r50\rY", 0, 3, 10,
         0.5, false, 50, 50, 7},
        {"r, N, then ripple 0 gives 3 dB", LowPass, "10\r3\r0.5\rr\r50\r50\rN10\r3\r0\r50\r50\rY", 0, 3, 10,
         0, false, 50, 50, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Requirements s;
        s.ds.bw = 7e6;
        s.ds.zload = 99;       // set to 0 at entry
        s.ds.ripple_bw = true; // set to false whenever a ripple is entered
        s.script(c.ftype, c.keys);
        ASSERT_TRUE(s.run()) << s.dump();
        EXPECT_TRUE(s.keys.keys.empty());
        EXPECT_EQ(s.keys.beeps, c.beeps);
        EXPECT_EQ(s.ds.ftype, c.ftype);
        EXPECT_EQ(s.ds.poles, c.poles);
        EXPECT_DOUBLE_EQ(s.ds.freq, c.freq_mhz * 1e6);
        EXPECT_DOUBLE_EQ(s.ds.ripple, c.ripple);
        EXPECT_EQ(s.ds.ripple_bw, c.ripple_bw);
        EXPECT_DOUBLE_EQ(s.ds.zsrc, c.zsrc);
        EXPECT_DOUBLE_EQ(s.ds.zload, c.zload);
        EXPECT_DOUBLE_EQ(s.ds.bw, c.bw_mhz * 1e6);
        EXPECT_EQ(s.ui.help_key, "getparams");
    }
}

TEST(Getparams, MinusOneIsTheNormalizedFrequency)
{
    Requirements s;
    s.script(LowPass, "-1\r3\r0\r50\r50\ry");
    ASSERT_TRUE(s.run());
    EXPECT_EQ(s.keys.beeps, 0);
    // 0.159155 Hz: a cut-off of 1 rad/s.
    EXPECT_DOUBLE_EQ(s.ds.freq, 0.15915494309189535);
    EXPECT_DOUBLE_EQ(s.ds.freq * 2 * std::numbers::pi, 1.0);
}

// An impedance below 1 ohm is read again without a beep; its old digits do
// not stay beside the new entry (0.25 then 50 must not read "5025").
TEST(Getparams, RefusedImpedanceLeavesNoDigitsBehind)
{
    Requirements s;
    s.script(LowPass, "10\r3\r0\r0.25\r50\r0.75\r75\ry");
    ASSERT_TRUE(s.run());
    EXPECT_EQ(s.keys.beeps, 0);
    EXPECT_EQ(s.ds.zsrc, 50);
    EXPECT_EQ(s.at(15, 9, 14), "Zsource: 50   ");
    EXPECT_EQ(s.at(35, 9, 14), "Zload:   75   ");
}

TEST(Getparams, ScreenTextsPositionsAndColours)
{
    Requirements s;
    s.script(LowPass, "10\r3\r0.5\rr\r50\r75\ry");
    ASSERT_TRUE(s.run());
    EXPECT_NE(s.row(3).find("Filter Requirements"), std::string::npos);
    // The window's rows 7 to 17 across its whole interior: no bandwidth for
    // a low-pass, the OK answer upper-cased, and the answers typed over the
    // prompts' trailing blanks.
    EXPECT_TRUE(s.region_at(1, 7,
                            {
                                " Cutoff Freq(MHz): 10        Poles: 3            Ripple: 0.5        ",
                                "                                                                    ",
                                "              Zsource: 50         Zload:   75                       ",
                                "                                                                    ",
                                "     Enter 0 in 'poles' to calculate the number required.           ",
                                "                                                                    ",
                                "                         OK? (y/n)Y                                 ",
                                "    Do you specify 3 dB or ripple width? (r/3)r                     ",
                                "                                                                    ",
                                "                                                                    ",
                                "        For all blocks, enter the value and hit return.             ",
                            }));

    for (auto [x, y] : {std::pair{2, 7}, {20, 7}, {30, 7}, {15, 9}, {35, 9}, {44, 9}, {26, 13}, {5, 14}})
        EXPECT_EQ(s.attr_at(x, y), 0x71) << x << ',' << y;
    EXPECT_EQ(s.attr_at(6, 11), 0x1E);
    EXPECT_EQ(s.attr_at(9, 17), 0x1E);

    // The Designed Filter box comes last, on top.
    EXPECT_EQ(s.text(6, 22, 60), "   Type: LP  Poles: 3  Ripple: 0.50  Zsrc 50.00 Fo 10.00 MHz");
    EXPECT_EQ(s.text(6, 23, 37), "   BW design (ripple or 3 dB): ripple");
}

TEST(Getparams, LabelsFollowTheResponseType)
{
    struct Case {
        int ftype;
        const char* keys;
        const char* freq_label;
        bool bandwidth;
    };
    const Case cases[] = {
        {HighPass, "10\r4\r0\r50\ry", "Cutoff Freq(MHz):", false},
        {BandPass, "10\r4\r0\r1\r50\ry", "Center Freq(MHz):", true},
        {BandReject, "10\r4\r0\r50\ry", "Center Freq(MHz):", false},
        {NarrowBP, "10\r4\r0\r1\r50\ry", "Center Freq(MHz):", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ftype);
        Requirements s;
        s.script(c.ftype, c.keys);
        ASSERT_TRUE(s.run());
        EXPECT_EQ(s.at(2, 7, 17), c.freq_label);
        EXPECT_EQ(s.at(2, 8, 12), c.bandwidth ? "Bandwidth: 1" : std::string(12, ' '));
        // An even order leaves the load area blank, blue on blue.
        EXPECT_EQ(s.at(35, 9, 13), std::string(13, ' '));
        EXPECT_EQ(s.attr_at(35, 9), 0x11);
    }
}

TEST(Getparams, RejectedOddPoleCountStillShowsTheLoadLabel)
{
    Requirements s;
    s.script(LowPass, "10\r-1\r4\r0\r50\ry");
    ASSERT_TRUE(s.run());
    EXPECT_EQ(s.keys.beeps, 1);
    EXPECT_EQ(s.ds.poles, 4);
    EXPECT_EQ(s.at(35, 9, 6), "Zload:");
    EXPECT_DOUBLE_EQ(s.ds.zload, 0);
}

TEST(Getparams, RetriedFieldsShowOnlyTheNewEntry)
{
    Requirements s;
    s.script(LowPass, "-55\r7\r16\r3\r3.01\r2\r3\r0.25\r9\r0.5\r8\ry");
    ASSERT_TRUE(s.run());
    EXPECT_EQ(s.keys.beeps, 3); // -55, 16, 3.01; the low impedances are silent
    EXPECT_EQ(s.at(19, 7, 4), " 7  ");
    EXPECT_EQ(s.at(36, 7, 3), " 3 ");
    EXPECT_EQ(s.at(57, 7, 5), " 2   ");
    EXPECT_EQ(s.at(23, 9, 5), " 9   ");
    EXPECT_EQ(s.at(43, 9, 5), " 8   ");
    EXPECT_DOUBLE_EQ(s.ds.zsrc, 9);
    EXPECT_DOUBLE_EQ(s.ds.zload, 8);
}

TEST(Getparams, QuestionLinesStayForTheNextAttempt)
{
    Requirements s;
    s.script(LowPass, "10\r3\r0.5\rr\r50\r50\rn10\r3\r0\r50\r50\r");
    EXPECT_FALSE(s.run()); // waits at the second confirmation
    EXPECT_EQ(s.at(5, 14, 44), "Do you specify 3 dB or ripple width? (r/3)r ");
    EXPECT_EQ(s.at(25, 13, 12), " OK? (y/n)  ");
}

TEST(Getparams, ZeroPolesComputesTheOrder)
{
    struct Case {
        const char* name;
        int ftype;
        const char* keys;
        int poles;
        double ripple;
        bool ripple_bw;
        double zload;
        double bw_mhz;
        bool increase_asked;
    };
    // Low-pass, cutoff 10 MHz, rejection 20 MHz: 20 dB needs 4 poles, 40 dB 7.
    const Case cases[] = {
        {"even 4, y makes 5 and asks the load", LowPass, "10\r0\r20\r0\r20\ry\r50\r75\ry", 5, 0, false, 75, 7,
         true},
        {"even 4, Yes makes 5", LowPass, "10\r0\r20\r0\r20\rYes\r50\r75\ry", 5, 0, false, 75, 7, true},
        {"even 4, n keeps 4", LowPass, "10\r0\r20\r0\r20\rn\r50\ry", 4, 0, false, 0, 7, true},
        {"even 4, empty line keeps 4", LowPass, "10\r0\r20\r0\r20\r\r50\ry", 4, 0, false, 0, 7, true},
        {"odd 7, no question", LowPass, "10\r0\r20\r0\r40\r50\r75\ry", 7, 0, false, 75, 7, false},
        {"Chebychev ripple edge, 6", LowPass, "10\r0\r20\r0.1\rR\r40\rn\r50\ry", 6, 0.1, true, 0, 7, true},
        {"band-pass, bandwidth from the order dialogue", BandPass, "100\r0\r10\r30\r0\r40\r50\r75\ry", 5, 0,
         false, 75, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Requirements s;
        s.ds.bw = 7e6;
        s.script(c.ftype, c.keys);
        ASSERT_TRUE(s.run()) << s.dump();
        EXPECT_TRUE(s.keys.keys.empty());
        EXPECT_EQ(s.keys.beeps, 0);
        EXPECT_EQ(s.ds.poles, c.poles);
        EXPECT_DOUBLE_EQ(s.ds.ripple, c.ripple);
        EXPECT_EQ(s.ds.ripple_bw, c.ripple_bw);
        EXPECT_DOUBLE_EQ(s.ds.zload, c.zload);
        EXPECT_DOUBLE_EQ(s.ds.bw, c.bw_mhz * 1e6);
        EXPECT_DOUBLE_EQ(s.ds.freq, c.ftype == BandPass ? 100e6 : 10e6);
        EXPECT_EQ(s.ui.help_key, "calcorder");
        EXPECT_EQ(s.at(6, 15, 53), c.increase_asked ? "Odd order filters can have different source and load."
                                                    : std::string(53, ' '));
        EXPECT_EQ(s.at(6, 16, 35),
                  c.increase_asked ? "Should I INCREASE order by 1? (Y/N)" : std::string(35, ' '));
        EXPECT_EQ(s.at(36, 7, 3), std::to_string(c.poles) + "  ");
        EXPECT_EQ(s.at(57, 7, 5), c.ripple > 0 ? "0.100" : "0.000");
        EXPECT_EQ(s.at(35, 9, 6), c.poles % 2 ? "Zload:" : "      ");
        if (c.ftype == BandPass) {
            EXPECT_EQ(s.at(2, 8, 15), "Bandwidth:10.00");
        }
    }
}

TEST(Getparams, IncreaseAnswerIsTypedAtColumn41)
{
    Requirements s;
    s.script(LowPass, "10\r0\r20\r0\r20\ryes\r");
    EXPECT_FALSE(s.run()); // waits in the source impedance field
    EXPECT_EQ(s.at(41, 16, 4), "yes ");
    EXPECT_EQ(s.ds.poles, 5);
    EXPECT_EQ(s.at(36, 7, 3), "5  ");
}
