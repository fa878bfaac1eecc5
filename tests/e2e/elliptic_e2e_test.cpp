// ctest-labels: pty e2e
// Designs elliptic ladders through the built trovex in an 80x25
// pseudo-terminal: a low-pass with the pause after its middle capacitor,
// saved under the default name, and a high-pass from the order estimate,
// printed.  The files are compared byte for byte with fixtures computed on
// their own from the design formulas (tests/fixtures/make_elliptic_fixtures.py).

#include "support/file_bytes.h"
#include "support/vt_session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using namespace vt;

constexpr int wait_ms = 8000;

class EllipticE2e : public ::testing::Test {
protected:
    VtSession s;
    std::string dir = vt_make_temp_dir();

    void TearDown() override
    {
        if (!dir.empty())
            vt_remove_temp_dir(dir);
    }

    ::testing::AssertionResult on_screen(const std::string& text)
    {
        if (vt_wait_for_text(s, text, wait_ms))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "\"" << text << "\" never appeared on\n" << vt_screen_text(s);
    }

    // Types keys once the screen shows `prompt`.
    ::testing::AssertionResult answer(const std::string& prompt, const std::string& keys)
    {
        ::testing::AssertionResult shown = on_screen(prompt);
        if (!shown)
            return shown;
        if (!vt_send(s, keys))
            return ::testing::AssertionFailure() << "could not type \"" << keys << "\"";
        return ::testing::AssertionSuccess();
    }

    // Task menu, Filter Design, then the elliptic class.
    void open_elliptic()
    {
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(start_trovex(s, 80, 25, dir)) << s.error;
        ASSERT_TRUE(answer("Filter Design", vt_key_enter));
        ASSERT_TRUE(on_screen("Elliptic LP/HP Synthesis"));
        ASSERT_TRUE(vt_press_down(s));
        ASSERT_TRUE(vt_press_enter(s));
    }

    // "No" to the exit question; the program ends with status 0.
    void leave()
    {
        ASSERT_TRUE(answer("Do you want to continue? (Y/any key)", "n"));
        int status = -1;
        ASSERT_TRUE(vt_wait_exit(s, wait_ms, status)) << vt_screen_text(s);
        EXPECT_EQ(status, 0);
    }

    void expect_file(const std::string& name, const std::string& fixture)
    {
        const std::string want = read_bytes(std::string(FIXTURE_DIR) + "/" + fixture);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(read_bytes(dir + "/" + name), want);
    }
};

// 10/12 MHz, 4 zeros, 70 dB, 50 ohms: the screen stops after the middle
// capacitor B5 until a key, then lists trap 4 before trap 2; Enter at the
// file name saves trovex.ckt.
TEST_F(EllipticE2e, LowPassWithThePauseSavedUnderTheDefaultName)
{
    ASSERT_NO_FATAL_FAILURE(open_elliptic());
    ASSERT_TRUE(answer(" Input passband edge (MHz)", "10\r"));
    ASSERT_TRUE(answer(" Input stopband edge (MHz)", "12\r"));
    ASSERT_TRUE(answer("Do you want an ESTIMATION of order? (Y/N)", "n\r"));
    ASSERT_TRUE(answer(" How many transmission zeroes? (1 to 15)", "4\r"));
    ASSERT_TRUE(answer(" What is required ultimate rejection (min) in dB", "70\r"));
    ASSERT_TRUE(on_screen("  Passband ripple = 0.044 dB"));
    ASSERT_TRUE(answer(" Enter impedance (Rs=Rl)", "50\r"));
    ASSERT_TRUE(on_screen(" Press any key to continue..."));
    ASSERT_TRUE(vt_wait_quiet(s, 150, wait_ms));
    EXPECT_TRUE(vt_wait_for_text(s, "                 381.96 pF  par", 0));
    EXPECT_FALSE(vt_wait_for_text(s, "704.42 nH", 0));
    ASSERT_TRUE(vt_send(s, " "));
    ASSERT_TRUE(on_screen("(S)ave to file (P)rint or (C)ont?"));
    EXPECT_TRUE(on_screen("     4     245.68 pF         704.42 nH  PLC in ser"));
    ASSERT_TRUE(vt_send(s, "s"));
    ASSERT_TRUE(answer(" <CR> for default", vt_key_enter));
    ASSERT_NO_FATAL_FAILURE(leave());
    expect_file("trovex.ckt", "elliptic_lp_4z_10_12mhz_70db.ckt");
    EXPECT_FALSE(std::ifstream(dir + "/trovex.prn").good());
}

// 12/10 MHz with the estimate (60 dB, 0.1 dB: order 6, 3 zeros, where the
// exact minimum is 4): the rejection is not asked, the desired ripple is
// shown, and P prints.
TEST_F(EllipticE2e, HighPassFromTheEstimatePrinted)
{
    ASSERT_NO_FATAL_FAILURE(open_elliptic());
    ASSERT_TRUE(answer(" Input passband edge (MHz)", "12\r"));
    ASSERT_TRUE(answer(" Input stopband edge (MHz)", "10\r"));
    ASSERT_TRUE(answer("Do you want an ESTIMATION of order? (Y/N)", "y\r"));
    ASSERT_TRUE(answer(" What is required ultimate attenuation (min) in dB? ", "60\r"));
    ASSERT_TRUE(answer(" How much passband ripple is acceptable? ", "0.1\r"));
    ASSERT_TRUE(answer(" There are 3 zeroes, minimum. ", "3\r"));
    ASSERT_TRUE(on_screen("  Desired ripple = 0.100 dB"));
    // The estimate falls short here: the exact minimum follows on the next row.
    int row = 0, col = 0, exact_row = 0, exact_col = 0, ask_row = 0, ask_col = 0;
    ASSERT_TRUE(vt_find_text(s, " There are 3 zeroes, minimum. ", row, col));
    ASSERT_TRUE(vt_find_text(s, " The exact minimum for these entries is 4 zeroes.", exact_row, exact_col))
        << vt_screen_text(s);
    ASSERT_TRUE(vt_find_text(s, " How many transmission zeroes? (1 to 15)", ask_row, ask_col));
    EXPECT_EQ(exact_row, row + 1);
    EXPECT_EQ(exact_col, col);
    EXPECT_EQ(ask_row, row + 2);
    EXPECT_TRUE(on_screen("  Passband ripple = 0.744 dB"));
    EXPECT_TRUE(on_screen("  3 dB pt (MHz) approx: 11.844"));
    EXPECT_FALSE(vt_wait_for_text(s, "ultimate rejection", 0));
    ASSERT_TRUE(answer(" Enter impedance (Rs=Rl)", "50\r"));
    ASSERT_TRUE(on_screen("*** Hipass Filter ***"));
    ASSERT_TRUE(answer("(S)ave to file (P)rint or (C)ont?", "p"));
    ASSERT_NO_FATAL_FAILURE(leave());
    expect_file("trovex.prn", "elliptic_hp_3z_12_10mhz_60db.prn");
    EXPECT_FALSE(std::ifstream(dir + "/trovex.ckt").good());
}

} // namespace
