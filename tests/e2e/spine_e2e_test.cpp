// ctest-labels: pty e2e
// Runs the built trovex in a pseudo-terminal and checks what a person at the
// terminal sees: the background of every pass, the task menu's highlight,
// help, the exit question and farewell, the ways the program can be ended,
// and how it copes with a terminal of the wrong size.

#include "shell/title_screen.h"
#include "support/child_process.h"
#include "support/vt_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace vt;

// 256-palette entries of the DOS colours under TERM=xterm-256color.
constexpr int black = 16, blue = 19, red = 124, brown = 130, light_gray = 248, dark_gray = 240,
              light_green = 83, yellow = 227, white = 231;

constexpr std::array<int, 16> palette = {16,  19, 34, 37, 124, 127, 130, 248,
                                         240, 63, 83, 87, 203, 207, 227, 231};

constexpr int wait_ms = 8000;

const std::string title_text = "                     TVX -- Filter Design System -- Ver 2.01";
const std::string shade = "\u2593"; // code page 437 character 178

constexpr std::array<const char*, 6> task_items = {
    " Filter Design  ",
    " TVX File to ARRL Radio Designer ",
    " Compute Dual of a LPF from file ",
    " Compute Dual of a HPF from file ",
    " Filter Estimation Tools ",
    " Exit ",
};
// The task menu's items start at screen column 8, rows 15 to 20 (0-based 7
// and 14..19), within the 80x25 screen.
constexpr int item_col = 7, first_item_row = 14;

template <class Pred>
bool wait_until(VtSession& s, Pred ok, int timeout_ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (ok())
            return true;
        if (s.eof || std::chrono::steady_clock::now() >= deadline)
            return ok();
        vt_pump(s, 20);
    }
}

bool colours_are(const VtSession& s, int row, int col, int fg, int bg)
{
    const VtCell c = vt_cell(s, row, col);
    return c.fg.is_indexed && c.fg.index == fg && c.bg.is_indexed && c.bg.index == bg;
}

std::string describe_cell(const VtSession& s, int row, int col)
{
    const VtCell c = vt_cell(s, row, col);
    return "(" + std::to_string(row) + "," + std::to_string(col) + ") '" + c.text + "' fg " +
           std::to_string(c.fg.index) + " bg " + std::to_string(c.bg.index);
}

// The 80x25 screen as trovex draws it, inside a terminal that may be larger.

struct Trovex {
    VtTempDir dir; // declared first, so the session ends before it goes
    VtSession s;
    int ox = 0, oy = 0; // where the 80x25 screen starts

    // Started as a user starts it, past the title screen.
    bool start(int cols = 80, int rows = 25, const std::vector<std::string>& env = {})
    {
        ox = cols > 80 ? (cols - 80) / 2 : 0;
        oy = rows > 25 ? (rows - 25) / 2 : 0;
        return !dir.path.empty() && start_trovex(s, cols, rows, dir.path, {}, env);
    }

    // Text of screen row y (0-based) of the 80x25 screen.
    std::string row(int y) const
    {
        std::string out;
        for (int x = 0; x < 80; ++x)
            out += vt_cell_text(s, oy + y, ox + x);
        return out;
    }

    // Text of n cells from column x of screen row y.
    std::string text_at(int y, int x, int n) const
    {
        std::string out;
        for (int k = 0; k < n; ++k)
            out += vt_cell_text(s, oy + y, ox + x + k);
        return out;
    }

    bool colours(int y, int x, int fg, int bg) const { return colours_are(s, oy + y, ox + x, fg, bg); }

    // Index of the one task-menu item drawn blue on light gray while all the
    // others are white on blue; -1 for anything else.
    int highlighted() const
    {
        int found = -1;
        for (int i = 0; i < static_cast<int>(task_items.size()); ++i) {
            const std::string text = task_items[static_cast<std::size_t>(i)];
            const int y = first_item_row + i;
            if (text_at(y, item_col, static_cast<int>(text.size())) != text)
                return -1;
            bool lit = true, plain = true;
            for (int k = 0; k < static_cast<int>(text.size()); ++k) {
                lit = lit && colours(y, item_col + k, blue, light_gray);
                plain = plain && colours(y, item_col + k, white, blue);
            }
            if (lit && found == -1)
                found = i;
            else if (!plain)
                return -1;
        }
        return found;
    }

