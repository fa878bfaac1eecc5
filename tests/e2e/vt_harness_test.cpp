// ctest-labels: pty e2e
// Checks the pty + libvterm harness itself against /bin/sh scripts whose
// output is known byte for byte, before the harness is trusted with trovex.

#include "support/vt_session.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace vt;

bool start_sh(VtSession& s, const std::string& script, const std::string& cwd = "",
              const std::vector<std::string>& extra_env = {})
{
    return vt_start(s, "/bin/sh", {"-c", script}, 80, 25, cwd, extra_env);
}

long elapsed_ms(std::chrono::steady_clock::time_point since)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since)
            .count());
}

bool gone(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

TEST(VtHarness, ReadsTextColoursAttributesAndCursor)
{
    VtSession s;
    // 256-colour background 130, a box corner, bold+blink+reverse, a wide
    // character, bright red foreground, a bell, a title, cursor hidden and
    // moved to row 5 column 10.  `read` keeps the pty open until Enter.
    ASSERT_TRUE(start_sh(s, "printf '\\033[48;5;130mAB\\033[0m \\342\\224\\214 \\033[1;5;7mX\\033[0m "
                            "\\346\\274\\242y\\033[91mR\\033[0m\\a\\033]2;hello\\007"
                            "\\033[?25l\\033[5;10H'; read x"))
        << s.error;
    ASSERT_TRUE(vt_wait_for_text(s, "yR", 5000)) << vt_screen_text(s);
    ASSERT_TRUE(vt_wait_quiet(s, 100, 3000));

    EXPECT_EQ(vt_row_text(s, 0), "AB ┌ X 漢yR" + std::string(69, ' '));
    EXPECT_EQ(vt_row_text(s, 1), std::string(80, ' '));
    EXPECT_EQ(vt_row_text(s, 25), "");

    const VtColour bg = vt_cell_bg(s, 0, 0);
    EXPECT_TRUE(bg.is_indexed);
    EXPECT_FALSE(bg.is_default);
    EXPECT_EQ(bg.index, 130);
    // libvterm's own colour cube (steps of 0x33) gives the RGB value.
    EXPECT_EQ(bg.r, 0x99);
    EXPECT_EQ(bg.g, 0x33);
    EXPECT_EQ(bg.b, 0x00);
    EXPECT_EQ(vt_cell_bg(s, 0, 1).index, 130);
    EXPECT_TRUE(vt_cell_bg(s, 0, 2).is_default);
    EXPECT_FALSE(vt_cell_bg(s, 0, 2).is_indexed);
    EXPECT_TRUE(vt_cell_fg(s, 0, 0).is_default);

    const VtColour red = vt_cell_fg(s, 0, 10);
    EXPECT_TRUE(red.is_indexed);
    EXPECT_EQ(red.index, 9);

    EXPECT_EQ(vt_cell_char(s, 0, 3), U'\u250c');
    EXPECT_EQ(vt_cell_text(s, 0, 3), "┌");
    EXPECT_EQ(vt_cell_char(s, 0, 2), U' ');

    const VtAttrs x = vt_cell_attrs(s, 0, 5);
    EXPECT_TRUE(x.bold);
    EXPECT_TRUE(x.blink);
    EXPECT_TRUE(x.reverse);
    EXPECT_FALSE(x.underline);
    const VtAttrs plain = vt_cell_attrs(s, 0, 4);
    EXPECT_FALSE(plain.bold || plain.blink || plain.reverse);

    EXPECT_EQ(vt_cell(s, 0, 7).width, 2);
    EXPECT_EQ(vt_cell_char(s, 0, 8), U'\0');
    EXPECT_EQ(vt_cell_char(s, 0, 9), U'y');
    int row = -1, col = -1;
    ASSERT_TRUE(vt_find_text(s, "yR", row, col));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 9);
    EXPECT_FALSE(vt_find_text(s, "not there", row, col));

    EXPECT_EQ(s.bell_count, 1);
    EXPECT_EQ(s.title, "hello");
    EXPECT_FALSE(vt_cursor_visible(s));
    vt_cursor(s, row, col);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(col, 9);

    ASSERT_TRUE(vt_send(s, vt_key_enter));
    int status = -1;
    ASSERT_TRUE(vt_wait_exit(s, 5000, status));
    EXPECT_EQ(status, 0);
}

