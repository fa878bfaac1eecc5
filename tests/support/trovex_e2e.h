// A gtest fixture that runs the built trovex in an 80x25 pseudo-terminal in
// a fresh temporary directory, started past its title screen
// (vt::start_trovex), with the steps a design test takes: wait for a text,
// type keys, wait for the screen to settle, read cells, and answer the exit
// question.  Header only: FIXTURE_DIR comes from the test program that
// includes it.
#pragma once

#include "support/file_bytes.h"
#include "support/system_state.h"
#include "support/vt_session.h"

#include <gtest/gtest.h>

#include <string>

namespace vt {

// text with blanks added up to width.
inline std::string pad(std::string text, std::size_t width)
{
    text.resize(width, ' ');
    return text;
}

class TrovexE2e : public ::testing::Test {
protected:
    static constexpr int wait_ms = 8000;

    VtSession s;
    std::string dir = vt_make_temp_dir();

    void TearDown() override;

    ::testing::AssertionResult start();
    ::testing::AssertionResult shows(const std::string& text);
    ::testing::AssertionResult send(const std::string& keys);
    // Waits until the program stopped drawing: a screen update arrives row by
    // row, so text near the top can show before the rows below it are done.
    ::testing::AssertionResult settled();
    // Text of n cells from a 0-based screen row and column.
    std::string text_at(int row, int col, int n) const;
    // Task menu -> Filter Design -> Butterworth/Chebychev ladders -> the
    // response type `rights` steps right of LowPass.
    void open_requirements(int rights);
    // Answers the exit question with "no"; the program must end with status 0.
    void leave();
    // The file the program wrote in its directory, compared byte for byte
    // with a fixture of tests/fixtures.
    void expect_file_is_fixture(const std::string& name, const std::string& fixture);
};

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

inline void TrovexE2e::TearDown()
{
    if (!dir.empty()) {
        make_removable(dir);
        vt_remove_temp_dir(dir);
    }
}

inline ::testing::AssertionResult TrovexE2e::start()
{
    if (dir.empty())
        return ::testing::AssertionFailure() << "no temporary directory";
    if (!start_trovex(s, 80, 25, dir))
        return ::testing::AssertionFailure() << s.error;
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult TrovexE2e::shows(const std::string& text)
{
    if (vt_wait_for_text(s, text, wait_ms))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" never appeared on\n" << vt_screen_text(s);
}

inline ::testing::AssertionResult TrovexE2e::send(const std::string& keys)
{
    if (vt_send(s, keys))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "could not type \"" << keys << "\"";
}

inline ::testing::AssertionResult TrovexE2e::settled()
{
    if (vt_wait_quiet(s, 150, wait_ms))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the screen never stopped changing";
}

inline std::string TrovexE2e::text_at(int row, int col, int n) const
{
    std::string out;
    for (int k = 0; k < n; ++k)
        out += vt_cell_text(s, row, col + k);
    return out;
}

inline void TrovexE2e::open_requirements(int rights)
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

inline void TrovexE2e::leave()
{
    ASSERT_TRUE(shows("Do you want to continue? (Y/any key)"));
    ASSERT_TRUE(send("n"));
    int status = -1;
    ASSERT_TRUE(vt_wait_exit(s, wait_ms, status)) << vt_screen_text(s);
    EXPECT_EQ(status, 0) << vt_screen_text(s);
}

inline void TrovexE2e::expect_file_is_fixture(const std::string& name, const std::string& fixture)
{
    const std::string want = read_bytes(std::string(FIXTURE_DIR) + "/" + fixture);
    ASSERT_FALSE(want.empty()) << fixture;
    const std::string got = read_bytes(dir + "/" + name);
    EXPECT_EQ(show_lines(got), show_lines(want));
    EXPECT_EQ(got, want);
}

} // namespace vt