    bool wait_highlight(int item)
    {
        return wait_until(
            s, [&] { return highlighted() == item; }, wait_ms);
    }

    // The task menu of a fresh pass: its last item drawn, the first one lit.
    bool wait_task_menu()
    {
        return vt_wait_for_text(s, "Filter Estimation Tools", wait_ms) && wait_highlight(0);
    }

    std::string screen() const { return vt_screen_text(s); }
};

// Every cell: its character and colours.
std::vector<std::string> snapshot(const VtSession& s)
{
    std::vector<std::string> cells;
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.cols; ++c)
            cells.push_back(describe_cell(s, r, c));
    return cells;
}

// The line discipline of the terminal trovex ran in: asked through the pty
// master, which reports the settings of its slave side.
bool line_mode_restored(const VtSession& s)
{
    termios t{};
    if (::tcgetattr(s.fd, &t) != 0)
        return false;
    return (t.c_lflag & ICANON) != 0 && (t.c_lflag & ECHO) != 0 && (t.c_lflag & ISIG) != 0;
}

// Given back to the shell: normal screen, cursor shown, line mode.
void expect_terminal_restored(const VtSession& s)
{
    EXPECT_FALSE(vt_alt_screen(s));
    EXPECT_TRUE(vt_cursor_visible(s));
    EXPECT_TRUE(line_mode_restored(s));
    EXPECT_EQ(vt_screen_text(s).find("TVX -- Filter Design System"), std::string::npos) << vt_screen_text(s);
}

void expect_background(const Trovex& t)
{
    // Title row: the text, then blanks, all red on light gray.
    EXPECT_EQ(t.row(0), title_text + std::string(80 - title_text.size(), ' '));
    for (int x = 0; x < 80; ++x)
        ASSERT_TRUE(t.colours(0, x, red, light_gray)) << describe_cell(t.s, t.oy, t.ox + x);
    // Help row: "F1 for Help" in columns 59 to 69, the whole row red on light gray.
    EXPECT_EQ(t.row(24).substr(58, 11), "F1 for Help");
    EXPECT_EQ(t.row(24).substr(69), std::string(11, ' '));
    for (int x = 0; x < 80; ++x)
        ASSERT_TRUE(t.colours(24, x, red, light_gray)) << describe_cell(t.s, t.oy + 24, t.ox + x);
}

TEST(SpineE2e, FirstScreenShowsTitleRowShadedBackgroundAndTaskMenu)
{
    Trovex t;
    ASSERT_TRUE(t.start()) << t.s.error;
    ASSERT_TRUE(t.wait_task_menu()) << t.screen();
    ASSERT_TRUE(vt_wait_quiet(t.s, 100, wait_ms));

    EXPECT_TRUE(vt_alt_screen(t.s));
    EXPECT_FALSE(vt_cursor_visible(t.s)); // hidden while the menu waits
    expect_background(t);

    // Rows 2 to 24 are the shade pattern, light gray on blue, wherever the
    // task menu's window (columns 5 to 74, rows 6 to 23) does not cover it.
    for (int y = 1; y <= 23; ++y) {
        for (int x = 0; x < 80; ++x) {
            if (y >= 5 && y <= 22 && x >= 4 && x <= 73)
                continue;
            ASSERT_EQ(vt_cell_text(t.s, y, x), shade) << describe_cell(t.s, y, x);
            ASSERT_TRUE(t.colours(y, x, light_gray, blue)) << describe_cell(t.s, y, x);
        }
    }

    // The task menu's window: double frame dark gray on red, title red on
    // light gray, interior blue with its yellow and light green texts.
    const std::string title = " TroVex -- The Filter Design System ";
    EXPECT_EQ(t.text_at(5, 0, 4), shade + shade + shade + shade);
    EXPECT_EQ(vt_cell_text(t.s, 5, 4), "\u2554");
    EXPECT_EQ(vt_cell_text(t.s, 22, 73), "\u255d");
    EXPECT_TRUE(t.colours(5, 4, dark_gray, red)) << describe_cell(t.s, 5, 4);
    int r = -1, c = -1;
    ASSERT_TRUE(vt_find_text(t.s, title, r, c));
    EXPECT_EQ(r, 5);
    EXPECT_EQ(c, 4 + (70 - static_cast<int>(title.size())) / 2);
    EXPECT_TRUE(t.colours(5, c + 1, red, light_gray)) << describe_cell(t.s, 5, c + 1);
    ASSERT_TRUE(vt_find_text(t.s, "Welcome to Trovex", r, c));
    EXPECT_EQ(r, 7);
    EXPECT_TRUE(t.colours(r, c, yellow, blue)) << describe_cell(t.s, r, c);
    ASSERT_TRUE(vt_find_text(t.s, "Move the highlight bar with the arrow keys", r, c));
    EXPECT_EQ(r, 11);
    EXPECT_EQ(c, 7);
    EXPECT_TRUE(t.colours(r, c, light_green, blue)) << describe_cell(t.s, r, c);
    EXPECT_TRUE(t.colours(13, 20, black, blue)) << describe_cell(t.s, 13, 20);
}

