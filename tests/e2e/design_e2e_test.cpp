// ctest-labels: pty e2e
// Designs narrow band-pass and time-domain filters and runs the estimation
// tools through the built trovex in an 80x25 pseudo-terminal, as a user
// would from the task menu: what the screens show where, and the saved
// netlists byte for byte against fixtures computed on their own from the
// design formulas (tests/fixtures/compute_fixtures.py).

#include "support/trovex_e2e.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace vt;

class DesignE2e : public TrovexE2e {
protected:
    void press_times(bool (*press)(VtSession&), int times)
    {
        for (int i = 0; i < times; ++i)
            ASSERT_TRUE(press(s));
    }

    // Task menu -> Filter Design -> the class `downs` steps below the
    // first -> the response type `rights` steps right of LowPass.
    void open_class(int downs, int rights)
    {
        ASSERT_TRUE(shows("Filter Design"));
        ASSERT_TRUE(send(vt_key_enter));
        ASSERT_TRUE(shows("Butterworth/Chebychev Ladder Filters"));
        ASSERT_NO_FATAL_FAILURE(press_times(vt_press_down, downs));
        ASSERT_TRUE(send(vt_key_enter));
        ASSERT_TRUE(shows("LowPass"));
        ASSERT_NO_FATAL_FAILURE(press_times(vt_press_right, rights));
        ASSERT_TRUE(send(vt_key_enter));
        ASSERT_TRUE(shows("Freq(MHz):"));
    }

    // At the save / print / continue question: save under the default name.
    void save_default()
    {
        ASSERT_TRUE(shows("(S)ave to file (P)rint or (C)ont?"));
        ASSERT_TRUE(send("S"));
        ASSERT_TRUE(shows(" <CR> for default"));
        ASSERT_TRUE(send(vt_key_enter));
    }

    // The band-pass loss estimate with Q 0 (500).
    void default_loss(const std::string& loss)
    {
        ASSERT_TRUE(shows("What is the unloaded Q?"));
        ASSERT_TRUE(send("0\r"));
        EXPECT_TRUE(shows("Midband loss = " + loss + " dB"));
        ASSERT_TRUE(shows("Press any key to continue.."));
        ASSERT_TRUE(send(" "));
    }
};

