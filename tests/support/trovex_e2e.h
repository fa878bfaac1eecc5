// End-to-end tests of trovex: the built program in an 80x25 pseudo-terminal
// with a scratch directory of its own as the working directory, and the
// steps a user takes through the task menu.
#pragma once

#ifdef TROVEX_HAVE_VTERM

#include "support/file_bytes.h"
#include "support/system_state.h"
#include "support/vt_session.h"

#include <gtest/gtest.h>

#include <string>


// Makes "\r\n" visible, so a failing byte comparison shows where the lines part.
inline std::string show_lines(const std::string& bytes)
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

class TrovexE2e : public ::testing::Test {
protected:
    static constexpr int wait_ms = 8000;
    vt::VtSession s;
    std::string dir = vt::vt_make_temp_dir();

    void TearDown() override
    {
        if (!dir.empty()) {
            make_removable(dir);
            vt::vt_remove_temp_dir(dir);
        }
    }

    ::testing::AssertionResult start()
    {
        if (dir.empty())
            return ::testing::AssertionFailure() << "no temporary directory";
        if (!vt::vt_start(s, TROVEX_BIN, {}, 80, 25, dir))
            return ::testing::AssertionFailure() << s.error;
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult shows(const std::string& text)
    {
        if (vt::vt_wait_for_text(s, text, wait_ms))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "\"" << text << "\" never appeared on\n" << vt::vt_screen_text(s);
    }

    ::testing::AssertionResult send(const std::string& keys)
    {
        if (vt::vt_send(s, keys))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "could not type \"" << keys << "\"";
    }

    // Waits until the program stopped drawing: a screen update arrives row by
    // row, so text near the top can show before the rows below it are done.
    ::testing::AssertionResult settled()
    {
        if (vt::vt_wait_quiet(s, 150, wait_ms))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the screen never stopped changing";
    }

    // Text of n cells from a 0-based screen row and column.
    std::string text_at(int row, int col, int n) const
    {
        std::string out;
        for (int k = 0; k < n; ++k)
            out += vt::vt_cell_text(s, row, col + k);
        return out;
    }

    // Task menu -> Filter Design -> Butterworth/Chebychev ladders -> the
    // response type `rights` steps right of LowPass.
    void open_requirements(int rights)
    {
        ASSERT_TRUE(shows("Filter Design"));
        ASSERT_TRUE(send(vt::vt_key_enter));
        ASSERT_TRUE(shows("Butterworth/Chebychev Ladder Filters"));
        ASSERT_TRUE(send(vt::vt_key_enter));
        ASSERT_TRUE(shows("LowPass     HighPass"));
        for (int i = 0; i < rights; ++i)
            ASSERT_TRUE(vt::vt_press_right(s));
        ASSERT_TRUE(send(vt::vt_key_enter));
        ASSERT_TRUE(shows("Freq(MHz):"));
    }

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

    // Answers the exit question with "no"; the program must end with status 0.
    void leave()
    {
        ASSERT_TRUE(shows("Do you want to continue? (Y/any key)"));
        ASSERT_TRUE(send("n"));
        int status = -1;
        ASSERT_TRUE(vt::vt_wait_exit(s, wait_ms, status)) << vt::vt_screen_text(s);
        EXPECT_EQ(status, 0) << vt::vt_screen_text(s);
    }
};

#endif // TROVEX_HAVE_VTERM