TEST(SpineE2e, ArrowKeysMoveTheHighlightWithWrapAround)
{
    Trovex t;
    ASSERT_TRUE(t.start()) << t.s.error;
    ASSERT_TRUE(t.wait_task_menu()) << t.screen();

    struct Step {
        std::string keys; // "" presses Down or Up as the terminal's keypad mode sends it
        bool down;
        int expect;
    };
    const Step steps[] = {
        {"", true, 1},
        {"", true, 2},
        {"", false, 1},
        {"", false, 0},
        {"", false, 5}, // before the first item: the last
        {"", true, 0},  // past the last: the first
        // Both forms of the cursor keys move it, whatever mode the keypad is in.
        {vt_key_down, true, 1},
        {vt_key_down_app, true, 2},
        {vt_key_up_app, false, 1},
        // Left, Right, letters, digits and Esc do nothing here: the Down after
        // them lands one item further, not more.
        {std::string(vt_key_right) + vt_key_left + "x7" + vt_key_escape + "1" + vt_key_down, true, 2},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.keys.empty() ? (st.down ? "Down" : "Up") : st.keys);
        if (st.keys.empty())
            ASSERT_TRUE(st.down ? vt_press_down(t.s) : vt_press_up(t.s));
        else
            ASSERT_TRUE(vt_send(t.s, st.keys));
        ASSERT_TRUE(t.wait_highlight(st.expect)) << "highlighted " << t.highlighted() << "\n" << t.screen();
    }
    expect_background(t);
}

TEST(SpineE2e, F1OpensTheTaskMenuHelpAndAnyKeyPutsTheScreenBack)
{
    Trovex t;
    ASSERT_TRUE(t.start()) << t.s.error;
    ASSERT_TRUE(t.wait_task_menu()) << t.screen();
    ASSERT_TRUE(vt_wait_quiet(t.s, 100, wait_ms));

    struct Close {
        const char* name;
        std::string key;
    };
    // The closing key is used up by the help window: Down does not move the
    // highlight and F1 does not open help again.
    const Close closes[] = {{"letter", "q"}, {"Down", vt_key_down}, {"F1", vt_key_f1}, {"Enter", "\r"}};
    int expect_item = 0;
    for (const Close& cl : closes) {
        SCOPED_TRACE(cl.name);
        const std::vector<std::string> before = snapshot(t.s);

        ASSERT_TRUE(vt_send(t.s, vt_key_f1));
        ASSERT_TRUE(vt_wait_for_text(t.s, "Welcome to TroVex -- The Filter Designer's System", wait_ms))
            << t.screen();
        ASSERT_TRUE(vt_wait_for_text(t.s, "(2) transform an existing design file", wait_ms)) << t.screen();
        ASSERT_TRUE(vt_wait_quiet(t.s, 100, wait_ms));
        int r = -1, c = -1;
        ASSERT_TRUE(vt_find_text(t.s, " Help Screen -- Press Any Key to Close ", r, c));
        EXPECT_EQ(r, 1);
        EXPECT_TRUE(colours_are(t.s, r, c + 1, red, light_gray)) << describe_cell(t.s, r, c + 1);
        EXPECT_EQ(vt_cell_text(t.s, 1, 2), "\u2554");
        EXPECT_TRUE(colours_are(t.s, 1, 2, dark_gray, red)) << describe_cell(t.s, 1, 2);
        EXPECT_TRUE(colours_are(t.s, 5, 40, black, light_gray)) << describe_cell(t.s, 5, 40);
        EXPECT_EQ(t.row(0), title_text + std::string(80 - title_text.size(), ' '));

        ASSERT_TRUE(vt_send(t.s, cl.key));
        ASSERT_TRUE(wait_until(
            t.s, [&] { return snapshot(t.s) == before; }, wait_ms))
            << t.screen();
        ASSERT_TRUE(vt_wait_quiet(t.s, 150, wait_ms));
        EXPECT_EQ(snapshot(t.s), before) << t.screen();

        // The menu goes on from the same item.
        ASSERT_TRUE(vt_press_down(t.s));
        expect_item = (expect_item + 1) % 6;
        ASSERT_TRUE(t.wait_highlight(expect_item)) << t.screen();
        ASSERT_TRUE(vt_wait_quiet(t.s, 100, wait_ms));
    }
}

