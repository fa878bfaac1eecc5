// The time-domain requirements screen and flow driven by key scripts.
#include "butterworth_chebychev/ladder_flow.h"
#include "support/scripted.h"
#include "time_domain/getbesparams.h"
#include "time_domain/time_domain_flow.h"

#include <gtest/gtest.h>

#include <string>

using namespace tvx;

namespace {

// The class's screen; the response type is picked on the bessmenu row.
struct BesRequirements : RequirementsScreen {
    explicit BesRequirements(int fclass) { ds.fclass = static_cast<std::int16_t>(fclass); }
    bool run()
    {
        return returns_before_keys_run_out([&] { getbesparams(ui, ds); });
    }
};

} // namespace

TEST(Getbesparams, EntriesRetriesAndRanges)
{
    struct Case {
        const char* name;
        int fclass, ftype;
        const char* keys;
        int beeps, poles;
        double freq_mhz, bw_mhz, zsrc; // bw 7: left as it was
    };
    const Case cases[] = {
        {"Bessel takes 2 poles", Bessel, LowPass, "10\r2\r50\ry", 0, 2, 10, 7, 50},
        {"1 and 11 beep", Bessel, HighPass, "10\r1\r11\r10\r50\ry", 2, 10, 10, 7, 50},
        {"Gaussian -6 dB refuses 2", Gaussian6, LowPass, "10\r2\r3\r50\ry", 1, 3, 10, 7, 50},
        {"Gaussian -12 dB refuses 2", Gaussian12, BandPass, "14\r2\r5\r1\r50\ry", 1, 5, 14, 1, 50},
        {"linear phase band-pass asks the bandwidth", LinearPhase005, BandPass, "100\r4\r0\r-3\r10\r75\ry", 2,
         4, 100, 10, 75},
        {"frequency 0 and -1 refused", LinearPhase05, LowPass, "0\r-1\r7\r6\r50\ry", 2, 6, 7, 7, 50},
        {"impedance below 1 read again silently", Bessel, LowPass, "10\r3\r0.5\r-4\r1\ry", 0, 3, 10, 7, 1},
        {"N then Y keeps the type", Bessel, HighPass, "10\r3\r50\rn20\r4\r60\ry", 0, 4, 20, 7, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BesRequirements s(c.fclass);
        s.ds.bw = 7e6;
        s.script(c.ftype, c.keys);
        ASSERT_TRUE(s.run()) << s.dump();
        EXPECT_TRUE(s.keys.keys.empty());
        EXPECT_EQ(s.keys.beeps, c.beeps);
        EXPECT_EQ(s.ds.ftype, c.ftype);
        EXPECT_EQ(s.ds.poles, c.poles);
        EXPECT_DOUBLE_EQ(s.ds.freq, c.freq_mhz * 1e6);
        EXPECT_DOUBLE_EQ(s.ds.bw, c.bw_mhz * 1e6);
        EXPECT_DOUBLE_EQ(s.ds.zsrc, c.zsrc);
        EXPECT_EQ(s.ui.help_key, "getbesparams");
    }
}

TEST(Getbesparams, ScreenTextsPositionsAndColours)
{
    BesRequirements s(Gaussian12);
    s.script(BandPass, "14\r5\r1\r50\rn");
    EXPECT_FALSE(s.run()); // waits for the second attempt's frequency
    EXPECT_NE(s.row(3).find("Filter Requirements"), std::string::npos);
    // The whole interior after the refused attempt: the class's title, its
    // three response types, the labels (no ripple here) and the notes.
    EXPECT_TRUE(s.region_at(1, 1,
                            {
                                "                                                                    ",
                                "                    Transitional Gaussian to -12 dB                 ",
                                "    Use arrows to select the desired option and hit return          ",
                                "                                                                    ",
                                "              LowPass     HighPass    BandPass                      ",
                                "                                                                    ",
                                " Center Freq(MHz):           Poles:                                 ",
                                " Bandwidth:                                                         ",
                                "                        Z:                                          ",
                                "                                                                    ",
                                "                                                                    ",
                                "                                                                    ",
                                "                         OK? (y/n)N                                 ",
                                "               Minimum of 3 poles                                   ",
                                "  All filters must have 10 or less poles, and equal terminations.   ",
                                "                                                                    ",
                                "        For all blocks, enter the value and hit return.             ",
                                "                                                                    ",
                            }));
    for (auto [x, y] : {std::pair{2, 7}, {30, 7}, {2, 8}, {25, 9}, {26, 13}})
        EXPECT_EQ(s.attr_at(x, y), 0x71) << x << ',' << y;
    EXPECT_EQ(s.attr_at(3, 15), 0x1E);
    EXPECT_EQ(s.attr_at(9, 17), 0x1E);
    // The second attempt writes the title in the fields' colours.
    EXPECT_EQ(s.attr_at(21, 2), 0x71);
}

TEST(Getbesparams, FirstTitleTakesTheColoursTheMenuLeft)
{
    struct Case {
        int ftype;
        std::uint8_t attr; // the last item drawn: BandPass, highlighted only when chosen
    };
    for (const Case& c : {Case{LowPass, 0x1F}, Case{BandPass, 0x71}}) {
        SCOPED_TRACE(c.ftype);
        BesRequirements s(Bessel);
        s.script(c.ftype, "");
        EXPECT_FALSE(s.run());
        EXPECT_EQ(s.at(20, 2, 16), " Bessel Filters ");
        EXPECT_EQ(s.attr_at(21, 2), c.attr);
        EXPECT_EQ(s.at(15, 14, 20), std::string(20, ' ')); // no minimum line for Bessel
        EXPECT_EQ(s.at(2, 8, 10), std::string(c.ftype == BandPass ? "Bandwidth:" : "          "));
    }
}

TEST(TimeDomainFlow, DesignsFromTheTableWithoutRipple)
{
    ScriptedScreen s;
    s.ds.fclass = Bessel;
    s.ds.ripple = 0.05; // left by an earlier Chebychev design
    s.ds.ripple_bw = true;
    platform::add_keys(s.keys, "\r10\r3\r50\ryC");
    time_domain_flow(s.ui, s.ds);
    EXPECT_TRUE(s.keys.keys.empty());
    EXPECT_EQ(s.ds.ripple, 0);
    EXPECT_DOUBLE_EQ(s.ds.gval[1], 0.3374);
    EXPECT_DOUBLE_EQ(s.ds.gval[3], 2.2034);
    // Designed Filter box, then the LP/HP table (window at (30, 3)).
    EXPECT_EQ(s.text(6, 22, 61), "   Type: LP  Poles: 3  Ripple: 0.00  Zsrc 50.00 Fo 10.00 MHz ");
    EXPECT_EQ(s.text(6, 23, 2), "  ");
    EXPECT_EQ(s.text(31, 5, 16), "  107.398 pF par");
    EXPECT_EQ(s.text(31, 6, 16), "  772.299 nH ser");
    EXPECT_EQ(s.text(31, 7, 16), "  701.364 pF par");
}
