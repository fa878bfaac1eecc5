#include "elliptic/ellipfil.h"
#include "elliptic/order_estimate_screen.h"
#include "support/scripted.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tvx;

namespace {

using Lines = std::vector<std::string>;

std::string trimmed(std::string s)
{
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The elliptic window opens at (5, 2): its interior column x, row y is
// screen column x + 5, row y + 2, 63 columns by 21 rows.
struct EllipticScreen : ScriptedScreen {
    bool run(const std::string& keys_typed)
    {
        platform::add_keys(keys, keys_typed);
        return returns_before_keys_run_out([&] { ellipfil(ui, ds); });
    }
    // The interior rows, trailing blanks dropped.
    Lines window() const
    {
        Lines out;
        for (int y = 1; y <= 21; ++y)
            out.push_back(trimmed(text(6, y + 2, 63)));
        return out;
    }
    // The interior from its first row holding `first` down to its last
    // row with text.
    Lines window_from(const std::string& first) const
    {
        Lines rows = window();
        std::size_t i = 0;
        while (i < rows.size() && rows[i] != first)
            ++i;
        Lines out(rows.begin() + static_cast<long>(i), rows.end());
        while (!out.empty() && out.back().empty())
            out.pop_back();
        return out;
    }
};

} // namespace

// Every entry the dialogue refuses, and the passes it ends early; each runs
// to its end with the keys given.
TEST(Ellipfil, RefusalsAndEndsOfThePass)
{
    struct Case {
        const char* name;
        const char* keys;
        int beeps;
        int ftype; // 0: no design came out
        double freq_mhz;
        const char* help; // help_key at the end
    };
    const Case cases[] = {
        {"low-pass, continue", "10\r15\rn\r2\r40\r50\rc", 0, LowPass, 10, "ellipfil"},
        {"high-pass, continue", "15\r10\rn\r2\r40\r50\rc", 0, HighPass, 15, "ellipfil"},
        {"edges of 0 and below beep", "0\r-1\r10\r0\r-15\r15\rn\r2\r40\r50\rc", 4, LowPass, 10, "ellipfil"},
        {"edges past the real type or above 10^12 MHz beep", "1e999\r10\r1e13\r15\rn\r2\r40\r50\rc", 2,
         LowPass, 10, "ellipfil"},
        {"zeros 0, 16 and -3 asked again silently", "10\r15\rn\r0\r16\r-3\r2\r40\r50\rc", 0, LowPass, 10,
         "ellipfil"},
        {"rejection 0 and -5 asked again silently", "10\r15\rn\r2\r0\r-5\r40\r50\rc", 0, LowPass, 10,
         "ellipfil"},
        {"impedance 0 and -50 beep", "10\r15\rn\r2\r40\r0\r-50\r50\rc", 2, LowPass, 10, "ellipfil"},
        {"estimate: attenuation below 0, ripple 0 and below beep",
         "10\r15\ry\r-1\r60\r0\r-0.1\r0.1\r2\r50\rc", 3, LowPass, 10, "calcorderellip"},
        {"estimate attenuation 0 still asks the rejection", "10\r15\ry\r0\r0.1\r2\r40\r50\rc", 0, LowPass, 10,
         "calcorderellip"},
        {"equal edges end the pass", "10\r10\rn\rx", 0, 0, 10, "ellipfil"},
        {"equal edges: no estimate, then the pass ends", "10\r10\ry\rxx", 0, 0, 10, "calcorderellip"},
        {"a rejection past the real type cannot be computed", "10\r15\rn\r2\r1e6\rx", 0, 0, 10, "ellipfil"},
        {"an estimate past a 16-bit order: none, and the rejection is asked",
         "10\r15\ry\r1e300\r0.1\rx2\r40\r50\rc", 0, LowPass, 10, "calcorderellip"},
        {"an estimate attenuation past the real type cannot be computed", "10\r15\ry\r7000\r0.1\r2\rx", 0, 0,
         10, "calcorderellip"},
        {"a huge edge ratio cannot be computed", "0.000001\r1000000000\rn\r15\r60\rx", 0, 0, 1e-6,
         "ellipfil"},
        {"15 zeros, 10/30 MHz, 630 dB cannot be computed", "10\r30\rn\r15\r630\r50\rx", 0, 0, 10, "ellipfil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EllipticScreen s;
        s.ds.ripple = 0.05;
        const std::string before = s.dump();
        ASSERT_TRUE(s.run(c.keys)) << s.dump();
        EXPECT_TRUE(s.keys.keys.empty());
        EXPECT_EQ(s.keys.beeps, c.beeps);
        EXPECT_EQ(s.ds.ftype, c.ftype);
        EXPECT_DOUBLE_EQ(s.ds.freq, c.freq_mhz * 1e6);
        EXPECT_EQ(s.ui.help_key, c.help);
        EXPECT_DOUBLE_EQ(s.ds.ripple, 0.05); // changed only by a save
        EXPECT_EQ(s.ui.stack.depth, 0);
        EXPECT_EQ(s.dump(), before);
    }
}

TEST(Ellipfil, LowPassScreenOfTheWorkedDesign)
{
    EllipticScreen s;
    EXPECT_FALSE(s.run("10\r15\rn\r2\r40\r50\r"));
    EXPECT_NE(s.row(2).find("Elliptic LP/HP Synthesis"), std::string::npos);
    EXPECT_EQ(s.attr(6, 3), 30);
    EXPECT_EQ(s.window_from(" Minimum component Q required is 10.2806"),
              (Lines{
                  " Minimum component Q required is 10.2806",
                  " What is required ultimate rejection (min) in dB",
                  " 40",
                  "  Passband ripple = 0.046 dB",
                  "  3 dB pt (MHz) approx: 11.232",
                  " Enter impedance (Rs=Rl)",
                  " 50",
                  "*** Lowpass filter ***",
                  " MHz   (zero)     Capacitor          Coil",
                  "                 275.45 pF  par",
                  "23.319     1     48.36 pF          963.28 nH  PLC in ser",
                  "                 475.72 pF  par",
                  "15.574     2     145.03 pF         720.08 nH  PLC in ser",
                  "                 206.72 pF  par",
                  "(S)ave to file (P)rint or (C)ont?",
              }));
    EXPECT_EQ(s.ds.ftype, LowPass);
}

TEST(Ellipfil, PromptsAndRepeatedQuestions)
{
    EllipticScreen s;
    EXPECT_FALSE(s.run("10\r15\rn\r0\r16\r2\r0\r"));
    EXPECT_EQ(s.window(), (Lines{
                              "",
                              " Input passband edge (MHz)",
                              " 10",
                              " Input stopband edge (MHz)",
                              " 15",
                              "Do you want an ESTIMATION of order? (Y/N)",
                              "n",
                              " How many transmission zeroes? (1 to 15)",
                              " 0",
                              " How many transmission zeroes? (1 to 15)",
                              " 16",
                              " How many transmission zeroes? (1 to 15)",
                              " 2",
                              " Minimum component Q required is 10.2806",
                              " What is required ultimate rejection (min) in dB",
                              " 0",
                              " What is required ultimate rejection (min) in dB",
                              "",
                              "",
                              "",
                              "",
                          }));
}

TEST(Ellipfil, RefusedEdgeIsTypedAgainInPlace)
{
    EllipticScreen s;
    EXPECT_FALSE(s.run("-10\r12.5\r"));
    EXPECT_EQ(s.keys.beeps, 1);
    const Lines w = s.window();
    EXPECT_EQ(w[2], " 12.5");
    EXPECT_EQ(w[3], " Input stopband edge (MHz)");
}

// The estimate over the design window, its suggestion, and no rejection
// question after a non-zero attenuation.
TEST(Ellipfil, EstimateWindowAndSuggestion)
{
    EllipticScreen s;
    EXPECT_FALSE(s.run("10\r15\ry\r60\r0.1"));
    // The estimate window opens at (8, 10): interior from screen column 9, row 11.
    EXPECT_NE(s.row(10).find("Estimate Elliptic Filter Order"), std::string::npos);
    EXPECT_EQ(s.text(9, 11, 52), " What is required ultimate attenuation (min) in dB? ");
    EXPECT_EQ(s.text(9, 12, 4), " 60 ");
    EXPECT_EQ(s.text(9, 13, 41), " How much passband ripple is acceptable? ");
    EXPECT_EQ(s.text(9, 14, 5), " 0.1 ");
    EXPECT_EQ(s.attr(9, 11), 31);

    EllipticScreen t;
    EXPECT_FALSE(t.run("10\r12\ry\r60\r0.1\r3\r50\r"));
    EXPECT_EQ(t.ui.stack.depth, 1);
    EXPECT_EQ(t.window_from(" There are 3 zeroes, minimum."),
              (Lines{
                  " There are 3 zeroes, minimum.",
                  " The exact minimum for these entries is 4 zeroes.",
                  " How many transmission zeroes? (1 to 15)",
                  " 3",
                  " Minimum component Q required is 28.1477",
                  "  Desired ripple = 0.100 dB",
                  "  Passband ripple = 0.744 dB",
                  "  3 dB pt (MHz) approx: 10.132",
                  " Enter impedance (Rs=Rl)",
                  " 50",
                  "*** Lowpass filter ***",
                  " MHz   (zero)     Capacitor          Coil",
                  "                 571.98 pF  par",
                  "22.284     1     61.35 pF          831.43 nH  PLC in ser",
                  "                 657.29 pF  par",
                  "12.165     3     314.04 pF          545.08 nH  PLC in ser",
                  "                 568.60 pF  par",
                  "13.933     2     212.80 pF         613.20 nH  PLC in ser",
                  "                 461.82 pF  par",
                  "(S)ave to file (P)rint or (C)ont?",
              }));
}

TEST(Ellipfil, HelpAfterTheEstimateIsTheEstimatesTopic)
{
    for (const bool estimate : {true, false}) {
        SCOPED_TRACE(estimate ? "after an estimate" : "without an estimate");
        EllipticScreen s;
        platform::add_keys(s.keys, estimate ? "10\r15\ry\r60\r0.1\r" : "10\r15\rn\r");
        platform::add_key(s.keys, platform::key_f1());
        EXPECT_FALSE(s.run(""));
        const std::string screen = s.dump();
        EXPECT_EQ(screen.find("This routine estimates the number of zeros") != std::string::npos, estimate);
        EXPECT_EQ(screen.find("This section calculates elliptic") != std::string::npos, !estimate);
    }
}

// From four zeros on the screen stops after the middle capacitor; the
// second half lists trap 4 before trap 2.
TEST(Ellipfil, PauseAfterTheMiddleCapacitor)
{
    EllipticScreen three;
    EXPECT_FALSE(three.run("10\r15\rn\r3\r60\r50\r"));
    EXPECT_EQ(three.window_from("*** Lowpass filter ***").back(), "(S)ave to file (P)rint or (C)ont?");

    EllipticScreen s;
    EXPECT_FALSE(s.run("10\r15\rn\r4\r60\r50\r"));
    const Lines w = s.window_from("*** Lowpass filter ***");
    ASSERT_EQ(w.size(), 8U); // title, heads, B1, trap 1, B3, trap 3, B5, pause
    EXPECT_EQ(w[6].substr(0, 17), std::string(17, ' '));
    EXPECT_EQ(w[7], " Press any key to continue...");

    EllipticScreen t;
    EXPECT_FALSE(t.run("10\r15\rn\r4\r60\r50\r "));
    const Lines after = t.window_from(" Press any key to continue...");
    ASSERT_EQ(after.size(), 6U);
    EXPECT_EQ(after[1].substr(6, 6), "     4");
    EXPECT_EQ(after[3].substr(6, 6), "     2");
    EXPECT_EQ(after[5], "(S)ave to file (P)rint or (C)ont?");
}

TEST(Calcorderellip, ReturnsTheOrderAndBothEntries)
{
    EllipticScreen s;
    s.ui.help_key = "ellipfil";
    platform::add_keys(s.keys, "40\r0.5\r");
    const std::string before = s.dump();
    EllipticEstimate e;
    ASSERT_TRUE(returns_before_keys_run_out([&] { e = calcorderellip(s.ui, 10000, 20000); }));
    EXPECT_TRUE(e.made);
    EXPECT_EQ(e.order, 4);
    EXPECT_DOUBLE_EQ(e.attenuation, 40);
    EXPECT_DOUBLE_EQ(e.ripple, 0.5);
    EXPECT_EQ(s.ui.help_key, "calcorderellip");
    EXPECT_EQ(s.dump(), before);

    // Equal edges: a line, a key, and no estimate.
    EllipticScreen t;
    EXPECT_FALSE(returns_before_keys_run_out([&] { e = calcorderellip(t.ui, 10000, 10000); }));
    EXPECT_EQ(trimmed(t.text(9, 11, 58)), " No estimate is possible for equal edges.");
    EXPECT_EQ(trimmed(t.text(9, 12, 58)), " Press any key to continue...");
    EllipticScreen u;
    platform::add_keys(u.keys, "x");
    ASSERT_TRUE(returns_before_keys_run_out([&] { e = calcorderellip(u.ui, 10000, 10000); }));
    EXPECT_FALSE(e.made);
    EXPECT_EQ(e.attenuation, 0);
    EXPECT_EQ(e.ripple, 0);
}

TEST(Ellipfil, MessagesThatEndThePass)
{
    struct Case {
        const char* keys;
        const char* line;
    };
    const Case cases[] = {
        {"10\r10\rn\r", " No filter can be designed for equal edges."},
        {"10\r15\rn\r2\r1e6\r", " This design cannot be computed."},
        {"10\r30\rn\r15\r630\r50\r", " This design cannot be computed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EllipticScreen s;
        EXPECT_FALSE(s.run(c.keys));
        EXPECT_EQ(s.window_from(c.line), (Lines{c.line, " Press any key to continue..."}));
    }
}