// Chooses Exit (Up from the first item wraps to it) and waits for the
// exit question.
void choose_exit(Trovex& t)
{
    ASSERT_TRUE(vt_press_up(t.s));
    ASSERT_TRUE(t.wait_highlight(5)) << t.screen();
    ASSERT_TRUE(vt_press_enter(t.s));
    ASSERT_TRUE(vt_wait_for_text(t.s, "     Do you want to continue? (Y/any key)", wait_ms)) << t.screen();
    ASSERT_TRUE(vt_wait_quiet(t.s, 100, wait_ms));
}

TEST(SpineE2e, ExitQuestionYesStartsANewPass)
{
    for (const char* yes : {"y", "Y"}) {
        SCOPED_TRACE(yes);
        Trovex t;
        ASSERT_TRUE(t.start()) << t.s.error;
        ASSERT_TRUE(t.wait_task_menu()) << t.screen();
        choose_exit(t);

        // The box: column 20, row 18, 55 x 4; title brown on light gray,
        // frame dark gray on brown, interior white on red.  The task menu
        // has closed.
        EXPECT_EQ(vt_cell_text(t.s, 17, 19), "\u2554");
        EXPECT_EQ(vt_cell_text(t.s, 20, 73), "\u255d");
        EXPECT_TRUE(colours_are(t.s, 17, 19, dark_gray, brown)) << describe_cell(t.s, 17, 19);
        int r = -1, c = -1;
        ASSERT_TRUE(vt_find_text(t.s, "Exit Option", r, c));
        EXPECT_EQ(r, 17);
        EXPECT_TRUE(colours_are(t.s, r, c, brown, light_gray)) << describe_cell(t.s, r, c);
        ASSERT_TRUE(vt_find_text(t.s, "Do you want to continue?", r, c));
        EXPECT_EQ(r, 18);
        EXPECT_EQ(c, 25);
        EXPECT_TRUE(colours_are(t.s, r, c, white, red)) << describe_cell(t.s, r, c);
        EXPECT_TRUE(colours_are(t.s, 19, 40, white, red)) << describe_cell(t.s, 19, 40);
        EXPECT_EQ(t.screen().find("Filter Estimation Tools"), std::string::npos) << t.screen();
        EXPECT_FALSE(vt_cursor_visible(t.s));

        ASSERT_TRUE(vt_send(t.s, yes));
        ASSERT_TRUE(t.wait_task_menu()) << t.screen();
        ASSERT_TRUE(vt_wait_quiet(t.s, 100, wait_ms));
        EXPECT_EQ(t.screen().find("Do you want to continue?"), std::string::npos) << t.screen();
        expect_background(t);
        EXPECT_TRUE(vt_alt_screen(t.s));

        // The new pass works like the first one, down to its own exit question.
        choose_exit(t);
        ASSERT_TRUE(vt_send(t.s, "n"));
        int status = -1;
        ASSERT_TRUE(vt_wait_exit(t.s, wait_ms, status)) << t.screen();
        EXPECT_EQ(status, 0);
    }
}

