// ctest-labels: pty e2e
// Designs Butterworth/Chebychev ladders through the built trovex in an 80x25
// pseudo-terminal, the way a user would from the task menu, and checks what
// lands on the screen, in the saved netlist and in the printer spool, and
// how the program ends when the output cannot be written.

#include "support/system_state.h"
#include "support/trovex_e2e.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <linux/fs.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace vt;

constexpr int yellow = 227; // xterm-256color entry of DOS colour 14

class LadderE2e : public TrovexE2e {
protected:
    // Designs the Butterworth low-pass of the format's example (3 poles,
    // 50 ohms, 10 MHz) and asks to save it: the name prompt is showing.
    void save_butterworth_lowpass()
    {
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
    ASSERT_NO_FATAL_FAILURE(save_butterworth_lowpass());
    ASSERT_TRUE(send(vt_key_enter));
    ASSERT_NO_FATAL_FAILURE(leave());
    EXPECT_EQ(s.raw_output.find("File exists!"), std::string::npos);

    expect_file_is_fixture("trovex.ckt", "lowpass_bw3_10mhz.ckt");
}

// Chebychev 0.5 dB band-reject, 5 poles, 3 dB edges, 14.2 MHz, 50 ohms into
// 75: odd order with a different load, so the prototype is inverted after the
// unequal-termination rule.  The result window lists the resonators; the
// print goes to the spool file as the band-stop table.
TEST_F(LadderE2e, BandRejectTableOnScreenAndOnThePrinter)
{
    const std::vector<std::string> elements = {
        "308.876 nH in a SLC with 406.705 pF par", "171.400 pF in a PLC with 732.915 nH ser ",
        "248.837 nH in a SLC with 504.835 pF par", "114.266 pF in a PLC with 1099.372 nH ser ",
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
        EXPECT_EQ(text_at(4 + static_cast<int>(i), 4, static_cast<int>(elements[i].size()) + 2),
                  "  " + elements[i])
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

    expect_file_is_fixture("trovex.prn", "bandreject_cheb05_3db_n5_14m2_50to75.prn");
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

// The file name as the terminal sends it: a device is refused before any
// question, a character the screen cannot show is refused with the bell,
// and an accented name is created in the terminal's UTF-8, as typed.
TEST_F(LadderE2e, FileNameDialogueRefusesWhatItCannotTakeAndSavesAsTyped)
{
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(save_butterworth_lowpass());
    ASSERT_TRUE(send("/dev/full\r"));
    ASSERT_TRUE(shows(" Invalid path...try again."));
    ASSERT_TRUE(settled());
    const int bells = s.bell_count;
    EXPECT_EQ(s.raw_output.find("File exists!"), std::string::npos);
    ASSERT_TRUE(send("\u20ac")); // the euro sign: code page 437 has none
    ASSERT_TRUE(settled());
    EXPECT_EQ(s.bell_count, bells + 1);
    ASSERT_TRUE(send("\u00e9t\u00e9.ckt\r"));
    ASSERT_NO_FATAL_FAILURE(leave());

    const std::string want = read_bytes(std::string(FIXTURE_DIR) + "/lowpass_bw3_10mhz.ckt");
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(read_bytes(dir + "/\u00e9t\u00e9.ckt"), want);
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        EXPECT_EQ(e.path().filename().string(), "\u00e9t\u00e9.ckt");
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

// Output that cannot be written must not pass for done: the error report
// window names the failure code, waits for a key, and the program ends with
// that code as its status.
struct FailedOutput {
    const char* what;
    const char* keys;    // typed at "(S)ave to file (P)rint or (C)ont?"
    const char* confirm; // a question to wait for and answer "Y", or ""
    bool read_only_dir;
    bool block_spool;     // a directory where the printer spool file goes
    bool fifo_spool;      // a FIFO that nobody reads as the spool
    bool size_limit;      // started under a file-size limit of 0
    const char* existing; // a file there before, which must stay whole, or ""
    int code;
    bool printer_line; // "Is the printer ready?" in the report
};

void PrintTo(const FailedOutput& c, std::ostream* os)
{
    *os << c.what;
}

class LadderOutputFailure : public LadderE2e, public ::testing::WithParamInterface<FailedOutput> {};

TEST_P(LadderOutputFailure, EndsThroughTheErrorReport)
{
    const FailedOutput& c = GetParam();
    ASSERT_FALSE(dir.empty());
    if (c.read_only_dir) {
        // Root writes into any directory, but not into an immutable one.
        if (::geteuid() != 0) {
            ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
        } else if (!change_inode_flags(dir, FS_IMMUTABLE_FL, 0)) {
            GTEST_SKIP() << "root writes into a read-only directory, and it cannot be made immutable here";
        }
    }
    if (c.block_spool) {
        ASSERT_EQ(::mkdir((dir + "/trovex.prn").c_str(), 0700), 0);
    }
    if (c.fifo_spool) {
        ASSERT_EQ(::mkfifo((dir + "/trovex.prn").c_str(), 0600), 0);
    }
    const std::string old_bytes = "an older netlist\r\n";
    if (*c.existing) {
        std::ofstream(dir + "/" + c.existing, std::ios::binary) << old_bytes;
    }

    if (c.size_limit) {
        // As after "ulimit -f 0": every write to a file fails.
        ASSERT_TRUE(vt_start(s, "/bin/sh", {"-c", std::string("ulimit -f 0 && exec '") + TROVEX_BIN + "'"},
                             80, 25, dir) &&
                    pass_title_screen(s))
            << s.error;
    } else {
        ASSERT_TRUE(start());
    }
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
    if (*c.existing) {
        EXPECT_EQ(read_bytes(dir + "/" + c.existing), old_bytes);
        int entries = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
            ++entries;
        }
        EXPECT_EQ(entries, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ladder, LadderOutputFailure,
    ::testing::Values(
        FailedOutput{"SaveOverTheFileSizeLimit", "Sold.ckt\r", "File exists!  Overwrite (Y/N)?", false, false,
                     false, true, "old.ckt", 101, false},
        FailedOutput{"SaveDefaultOverTheFileSizeLimit", "S\r", "", false, false, false, true, "trovex.ckt",
                     101, false},
        FailedOutput{"SaveInReadOnlyDir", "S\r", "", true, false, false, false, "", 5, false},
        FailedOutput{"PrintWithSpoolBlocked", "P", "", false, true, false, false, "", 160, true},
        FailedOutput{"PrintToAFifoNobodyReads", "P", "", false, false, true, false, "", 160, true}),
    [](const ::testing::TestParamInfo<FailedOutput>& p) { return std::string(p.param.what); });

} // namespace
