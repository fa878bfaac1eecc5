// Designs Butterworth/Chebychev ladders through the built trovex in an 80x25
// pseudo-terminal, the way a user would from the task menu, and checks what
// lands on the screen, in the saved netlist and in the printer spool, and
// how the program ends when the output cannot be written.

#ifdef TROVEX_HAVE_VTERM

#include "support/vt_session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace vt;

constexpr int wait_ms = 8000;
constexpr int yellow = 227; // xterm-256color entry of DOS colour 14

std::string pad(std::string text, std::size_t width)
{
    text.resize(width, ' ');
    return text;
}

std::string read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes "\r\n" visible, so a failing byte comparison shows where the lines part.
std::string show_lines(const std::string& bytes)
{
    std::string out;
    for (char c : bytes) {
        if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

class LadderE2e : public ::testing::Test {
protected:
    VtSession s;
    std::string dir = vt_make_temp_dir();

    void TearDown() override
    {
        if (!dir.empty()) {
            ::chmod(dir.c_str(), 0700);
            vt_remove_temp_dir(dir);
        }
    }

    ::testing::AssertionResult start()
    {
        if (dir.empty())
            return ::testing::AssertionFailure() << "no temporary directory";
        if (!start_trovex(s, 80, 25, dir))
            return ::testing::AssertionFailure() << s.error;
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult shows(const std::string& text)
    {
        if (vt_wait_for_text(s, text, wait_ms))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "\"" << text << "\" never appeared on\n" << vt_screen_text(s);
    }

    ::testing::AssertionResult send(const std::string& keys)
    {
        if (vt_send(s, keys))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "could not type \"" << keys << "\"";
    }

    // Waits until the program stopped drawing: a screen update arrives row by
    // row, so text near the top can show before the rows below it are done.
    ::testing::AssertionResult settled()
    {
        if (vt_wait_quiet(s, 150, wait_ms))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the screen never stopped changing";
    }

    // Text of n cells from a 0-based screen row and column.
    std::string text_at(int row, int col, int n) const
    {
        std::string out;
        for (int k = 0; k < n; ++k)
            out += vt_cell_text(s, row, col + k);
        return out;
    }

    // Task menu -> Filter Design -> Butterworth/Chebychev ladders -> the
    // response type `rights` steps right of LowPass.
    void open_requirements(int rights)
    {
        ASSERT_TRUE(shows("Filter Design"));
        ASSERT_TRUE(send(vt_key_enter));
        ASSERT_TRUE(shows("Butterworth/Chebychev Ladder Filters"));
        ASSERT_TRUE(send(vt_key_enter));
        ASSERT_TRUE(shows("LowPass     HighPass"));
        for (int i = 0; i < rights; ++i)
            ASSERT_TRUE(vt_press_right(s));
        ASSERT_TRUE(send(vt_key_enter));
        ASSERT_TRUE(shows("Freq(MHz):"));
    }

    // Answers the exit question with "no"; the program must end with status 0.
    void leave()
    {
        ASSERT_TRUE(shows("Do you want to continue? (Y/any key)"));
        ASSERT_TRUE(send("n"));
        int status = -1;
        ASSERT_TRUE(vt_wait_exit(s, wait_ms, status)) << vt_screen_text(s);
        EXPECT_EQ(status, 0) << vt_screen_text(s);
    }
};

// Butterworth low-pass, 3 poles, 50 ohms, 10 MHz, saved under the default
// name: the file must be the netlist given as the format's example.  A longer
// trovex.ckt already there is replaced without a question.
TEST_F(LadderE2e, DefaultNameSavesTheButterworthLowPassNetlist)
{
    ASSERT_FALSE(dir.empty());
    std::ofstream(dir + "/trovex.ckt", std::ios::binary) << std::string(1000, 'x');
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(open_requirements(0));
    ASSERT_TRUE(send("10\r3\r0\r50\r"));
    ASSERT_TRUE(shows("Zload:"));
    ASSERT_TRUE(send("50\r"));
    ASSERT_TRUE(shows(" OK? (y/n)"));
    ASSERT_TRUE(send("y"));
    ASSERT_TRUE(shows("(S)ave to file (P)rint or (C)ont?"));
    EXPECT_TRUE(shows("  1591.549 nH ser"));
    ASSERT_TRUE(send("S"));
    ASSERT_TRUE(shows(" <CR> for default"));
    ASSERT_TRUE(send(vt_key_enter));
    ASSERT_NO_FATAL_FAILURE(leave());
    EXPECT_EQ(s.raw_output.find("File exists!"), std::string::npos);

    const std::string want = read_bytes(std::string(FIXTURE_DIR) + "/lowpass_bw3_10mhz.ckt");
    ASSERT_FALSE(want.empty());
    const std::string got = read_bytes(dir + "/trovex.ckt");
    EXPECT_EQ(show_lines(got), show_lines(want));
    EXPECT_EQ(got, want);
}

// Chebychev 0.5 dB band-reject, 5 poles, 3 dB edges, 14.2 MHz, 50 ohms into
// 75: odd order with a different load, so the prototype is inverted after the
// unequal-termination rule.  The result window lists the resonators; the
// print goes to the spool file as the band-stop table.
TEST_F(LadderE2e, BandRejectTableOnScreenAndOnThePrinter)
{
    const std::vector<std::string> elements = {
        "308.876 nH in a SLC with 406.705 pF par",
        "171.400 pF in a PLC with 732.915 nH ser ",
        "248.837 nH in a SLC with 504.835 pF par",
        "114.266 pF in a PLC with 1099.372 nH ser ",
        "463.314 nH in a SLC with 271.137 pF par",
    };

    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(open_requirements(3));
    EXPECT_TRUE(shows("Center Freq(MHz):"));
    ASSERT_TRUE(send("14.2\r5\r0.5\r"));
    ASSERT_TRUE(shows("Do you specify 3 dB or ripple width? (r/3)"));
    ASSERT_TRUE(send("3\r50\r75\r"));
    ASSERT_TRUE(shows(" OK? (y/n)"));
    ASSERT_TRUE(send("y"));
    ASSERT_TRUE(shows("(S)ave to file (P)rint or (C)ont?"));
    ASSERT_TRUE(settled());

    // The BP/BR window's interior starts at screen column 5, row 4.
    EXPECT_EQ(text_at(3, 4, 33), "          The filter values are  ");
    for (std::size_t i = 0; i < elements.size(); ++i)
        EXPECT_EQ(text_at(4 + static_cast<int>(i), 4, static_cast<int>(elements[i].size()) + 2), "  " + elements[i])
            << "element " << i + 1;
    // The Designed Filter box's interior starts at screen column 6, row 22.
    EXPECT_EQ(text_at(21, 5, 71), pad("   Type: BR  Poles: 5  Ripple: 0.50  Zsrc 50.00 Fo 14.20 MHz", 71));
    EXPECT_EQ(text_at(22, 5, 71), pad("   BW design (ripple or 3 dB): 3 dB", 71));
    // With an odd order the prompt keeps the window's yellow.
    int row = -1, col = -1;
    ASSERT_TRUE(vt_find_text(s, "(S)ave to file", row, col));
    EXPECT_EQ(row, 9);
    EXPECT_EQ(vt_cell_fg(s, row, col).index, yellow);

    ASSERT_TRUE(send("P"));
    ASSERT_NO_FATAL_FAILURE(leave());

    const std::string want = read_bytes(std::string(FIXTURE_DIR) + "/bandreject_cheb05_3db_n5_14m2_50to75.prn");
    ASSERT_FALSE(want.empty());
    const std::string got = read_bytes(dir + "/trovex.prn");
    EXPECT_EQ(show_lines(got), show_lines(want));
    EXPECT_EQ(got, want);
    // Nothing was saved.
    EXPECT_FALSE(std::ifstream(dir + "/trovex.ckt").good());
}

// Poles 0 hands the order to the calculation: band-pass centred on 100 MHz,
// 10 MHz wide, 40 dB over 25 MHz with 0.5 dB ripple at 3 dB edges needs 4
// poles (5 if the edges were the ripple edges).  The requirements screen shows
// the order, the ripple and the bandwidth, and the design that follows uses
// them with the centre frequency given at the start.
TEST_F(LadderE2e, ChebychevBandPassWithComputedOrder)
{
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(open_requirements(2));
    ASSERT_TRUE(send("100\r0\r"));
    ASSERT_TRUE(shows("Pass Bandwidth"));
    ASSERT_TRUE(send("10\r25\r0.5\r"));
    ASSERT_TRUE(shows("Do you specify ripple BW or 3 dB (R/3)"));
    ASSERT_TRUE(send("3\r"));
    ASSERT_TRUE(shows("Desired attenuation"));
    ASSERT_TRUE(send("40\r"));
    ASSERT_TRUE(shows("Should I INCREASE order by 1? (Y/N)"));
    ASSERT_TRUE(send("N\r"));
    ASSERT_TRUE(shows("Bandwidth:10.00"));
    ASSERT_TRUE(settled());

    // Requirements window interior (1, 1) is screen column 7, row 4.
    EXPECT_EQ(text_at(9, 35, 9), "Poles:4  ");
    EXPECT_EQ(text_at(9, 55, 12), "Ripple:0.500");
    EXPECT_EQ(text_at(10, 7, 15), "Bandwidth:10.00");
    EXPECT_EQ(text_at(17, 11, 53), "Odd order filters can have different source and load.");

    ASSERT_TRUE(send("50\r"));
    ASSERT_TRUE(shows(" OK? (y/n)"));
    ASSERT_TRUE(send("y"));
    ASSERT_TRUE(shows("What is the unloaded Q?"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(text_at(21, 5, 71), pad("   Type: BP  Poles: 4  Ripple: 0.50  Zsrc 50.00 Fo 100.00 MHz", 71));
    EXPECT_EQ(text_at(22, 5, 71), pad("   BW design (ripple or 3 dB): 3 dB", 71));
    const std::vector<std::string> elements = {
        "  584.852 pf in a PLC with 4.331 nH  par",
        "  1043.886 nH in a SLC with 2.427 pF ser",
        "  828.481 pf in a PLC with 3.057 nH  par",
        "  736.913 nH in a SLC with 3.437 pF ser",
    };
    for (std::size_t i = 0; i < elements.size(); ++i)
        EXPECT_EQ(text_at(4 + static_cast<int>(i), 4, static_cast<int>(elements[i].size())), elements[i])
            << "element " << i + 1;

    ASSERT_TRUE(send("0\r"));
    EXPECT_TRUE(shows("Midband loss = 0.58 dB"));
    ASSERT_TRUE(shows("Press any key to continue.."));
    ASSERT_TRUE(send(" "));
    ASSERT_TRUE(shows("(S)ave to file (P)rint or (C)ont?"));
    ASSERT_TRUE(send("C"));
    ASSERT_NO_FATAL_FAILURE(leave());
}

// Output that cannot be written must not pass for done: the error report
// window names the failure code, waits for a key, and the program ends with
// that code as its status.
struct FailedOutput {
    const char* what;
    const char* keys;       // typed at "(S)ave to file (P)rint or (C)ont?"
    const char* confirm;    // a question to wait for and answer "Y", or ""
    bool read_only_dir;
    bool block_spool;       // a directory where the printer spool file goes
    int code;
    bool printer_line;      // "Is the printer ready?" in the report
};

void PrintTo(const FailedOutput& c, std::ostream* os) { *os << c.what; }

class LadderOutputFailure : public LadderE2e, public ::testing::WithParamInterface<FailedOutput> {};

TEST_P(LadderOutputFailure, EndsThroughTheErrorReport)
{
    const FailedOutput& c = GetParam();
    if (c.read_only_dir && ::geteuid() == 0)
        GTEST_SKIP() << "root writes into a read-only directory";
    ASSERT_FALSE(dir.empty());
    if (c.read_only_dir) {
        ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
    }
    if (c.block_spool) {
        ASSERT_EQ(::mkdir((dir + "/trovex.prn").c_str(), 0700), 0);
    }

    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(open_requirements(0));
    ASSERT_TRUE(send("10\r2\r0\r50\r"));
    ASSERT_TRUE(shows(" OK? (y/n)"));
    ASSERT_TRUE(send("y"));
    ASSERT_TRUE(shows("(S)ave to file (P)rint or (C)ont?"));
    ASSERT_TRUE(send(c.keys));
    if (*c.confirm) {
        ASSERT_TRUE(shows(c.confirm));
        ASSERT_TRUE(send("Y"));
    }

    ASSERT_TRUE(shows("SYSTEM ERROR TRAP"));
    ASSERT_TRUE(shows("You will have to start the program over."));
    ASSERT_TRUE(settled());
    const std::string screen = vt_screen_text(s);
    EXPECT_NE(screen.find("There has been a system error...."), std::string::npos) << screen;
    EXPECT_NE(screen.find("Exit code = " + std::to_string(c.code) + " "), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Is the printer ready?") != std::string::npos, c.printer_line) << screen;
    EXPECT_EQ(screen.find("Do you want to continue?"), std::string::npos) << screen;

    // The report stays until a key is pressed.
    int status = -1;
    EXPECT_FALSE(vt_wait_exit(s, 300, status));
    ASSERT_TRUE(send("x"));
    ASSERT_TRUE(vt_wait_exit(s, wait_ms, status)) << vt_screen_text(s);
    EXPECT_EQ(status, c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Ladder, LadderOutputFailure,
    ::testing::Values(FailedOutput{"SaveToFullDevice", "S/dev/full\r", "File exists!  Overwrite (Y/N)?", false, false, 101, false},
                      FailedOutput{"SaveInReadOnlyDir", "S\r", "", true, false, 5, false},
                      FailedOutput{"PrintWithSpoolBlocked", "P", "", false, true, 160, true}),
    [](const ::testing::TestParamInfo<FailedOutput>& p) { return std::string(p.param.what); });

} // namespace

#endif // TROVEX_HAVE_VTERM