TEST(SpineE2e, ExitQuestionOtherKeyEndsWithTheFarewellLine)
{
    struct Case {
        const char* name;
        std::string key;
    };
    const Case cases[] = {
        {"n", "n"}, {"Enter", "\r"}, {"Esc", vt_key_escape}, {"space", " "}, {"Down", vt_key_down}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Trovex t;
        ASSERT_TRUE(t.start()) << t.s.error;
        ASSERT_TRUE(t.wait_task_menu()) << t.screen();
        choose_exit(t);
        ASSERT_TRUE(vt_send(t.s, k.key));
        int status = -1;
        ASSERT_TRUE(vt_wait_exit(t.s, wait_ms, status)) << t.screen();
        EXPECT_EQ(status, 0);
        int r = -1, c = -1;
        ASSERT_TRUE(vt_find_text(t.s, "Thanks for using TroVex", r, c)) << t.screen();
        EXPECT_EQ(c, 0);
        EXPECT_EQ(vt_row_text(t.s, r).substr(23), std::string(57, ' '));
        expect_terminal_restored(t.s);
    }
}

TEST(SpineE2e, KeyTypedBeforeTheExitQuestionDoesNotAnswerIt)
{
    Trovex t;
    ASSERT_TRUE(t.start()) << t.s.error;
    ASSERT_TRUE(t.wait_task_menu()) << t.screen();
    ASSERT_TRUE(vt_press_up(t.s));
    ASSERT_TRUE(t.wait_highlight(5)) << t.screen();
    // Enter and "y" in one write: the "y" is waiting when the box opens.
    ASSERT_TRUE(vt_send(t.s, "\ry"));
    ASSERT_TRUE(vt_wait_for_text(t.s, "Do you want to continue? (Y/any key)", wait_ms)) << t.screen();
    ASSERT_TRUE(vt_wait_quiet(t.s, 200, wait_ms));
    EXPECT_NE(t.screen().find("Do you want to continue?"), std::string::npos) << t.screen();
    ASSERT_TRUE(vt_send(t.s, "n"));
    int status = -1;
    ASSERT_TRUE(vt_wait_exit(t.s, wait_ms, status)) << t.screen();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(vt_wait_for_text(t.s, "Thanks for using TroVex", 0)) << t.screen();
}

TEST(SpineE2e, InterruptAndTerminationEndAtOnceAndGiveTheTerminalBack)
{
    struct Case {
        const char* name;
        const char* key; // sent as typed, or nullptr
        int sig;         // sent with kill, or 0
        int status;
    };
    const Case cases[] = {
        {"Ctrl-C typed", "\x03", 0, 130},
        {"SIGINT", nullptr, SIGINT, 130},
        {"SIGTERM", nullptr, SIGTERM, 143},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // In the task menu, inside the help window, and at the enlarge message.
        for (const char* where : {"menu", "help", "too small"}) {
            SCOPED_TRACE(where);
            const std::string place = where;
            Trovex t;
            ASSERT_TRUE(t.start(80, place == "too small" ? 24 : 25)) << t.s.error;
            if (place == "too small")
                ASSERT_TRUE(vt_wait_for_text(t.s, "Please enlarge the terminal", wait_ms)) << t.screen();
            else
                ASSERT_TRUE(t.wait_task_menu()) << t.screen();
            if (place == "help") {
                ASSERT_TRUE(vt_send(t.s, vt_key_f1));
                ASSERT_TRUE(vt_wait_for_text(t.s, "Press Any Key to Close", wait_ms)) << t.screen();
            }
            ASSERT_TRUE(vt_alt_screen(t.s));
            ASSERT_FALSE(line_mode_restored(t.s));
            if (k.key != nullptr)
                ASSERT_TRUE(vt_send(t.s, k.key));
            else
                ASSERT_EQ(::kill(t.s.pid, k.sig), 0);
            int status = -1;
            ASSERT_TRUE(vt_wait_exit(t.s, wait_ms, status)) << t.screen();
            EXPECT_EQ(status, k.status);
            expect_terminal_restored(t.s);
            EXPECT_EQ(t.screen().find("Thanks for using TroVex"), std::string::npos) << t.screen();
            EXPECT_EQ(t.screen().find("Please enlarge"), std::string::npos) << t.screen();
        }
    }
}