// The worked narrow band-pass: Lr 1000 nH, 10 MHz, 1 MHz wide, Butterworth
// 3 poles, 50 ohms, matched to the default 50 ohms at both ends.
TEST_F(DesignE2e, MatchedNarrowBandPassShownAndSaved)
{
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(open_class(0, 4));
    ASSERT_TRUE(send("10\r3\r0\r1\r50\r50\r"));
    ASSERT_TRUE(shows(" OK? (y/n)"));
    ASSERT_TRUE(send("y"));
    ASSERT_TRUE(shows("What is the value for the inductors? (in nH)"));
    ASSERT_TRUE(send("1000\r"));
    ASSERT_TRUE(shows("Match to a lower rs/rl? (Y/any key)"));
    ASSERT_TRUE(settled());

    // The window's interior starts at screen column 6, row 3: the couplings
    // on the left from interior row 3, the resonators at interior column 30
    // from the row of the inductor entry.
    const std::vector<std::pair<int, std::string>> left = {
        {4, "Coupling caps are: "},
        {5, "C(1,2) = 17.911 pF"},
        {6, "C(2,3) = 17.911 pF"},
        {7, "The characteristic impedance of the filter is 628.32 ohms"},
    };
    for (const auto& [row, text] : left)
        EXPECT_EQ(text_at(row, 5, static_cast<int>(text.size())), text) << "row " << row;
    const std::vector<std::pair<int, std::string>> right = {
        {3, "Resonating caps are: "},
        {4, "C(1) = 235.39 pF"},
        {5, "C(2) = 217.48 pF"},
        {6, "C(3) = 235.39 pF"},
    };
    for (const auto& [row, text] : right)
        EXPECT_EQ(text_at(row, 34, static_cast<int>(text.size())), text) << "row " << row;
    EXPECT_EQ(text_at(21, 5, 62), "   Type: NBP  Poles: 3  Ripple: 0.00  Zsrc 50.00 Fo 10.00 MHz ");

    ASSERT_TRUE(send("y"));
    ASSERT_TRUE(shows("Default impedance is 50.00 ohms.  Type 'D' for different src and load"));
    ASSERT_TRUE(shows("or hit any key to match to default."));
    ASSERT_TRUE(send("x"));
    // The loss estimate's window covers the right of the lines below it
    // until it closes.
    ASSERT_NO_FATAL_FAILURE(default_loss("0.35"));
    ASSERT_TRUE(shows("(S)ave to file (P)rint or (C)ont?"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(text_at(11, 5, 71), pad("Add 93.595 pf to the source end, and 93.595 pf to the load end.", 71));
    EXPECT_EQ(text_at(12, 5, 71), pad("Then change C(1) to 149.245 pf and C(3) to 149.245 pf.", 71));
    ASSERT_NO_FATAL_FAILURE(save_default());
    ASSERT_TRUE(shows("press any key to continue..."));
    ASSERT_TRUE(send(" "));
    ASSERT_NO_FATAL_FAILURE(leave());
    expect_file_is_fixture("trovex.ckt", "narrowbp_bw3_10mhz_1000nh_matched50.ckt");
}

// Four resonators on 680 nH, matching declined, printed: the printout
// lists the capacitors as designed and no matching capacitors.
TEST_F(DesignE2e, UnmatchedNarrowBandPassPrinted)
{
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(open_class(0, 4));
    ASSERT_TRUE(send("10\r4\r0\r1\r50\r"));
    ASSERT_TRUE(shows(" OK? (y/n)"));
    ASSERT_TRUE(send("y"));
    ASSERT_TRUE(shows("What is the value for the inductors? (in nH)"));
    ASSERT_TRUE(send("680\r"));
    ASSERT_TRUE(shows("Match to a lower rs/rl? (Y/any key)"));
    ASSERT_TRUE(send("n"));
    ASSERT_TRUE(shows("What is the unloaded Q?"));
    ASSERT_TRUE(send("250\r"));
    ASSERT_TRUE(shows("Press any key to continue.."));
    ASSERT_TRUE(send(" "));
    ASSERT_TRUE(shows("(S)ave to file (P)rint or (C)ont?"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(text_at(7, 34, 16), "C(4) = 341.18 pF");
    EXPECT_EQ(text_at(8, 5, 57), "The characteristic impedance of the filter is 327.01 ohms");
    ASSERT_TRUE(send("P"));
    ASSERT_TRUE(shows("press any key to continue..."));
    ASSERT_TRUE(send(" "));
    ASSERT_NO_FATAL_FAILURE(leave());
    expect_file_is_fixture("trovex.prn", "narrowbp_bw4_10mhz_680nh.prn");
}

// A Chebychev design first leaves its ripple in the design state; the
// Bessel low-pass after it must still be written with ripple 0.
TEST_F(DesignE2e, BesselLowPassAfterAChebychevDesignSavedWithoutRipple)
{
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(open_class(0, 0));
    ASSERT_TRUE(send("10\r4\r0.5\rr\r50\ry"));
    ASSERT_TRUE(shows("(S)ave to file (P)rint or (C)ont?"));
    ASSERT_TRUE(send("C"));
    ASSERT_TRUE(shows("Do you want to continue? (Y/any key)"));
    ASSERT_TRUE(send("y"));

    ASSERT_NO_FATAL_FAILURE(open_class(2, 0));
    ASSERT_TRUE(settled());
    // The requirements window's interior starts at screen column 7, row 4.
    EXPECT_EQ(text_at(4, 25, 16), " Bessel Filters ");
    EXPECT_EQ(text_at(17, 7, 66), " All filters must have 10 or less poles, and equal terminations.  ");
    ASSERT_TRUE(send("10\r5\r50\r"));
    ASSERT_TRUE(shows(" OK? (y/n)"));
    ASSERT_TRUE(send("y"));
    ASSERT_TRUE(shows("(S)ave to file (P)rint or (C)ont?"));
    EXPECT_TRUE(shows("   Type: LP  Poles: 5  Ripple: 0.00  Zsrc 50.00 Fo 10.00 MHz"));
    EXPECT_TRUE(shows("  55.481 pF par"));
    ASSERT_NO_FATAL_FAILURE(save_default());
    ASSERT_NO_FATAL_FAILURE(leave());
    expect_file_is_fixture("trovex.ckt", "bessel_lowpass_n5_10mhz.ckt");
}

// Transitional Gaussian to -6 dB, band-pass: 2 poles are refused (beep),
// 4 taken; the loss estimate runs before the save.
TEST_F(DesignE2e, GaussianBandPassSaved)
{
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(open_class(5, 2));
    ASSERT_TRUE(shows(" Minimum of 3 poles "));
    EXPECT_TRUE(shows(" Transitional Gaussian to -6 dB "));
    ASSERT_TRUE(send("14\r2\r"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(s.bell_count, 1);
    ASSERT_TRUE(send("4\r2\r50\r"));
    ASSERT_TRUE(shows(" OK? (y/n)"));
    ASSERT_TRUE(send("y"));
    ASSERT_NO_FATAL_FAILURE(default_loss("0.27"));
    ASSERT_NO_FATAL_FAILURE(save_default());
    ASSERT_NO_FATAL_FAILURE(leave());
    expect_file_is_fixture("trovex.ckt", "gaussian6_bandpass_n4_14mhz_2mhz.ckt");
}

struct Estimate {
    const char* what;
    int rights;        // response type, steps right of LowPass
    const char* keys;  // frequency and the order questions
    bool fifteen;      // the 15-pole message and its key
    const char* poles; // at (36, 7), with its two blanks
    const char* ripple;
    const char* bw; // at (12, 8), "" for none
    const char* loss;
};

void PrintTo(const Estimate& c, std::ostream* os)
{
    *os << c.what;
}

class EstimationE2e : public DesignE2e, public ::testing::WithParamInterface<Estimate> {};

TEST_P(EstimationE2e, ResultLinesAndTheKeyTheExitQuestionTakes)
{
    const Estimate& c = GetParam();
    ASSERT_TRUE(start());
    ASSERT_TRUE(shows("Filter Estimation Tools"));
    ASSERT_NO_FATAL_FAILURE(press_times(vt_press_down, 4));
    ASSERT_TRUE(send(vt_key_enter));
    ASSERT_TRUE(shows("LowPass"));
    ASSERT_NO_FATAL_FAILURE(press_times(vt_press_right, c.rights));
    ASSERT_TRUE(send(vt_key_enter));
    ASSERT_TRUE(shows("This module will return the number of poles required"));
    ASSERT_TRUE(send(c.keys));
    if (c.fifteen) {
        ASSERT_TRUE(shows(" The largest filter I can calculate is 15 poles, and it won't meet your"));
        ASSERT_TRUE(shows(" Press any key to continue..."));
        ASSERT_TRUE(send(" "));
    }
    ASSERT_TRUE(shows(" Press any key to continue...  "));
    ASSERT_TRUE(settled());

    // The requirements window's interior starts at screen column 7, row 4.
    EXPECT_EQ(text_at(9, 41, 4), std::string(c.poles) + " ");
    EXPECT_EQ(text_at(9, 55, 7), "Ripple:");
    EXPECT_EQ(text_at(9, 62, 5), c.ripple);
    if (*c.bw) {
        EXPECT_EQ(text_at(10, 17, 5), c.bw);
    }
    EXPECT_EQ(text_at(13, 8, 58),
              pad("This number of poles yields " + std::string(c.loss) + " dB at your required BW.", 58));
    EXPECT_EQ(text_at(15, 25, 31), " Press any key to continue...  ");

    // The key that ends the screen is the one the exit question discards.
    ASSERT_TRUE(send("n"));
    ASSERT_TRUE(shows("Do you want to continue? (Y/any key)"));
    int status = -1;
    EXPECT_FALSE(vt_wait_exit(s, 300, status));
    ASSERT_NO_FATAL_FAILURE(leave());
}

INSTANTIATE_TEST_SUITE_P(
    Estimates, EstimationE2e,
    ::testing::Values(
        Estimate{"LowPass40dB", 0, "10\r20\r0\r40\r", false, "7  ", "0.000", "", "42.144"},
        Estimate{"RippleEdge", 0, "10\r20\r0.1\rR\r40\r", false, "6  ", "0.100", "", "46.285"},
        Estimate{"ThreeDbEdge", 0, "10\r20\r0.1\r3\r40\r", false, "5  ", "0.100", "", "41.120"},
        Estimate{"BandPass", 2, "100\r10\r30\r0\r40\r", false, "5  ", "0.000", "10.00", "47.712"},
        Estimate{"OnePoleRaisedToTwo", 0, "10\r100\r0\r3\r", false, "2  ", "0.000", "", "40.000"},
        Estimate{"FifteenPoles", 0, "10\r11\r0\r80\r", true, "15 ", "0.000", "", "12.660"}),
    [](const ::testing::TestParamInfo<Estimate>& p) { return std::string(p.param.what); });

} // namespace
