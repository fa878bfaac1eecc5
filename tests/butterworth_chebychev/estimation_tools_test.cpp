// The estimation tools driven by key scripts: the result lines at their
// places, the key left for the exit question, the help topics, and what
// the design state keeps.
#include "butterworth_chebychev/estimation_tools.h"
#include "support/scripted.h"
#include "ui/help_texts.h"

#include <gtest/gtest.h>

#include <string>

using namespace tvx;

namespace {

// The requirements window opens at (6, 3): its interior column x, row y is
// screen column x + 6, row y + 3.
struct Estimation : WindowScreen {
    Estimation() : WindowScreen(6, 3) {}
    // Picks the response type, then types the keys.
    bool run(int ftype, const std::string& keys_typed)
    {
        pick_then_type(ftype, keys_typed);
        return returns_before_keys_run_out([&] { estimation_tools(ui, ds); });
    }
    bool shows(std::string_view line) const { return dump().find(line) != std::string::npos; }
};

} // namespace

TEST(EstimationTools, ResultLines)
{
    struct Case {
        const char* name;
        int ftype;
        const char* keys; // frequency and the order questions, then the key that ends the screen
        const char* poles;
        const char* ripple;
        const char* bw; // "" when no bandwidth is shown
        const char* loss;
        int beeps;
    };
    const Case cases[] = {
        {"LP 10/20 MHz 40 dB", LowPass, "10\r20\r0\r40\rx", "7  ", "0.000", "", "42.144", 0},
        {"ripple edge", LowPass, "10\r20\r0.1\rR\r40\rx", "6  ", "0.100", "", "46.285", 0},
        {"3 dB points", LowPass, "10\r20\r0.1\r3\r40\rx", "5  ", "0.100", "", "41.120", 0},
        {"HP 10/5 MHz", HighPass, "10\r5\r0\r40\rx", "7  ", "0.000", "", "42.144", 0},
        {"BP 100 MHz 10/30 MHz", BandPass, "100\r10\r30\r0\r40\rx", "5  ", "0.000", "10.00", "47.712", 0},
        {"NBP like BP", NarrowBP, "100\r10\r30\r0\r40\rx", "5  ", "0.000", "10.00", "47.712", 0},
        {"one pole gives the loss of two", LowPass, "10\r100\r0\r3\rx", "2  ", "0.000", "", "40.000", 0},
        {"fifteen poles fall short", LowPass, "10\r11\r0\r80\r x", "15 ", "0.000", "", "12.660", 0},
        {"frequency 0 refused", LowPass, "0\r10\r20\r0\r40\rx", "7  ", "0.000", "", "42.144", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Estimation s;
        s.ds.ripple_bw = true;
        s.ds.zsrc = 50;
        s.ds.zload = 75;
        s.ds.bw = 7e6;
        ASSERT_TRUE(s.run(c.ftype, c.keys)) << s.dump();
        // The key that ended the screen is still there, typed ahead.
        ASSERT_EQ(s.keys.keys.size(), 1u);
        EXPECT_EQ(s.keys.keys.front().code, 'x');
        EXPECT_EQ(s.keys.waiting, 1);

        EXPECT_NE(s.row(3).find("Filter Requirements"), std::string::npos);
        EXPECT_EQ(s.at(36, 7, 3), c.poles);
        EXPECT_EQ(s.at(57, 7, 5), c.ripple);
        EXPECT_EQ(s.at(12, 8, 5), *c.bw ? std::string(c.bw) : std::string(5, ' '));
        EXPECT_EQ(s.at(3, 11, 58),
                  "This number of poles yields " + std::string(c.loss) + " dB at your required BW.");
        EXPECT_EQ(s.at(20, 13, 31), " Press any key to continue...  ");
        EXPECT_EQ(s.at(8, 17, 48), " For all blocks, enter the value and hit return.");
        EXPECT_EQ(s.attr_at(3, 11), 0x71);
        // The order window has gone; its 15-pole message went with it.
        EXPECT_FALSE(s.shows("Calculate Filter Order"));
        EXPECT_EQ(s.keys.beeps, c.beeps);

        EXPECT_EQ(s.ds.poles, std::stoi(c.poles));
        EXPECT_DOUBLE_EQ(s.ds.freq, (c.ftype == BandPass || c.ftype == NarrowBP ? 100 : 10) * 1e6);
        EXPECT_DOUBLE_EQ(s.ds.bw, *c.bw ? 10e6 : 7e6);
        EXPECT_EQ(s.ds.zsrc, 0);
        EXPECT_EQ(s.ds.zload, 75);
        EXPECT_TRUE(s.ds.ripple_bw);             // untouched, whatever was answered
        EXPECT_EQ(s.ui.help_key, "filter_type"); // the menu's; the screens keep their own
    }
}

TEST(EstimationTools, ScreenBeforeTheOrderQuestions)
{
    // The response type is chosen over the empty background window.
    Estimation menu;
    EXPECT_FALSE(returns_before_keys_run_out([&] { estimation_tools(menu.ui, menu.ds); }));
    EXPECT_NE(menu.row(10).find(" Filter Estimator"), std::string::npos);
    EXPECT_EQ(menu.text(6, 11, 68), std::string(68, ' '));
    EXPECT_EQ(menu.text(6, 13, 58), "    Use arrows to select the desired option and hit return");

    Estimation s;
    EXPECT_FALSE(s.run(BandPass, "100\r"));
    EXPECT_EQ(s.at(5, 2, 53), " This module will return the number of poles required");
    EXPECT_EQ(s.at(5, 3, 61), "to implement the desired filter.  This is the minimum number!");
    EXPECT_EQ(s.attr_at(6, 2), 0x1E);
    EXPECT_EQ(s.at(2, 7, 24), "Center Freq(MHz): 100   ");
    EXPECT_EQ(s.at(2, 8, 16), "Bandwidth:      ");
    EXPECT_EQ(s.at(30, 7, 10), "Poles:    ");
    EXPECT_EQ(s.at(50, 7, 11), "Ripple:    ");
    EXPECT_EQ(s.attr_at(2, 7), 0x71);
    // The order window at (5, 12), over the lower part of the requirements.
    EXPECT_NE(s.row(12).find("Calculate Filter Order"), std::string::npos);
    EXPECT_EQ(s.text(6, 13, 15), "Pass Bandwidth ");
}

TEST(EstimationTools, HelpOfTheFrequencyFieldAndOfTheOrderQuestions)
{
    struct Case {
        const char* keys;
        const char* topic;
    };
    for (const Case& c : {Case{"", "getparams"}, Case{"10\r", "calcorder"}}) {
        SCOPED_TRACE(c.topic);
        Estimation s;
        platform::add_keys(s.keys, "\r");
        platform::add_keys(s.keys, c.keys);
        platform::add_key(s.keys, platform::key_f1());
        EXPECT_FALSE(returns_before_keys_run_out([&] { estimation_tools(s.ui, s.ds); }));
        const HelpTopic* t = find_help_topic(c.topic);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(s.shows(t->page1[1])) << s.dump();
    }
}