// Every signal whose default action ends the process gives the terminal
// back first and then ends it by that same signal, at the title and in the
// task menu.  SIGPIPE and SIGXFSZ stay ignored: a write then fails instead.
TEST(SpineE2e, EverySignalThatEndsTheProgramGivesTheTerminalBackFirst)
{
    // The signals whose default is a core dump must not leave one here.
    const rlimit no_core{0, 0};
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &no_core), 0);
    struct Case {
        const char* name;
        int sig;
        bool at_title;
    };
    const Case cases[] = {
        {"SIGUSR1", SIGUSR1, true},     {"SIGUSR2", SIGUSR2, true},          {"SIGALRM", SIGALRM, true},
        {"SIGVTALRM", SIGVTALRM, true}, {"SIGPROF", SIGPROF, true},          {"SIGRTMIN", SIGRTMIN, true},
        {"SIGRTMAX", SIGRTMAX, true},   {"SIGRTMIN+5", SIGRTMIN + 5, false}, {"SIGHUP", SIGHUP, true},
        {"SIGQUIT", SIGQUIT, false},    {"SIGTERM", SIGTERM, false},         {"SIGINT", SIGINT, false},
        {"SIGIO", SIGIO, false},        {"SIGPWR", SIGPWR, false},           {"SIGSTKFLT", SIGSTKFLT, false},
        {"SIGXCPU", SIGXCPU, false},    {"SIGSYS", SIGSYS, false},           {"SIGTRAP", SIGTRAP, false},
    };
    for (const Case& c : cases) {
        for (const bool title : {false, true}) {
            if (title && !c.at_title)
                continue;
            SCOPED_TRACE(std::string(c.name) + (title ? " at the title" : " in the task menu"));
            Trovex t;
            if (title) {
                ASSERT_TRUE(!t.dir.path.empty() && launch_trovex(t.s, 80, 25, t.dir.path)) << t.s.error;
                ASSERT_TRUE(vt_wait_for_text(t.s, tvx::title_prompt, wait_ms)) << t.screen();
            } else {
                ASSERT_TRUE(t.start()) << t.s.error;
                ASSERT_TRUE(t.wait_task_menu()) << t.screen();
            }
            ASSERT_TRUE(vt_alt_screen(t.s));
            ASSERT_FALSE(line_mode_restored(t.s));
            ASSERT_EQ(::kill(t.s.pid, c.sig), 0);
            int status = -1;
            ASSERT_TRUE(vt_wait_exit(t.s, wait_ms, status)) << t.screen();
            EXPECT_TRUE(t.s.killed_by_signal) << "exit status " << status;
            EXPECT_EQ(t.s.term_signal, c.sig);
            expect_terminal_restored(t.s);
        }
    }
    // Neither of the two ignored signals ends it.
    Trovex t;
    ASSERT_TRUE(t.start()) << t.s.error;
    ASSERT_TRUE(t.wait_task_menu()) << t.screen();
    for (int sig : {SIGPIPE, SIGXFSZ})
        ASSERT_EQ(::kill(t.s.pid, sig), 0);
    ASSERT_TRUE(vt_press_down(t.s));
    ASSERT_TRUE(t.wait_highlight(1)) << t.screen();
    ASSERT_TRUE(vt_alt_screen(t.s));
}

TEST(SpineE2e, WithoutATerminalItSaysSoOnStandardErrorAndExits2)
{
    const VtTempDir dir;
    ASSERT_FALSE(dir.path.empty());
    // No controlling terminal either.
    const ProgramRun run = run_without_terminal(TROVEX_BIN, {}, dir.path);
    EXPECT_EQ(run.status, 2);
    const std::string& stdout_text = run.out;
    const std::string& stderr_text = run.err;
    EXPECT_EQ(stdout_text, "");
    ASSERT_FALSE(stderr_text.empty());
    EXPECT_EQ(stderr_text.find('\n'), stderr_text.size() - 1) << stderr_text; // exactly one line
    EXPECT_NE(stderr_text.find("terminal"), std::string::npos) << stderr_text;
    EXPECT_EQ(stderr_text.find('\x1b'), std::string::npos) << stderr_text;
}