TEST(VtHarness, AlternateScreenAndRawOutput)
{
    VtSession s;
    ASSERT_TRUE(start_sh(s, "printf 'main text'; printf '\\033[?1049h\\033[HALT SCREEN'; read x; "
                            "printf '\\033[?1049l\\033[?25h\\033[0m'; read y"))
        << s.error;
    ASSERT_TRUE(vt_wait_for_text(s, "ALT SCREEN", 5000)) << vt_screen_text(s);
    EXPECT_TRUE(vt_alt_screen(s));
    EXPECT_EQ(vt_screen_text(s).find("main text"), std::string::npos);

    ASSERT_TRUE(vt_send(s, vt_key_enter));
    ASSERT_TRUE(vt_wait_for_text(s, "main text", 5000)) << vt_screen_text(s);
    ASSERT_TRUE(vt_wait_quiet(s, 100, 3000));
    EXPECT_FALSE(vt_alt_screen(s));
    EXPECT_TRUE(vt_cursor_visible(s));
    EXPECT_EQ(vt_screen_text(s).find("ALT SCREEN"), std::string::npos);

    EXPECT_NE(s.raw_output.find("\x1b[?1049h\x1b[HALT SCREEN"), std::string::npos);
    EXPECT_NE(s.raw_output.find("\x1b[?1049l\x1b[?25h\x1b[0m"), std::string::npos);
    EXPECT_EQ(s.bytes_received, s.raw_output.size());

    ASSERT_TRUE(vt_send(s, vt_key_enter));
    int status = -1;
    ASSERT_TRUE(vt_wait_exit(s, 5000, status));
    EXPECT_EQ(status, 0);
}