TEST(SpineE2e, TooSmallTerminalAsksToBeEnlargedThenShowsTheFullScreen)
{
    const std::string message = "Please enlarge the terminal to 80x25 to use TroVex.";
    Trovex t;
    ASSERT_TRUE(t.start(80, 24)) << t.s.error;
    ASSERT_TRUE(vt_wait_for_text(t.s, message, wait_ms)) << t.screen();
    ASSERT_TRUE(vt_wait_quiet(t.s, 100, wait_ms));
    EXPECT_EQ(vt_row_text(t.s, 0), message + std::string(80 - message.size(), ' '));
    for (int y = 1; y < 24; ++y)
        EXPECT_EQ(vt_row_text(t.s, y), std::string(80, ' ')) << y;

    vt_resize(t.s, 80, 25);
    ASSERT_TRUE(t.wait_task_menu()) << t.screen();
    ASSERT_TRUE(vt_wait_quiet(t.s, 100, wait_ms));
    EXPECT_EQ(t.screen().find(message), std::string::npos) << t.screen();
    expect_background(t);
    EXPECT_EQ(vt_cell_text(t.s, 1, 0), shade);
    EXPECT_TRUE(t.colours(1, 0, light_gray, blue));
    EXPECT_TRUE(t.colours(23, 79, light_gray, blue));
    EXPECT_EQ(vt_cell_text(t.s, 5, 4), "\u2554");

    // Smaller again, then back: the message, then the same screen.
    const std::vector<std::string> full = snapshot(t.s);
    vt_resize(t.s, 79, 25);
    ASSERT_TRUE(vt_wait_for_text(t.s, message.substr(0, 40), wait_ms)) << t.screen();
    vt_resize(t.s, 80, 25);
    ASSERT_TRUE(wait_until(
        t.s, [&] { return snapshot(t.s) == full; }, wait_ms))
        << t.screen();

    // And the menu still answers.
    ASSERT_TRUE(vt_press_down(t.s));
    ASSERT_TRUE(t.wait_highlight(1)) << t.screen();
}

// A terminal of half the width shows the message whole, broken at a blank,
// and the screen once it is wide enough.
TEST(SpineE2e, NarrowTerminalShowsTheEnlargeMessageWhole)
{
    Trovex t;
    ASSERT_TRUE(t.start(40, 25)) << t.s.error;
    ASSERT_TRUE(vt_wait_for_text(t.s, "use TroVex.", wait_ms)) << t.screen();
    ASSERT_TRUE(vt_wait_quiet(t.s, 100, wait_ms));
    EXPECT_EQ(vt_row_text(t.s, 0), "Please enlarge the terminal to 80x25 to ");
    EXPECT_EQ(vt_row_text(t.s, 1), "use TroVex.                             ");
    for (int y = 2; y < 25; ++y)
        EXPECT_EQ(vt_row_text(t.s, y), std::string(40, ' ')) << y;

    vt_resize(t.s, 20, 25);
    ASSERT_TRUE(vt_wait_for_text(t.s, "terminal to 80x25 to", wait_ms)) << t.screen();
    ASSERT_TRUE(vt_wait_quiet(t.s, 100, wait_ms));
    EXPECT_EQ(vt_row_text(t.s, 0), "Please enlarge the  ");
    EXPECT_EQ(vt_row_text(t.s, 1), "terminal to 80x25 to");
    EXPECT_EQ(vt_row_text(t.s, 2), "use TroVex.         ");

    vt_resize(t.s, 80, 25);
    ASSERT_TRUE(t.wait_task_menu()) << t.screen();
    EXPECT_EQ(t.screen().find("Please enlarge"), std::string::npos) << t.screen();
}

TEST(SpineE2e, LargerTerminalShowsTheScreenCentred)
{
    struct Size {
        int cols, rows;
    };
    Trovex t;
    ASSERT_TRUE(t.start(100, 30)) << t.s.error;
    ASSERT_EQ(t.ox, 10);
    ASSERT_EQ(t.oy, 2);
    for (const Size sz : {Size{100, 30}, Size{120, 41}}) {
        SCOPED_TRACE(std::to_string(sz.cols) + "x" + std::to_string(sz.rows));
        if (sz.cols != t.s.cols || sz.rows != t.s.rows) {
            vt_resize(t.s, sz.cols, sz.rows);
            t.ox = (sz.cols - 80) / 2;
            t.oy = (sz.rows - 25) / 2;
        }
        ASSERT_TRUE(wait_until(
            t.s, [&] { return t.row(0).substr(0, title_text.size()) == title_text; }, wait_ms))
            << t.screen();
        ASSERT_TRUE(t.wait_highlight(0)) << t.screen();
        ASSERT_TRUE(vt_wait_quiet(t.s, 100, wait_ms));
        int r = -1, c = -1;
        ASSERT_TRUE(vt_find_text(t.s, "TVX -- Filter Design System", r, c));
        EXPECT_EQ(r, t.oy);
        EXPECT_EQ(c, t.ox + 21);
        expect_background(t);
        EXPECT_EQ(vt_cell_text(t.s, t.oy + 1, t.ox), shade);
        EXPECT_EQ(vt_cell_text(t.s, t.oy + 23, t.ox + 79), shade);
        // Outside the 80x25 screen: blank, in none of the screen's colours.
        for (int y = 0; y < sz.rows; ++y) {
            for (int x = 0; x < sz.cols; ++x) {
                if (y >= t.oy && y < t.oy + 25 && x >= t.ox && x < t.ox + 80)
                    continue;
                const VtCell cell = vt_cell(t.s, y, x);
                ASSERT_EQ(cell.text, " ") << describe_cell(t.s, y, x);
                ASSERT_FALSE(cell.bg.is_indexed &&
                             std::find(palette.begin(), palette.end(), cell.bg.index) != palette.end())
                    << describe_cell(t.s, y, x);
            }
        }
    }
    // The cursor keys still move the highlight at the new place.
    ASSERT_TRUE(vt_press_up(t.s));
    ASSERT_TRUE(t.wait_highlight(5)) << t.screen();
}

// A terminal that cannot address the cursor is refused with one line.
TEST(SpineE2e, TerminalWithoutCursorAddressingIsRefused)
{
    for (const char* term : {"TERM=dumb", "TERM=no-such-terminal"}) {
        SCOPED_TRACE(term);
        Trovex t;
        ASSERT_TRUE(launch_trovex(t.s, 80, 25, t.dir.path, {}, {term})) << t.s.error;
        int status = -1;
        ASSERT_TRUE(vt_wait_exit(t.s, wait_ms, status));
        EXPECT_EQ(status, 2);
        EXPECT_NE(t.screen().find("trovex: cannot use this terminal"), std::string::npos) << t.screen();
        EXPECT_EQ(t.screen().find("TVX"), std::string::npos) << t.screen();
    }
}

// xterm and the Linux console offer 8 colours in 64 pairs: the screen still
// comes in colour, the bright DOS colours as bold.
TEST(SpineE2e, EightColourTerminalShowsTheAnsiColours)
{
    Trovex t;
    ASSERT_TRUE(t.start(80, 25, {"TERM=xterm"})) << t.s.error;
    ASSERT_TRUE(vt_wait_for_text(t.s, "Filter Estimation Tools", wait_ms)) << t.screen();
    ASSERT_TRUE(vt_wait_quiet(t.s, 100, wait_ms));
    constexpr int ansi_black = 0, ansi_red = 1, ansi_blue = 4, ansi_white = 7;
    EXPECT_TRUE(t.colours(0, 30, ansi_red, ansi_white)) << describe_cell(t.s, 0, 30);
    EXPECT_TRUE(t.colours(1, 0, ansi_white, ansi_blue)) << describe_cell(t.s, 1, 0);
    // Frame: dark gray on red, that is bold black.
    EXPECT_TRUE(t.colours(5, 4, ansi_black, ansi_red)) << describe_cell(t.s, 5, 4);
    EXPECT_TRUE(vt_cell_attrs(t.s, 5, 4).bold);
    // Highlighted item: blue on light gray; the others white (bold) on blue.
    EXPECT_TRUE(t.colours(first_item_row, item_col + 1, ansi_blue, ansi_white))
        << describe_cell(t.s, first_item_row, item_col + 1);
    EXPECT_TRUE(t.colours(first_item_row + 1, item_col + 1, ansi_white, ansi_blue))
        << describe_cell(t.s, first_item_row + 1, item_col + 1);
    EXPECT_TRUE(vt_cell_attrs(t.s, first_item_row + 1, item_col + 1).bold);
}

} // namespace