TEST(VtHarness, ExitStatusAndSignals)
{
    struct Case {
        const char* script;
        int status;
        bool signalled;
        const char* shown; // what the screen must show afterwards
    };
    const Case cases[] = {
        {"exit 0", 0, false, ""},
        {"exit 3", 3, false, ""},
        {"exit 130", 130, false, ""},
        {"kill -INT $$", 130, true, ""},
        {"kill -TERM $$", 143, true, ""},
        // Output written just before the end is not lost.
        {"printf 'last words'; exit 7", 7, false, "last words"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        VtSession s;
        ASSERT_TRUE(start_sh(s, c.script)) << s.error;
        int status = -1;
        ASSERT_TRUE(vt_wait_exit(s, 5000, status));
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(s.killed_by_signal, c.signalled);
        EXPECT_EQ(vt_row_text(s, 0).substr(0, std::string(c.shown).size()), c.shown);
    }
}

TEST(VtHarness, StartFailsForMissingProgramOrDirectory)
{
    {
        VtSession s;
        EXPECT_FALSE(vt_start(s, "/nonexistent/program", {}, 80, 25, ""));
        EXPECT_NE(s.error.find("/nonexistent/program"), std::string::npos) << s.error;
    }
    {
        VtSession s;
        EXPECT_FALSE(start_sh(s, "exit 0", "/nonexistent/dir"));
        EXPECT_NE(s.error.find("/nonexistent/dir"), std::string::npos) << s.error;
    }
}

TEST(VtHarness, EnvironmentAndWorkingDirectory)
{
    const std::string dir = vt_make_temp_dir();
    ASSERT_FALSE(dir.empty());
    ::setenv("LINES", "99", 1);
    ::setenv("TROVEX_VT_PROBE", "inherited", 1);
    struct Case {
        std::vector<std::string> extra_env;
        std::string expected;
    };
    const Case cases[] = {
        {{}, "[xterm-256color|C.UTF-8|C.UTF-8|unset|inherited|" + dir + "]"},
        {{"TERM=xterm", "LC_ALL=C", "TROVEX_VT_PROBE"}, "[xterm|C.UTF-8|C|unset|unset|" + dir + "]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        VtSession s;
        ASSERT_TRUE(start_sh(s,
                             "printf '[%s|%s|%s|%s|%s|%s]' \"$TERM\" \"$LANG\" \"$LC_ALL\" "
                             "\"${LINES-unset}\" \"${TROVEX_VT_PROBE-unset}\" \"$(pwd)\"",
                             dir, c.extra_env))
            << s.error;
        int status = -1;
        ASSERT_TRUE(vt_wait_exit(s, 5000, status));
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(vt_wait_for_text(s, c.expected, 0)) << vt_screen_text(s);
    }
    ::unsetenv("LINES");
    ::unsetenv("TROVEX_VT_PROBE");
    vt_remove_temp_dir(dir);
    EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST(VtHarness, AnswersQueriesAndFollowsResize)
{
    pid_t pid = -1;
    {
        VtSession s;
        // Prints the window size the pty was made with, asks for the cursor
        // position (the terminal must answer), then prints the size again on
        // every SIGWINCH.
        ASSERT_TRUE(start_sh(s, "stty size; stty -icanon -echo min 1 time 0; printf '\\033[3;5H\\033[6n'; "
                                "r=$(dd bs=1 count=6 2>/dev/null); "
                                "printf '\\033[10;1Hreply %s\\n' \"$r\" | tr '\\033' E; "
                                "trap 'stty size' WINCH; echo ready; while :; do sleep 0.05; done"))
            << s.error;
        EXPECT_TRUE(vt_wait_for_text(s, "25 80", 5000)) << vt_screen_text(s);
        EXPECT_TRUE(vt_wait_for_text(s, "reply E[3;5R", 5000)) << vt_screen_text(s);
        ASSERT_TRUE(vt_wait_for_text(s, "ready", 5000)) << vt_screen_text(s);

        vt_resize(s, 100, 30);
        EXPECT_TRUE(vt_wait_for_text(s, "30 100", 5000)) << vt_screen_text(s);
        EXPECT_EQ(vt_row_text(s, 29).size(), 100u);
        EXPECT_EQ(vt_row_text(s, 30), "");
        pid = s.pid;
    }
    // Leaving the scope killed the looping shell and reaped it.
    ASSERT_GT(pid, 1);
    EXPECT_TRUE(gone(pid));
}

TEST(VtHarness, WaitsEndAtTheirTimeouts)
{
    {
        VtSession s;
        ASSERT_TRUE(start_sh(s, "printf hello; exec sleep 30")) << s.error;
        auto t0 = std::chrono::steady_clock::now();
        EXPECT_TRUE(vt_wait_quiet(s, 150, 5000));
        EXPECT_GE(elapsed_ms(t0), 150);
        EXPECT_EQ(vt_row_text(s, 0).substr(0, 5), "hello");

        t0 = std::chrono::steady_clock::now();
        EXPECT_FALSE(vt_wait_for_text(s, "never", 200));
        int status = -1;
        EXPECT_FALSE(vt_wait_exit(s, 200, status));
        const long waited = elapsed_ms(t0);
        EXPECT_GE(waited, 400);
        EXPECT_LT(waited, 2000);
    }
    {
        VtSession s;
        ASSERT_TRUE(vt_start(s, "yes", {}, 80, 25, "")) << s.error;
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_FALSE(vt_wait_quiet(s, 200, 600));
        const long waited = elapsed_ms(t0);
        EXPECT_GE(waited, 600);
        EXPECT_LT(waited, 3000);
        EXPECT_GT(s.bytes_received, 0u);
    }
}

TEST(VtHarness, CursorKeysFollowTheKeypadMode)
{
    VtSession s;
    // Echoes the bytes of each key press in hex, first with the cursor keys
    // in application mode, then in normal mode.
    ASSERT_TRUE(start_sh(s, "stty -icanon -echo min 1 time 0; printf '\\033[?1hA>'; "
                            "dd bs=1 count=3 2>/dev/null | od -An -tx1; printf '\\033[?1lN>'; "
                            "dd bs=1 count=3 2>/dev/null | od -An -tx1; read x"))
        << s.error;
    ASSERT_TRUE(vt_wait_for_text(s, "A>", 5000)) << vt_screen_text(s);
    EXPECT_TRUE(vt_app_cursor_keys(s));
    ASSERT_TRUE(vt_press_up(s));
    EXPECT_TRUE(vt_wait_for_text(s, "1b 4f 41", 5000)) << vt_screen_text(s);
    ASSERT_TRUE(vt_wait_for_text(s, "N>", 5000)) << vt_screen_text(s);
    EXPECT_FALSE(vt_app_cursor_keys(s));
    ASSERT_TRUE(vt_press_up(s));
    EXPECT_TRUE(vt_wait_for_text(s, "1b 5b 41", 5000)) << vt_screen_text(s);
}

} // namespace
