// ctest-labels: pty e2e
// The graphics title screen as the built trovex shows it in a pseudo-
// terminal rendered by libvterm: the picture in symbols and colours, the
// keys that leave it, resizing, Ctrl-C, --no-title, and the device
// attributes request (answered with or without sixels, late, or never).

#include "shell/title_screen.h"
#include "support/vt_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <termios.h>

namespace {

using namespace vt;

constexpr int wait_ms = 8000;
// xterm-256color entries of the PC colours, and the ANSI ones of 8 colours.
constexpr int xterm_light_blue = 63, xterm_yellow = 227, xterm_white = 231, xterm_blue = 19,
              xterm_light_gray = 248;
constexpr int ansi_blue = 4, ansi_yellow = 3, ansi_white = 7;

const std::string prompt = tvx::title_prompt;
const std::string credit = tvx::title_credit;

// The colours a cell shows, reverse video taken into account: -1 for the
// terminal's default.
int shown_bg(const VtCell& c)
{
    const VtColour& k = c.attrs.reverse ? c.fg : c.bg;
    return k.is_indexed ? k.index : -1;
}
int shown_fg(const VtCell& c)
{
    const VtColour& k = c.attrs.reverse ? c.bg : c.fg;
    return k.is_indexed ? k.index : -1;
}

std::string describe(const VtSession& s, int row, int col)
{
    const VtCell c = vt_cell(s, row, col);
    return "(" + std::to_string(row) + "," + std::to_string(col) + ") '" + c.text + "' fg " +
           std::to_string(shown_fg(c)) + " bg " + std::to_string(shown_bg(c));
}

struct Title {
    VtTempDir dir; // first, so the session ends before it goes
    VtSession s;

    // Launched, with the title's prompt on the screen and the frame complete.
    ::testing::AssertionResult launch(int cols = 80, int rows = 25, const std::vector<std::string>& args = {},
                                      const std::vector<std::string>& env = {})
    {
        if (dir.path.empty() || !launch_trovex(s, cols, rows, dir.path, args, env))
            return ::testing::AssertionFailure() << s.error;
        return shown();
    }
    ::testing::AssertionResult shown()
    {
        if (!vt_wait_for_text(s, prompt, wait_ms) || !vt_wait_quiet(s, 100, wait_ms))
            return ::testing::AssertionFailure() << "no title prompt on\n" << vt_screen_text(s);
        return ::testing::AssertionSuccess();
    }
    // The task menu of the first pass, its first item lit.
    ::testing::AssertionResult task_menu()
    {
        if (!vt_wait_for_text(s, "Filter Estimation Tools", wait_ms) || !vt_wait_quiet(s, 100, wait_ms))
            return ::testing::AssertionFailure() << "no task menu on\n" << vt_screen_text(s);
        return ::testing::AssertionSuccess();
    }
    // Which task-menu item is lit (columns 8.., rows 15..20), -1 for none.
    int lit_item() const
    {
        for (int i = 0; i < 6; ++i)
            if (vt_cell_bg(s, 14 + i, 8).index == xterm_light_gray)
                return i;
        return -1;
    }
    // How many cells of the rows show the colour as foreground or background.
    int cells_in(int row0, int row1, int colour) const
    {
        int n = 0;
        for (int r = row0; r <= row1; ++r)
            for (int c = 0; c < s.cols; ++c) {
                const VtCell cell = vt_cell(s, r, c);
                n += shown_bg(cell) == colour || (shown_fg(cell) == colour && cell.text != " ");
            }
        return n;
    }
    // The text at (row, col) shown in fg on bg, every cell of it.
    ::testing::AssertionResult text_cells(const std::string& text, int fg, int bg) const
    {
        int row = -1, col = -1;
        if (!vt_find_text(s, text, row, col))
            return ::testing::AssertionFailure() << "\"" << text << "\" not on\n" << vt_screen_text(s);
        for (int k = 0; k < static_cast<int>(text.size()); ++k) {
            const VtCell c = vt_cell(s, row, col + k);
            if ((text[static_cast<std::size_t>(k)] != ' ' && shown_fg(c) != fg) || shown_bg(c) != bg)
                return ::testing::AssertionFailure() << describe(s, row, col + k);
        }
        return ::testing::AssertionSuccess();
    }
};

bool line_mode_restored(const VtSession& s)
{
    termios t{};
    return ::tcgetattr(s.fd, &t) == 0 && (t.c_lflag & ICANON) != 0 && (t.c_lflag & ECHO) != 0;
}

TEST(TitleE2e, FirstScreenIsThePictureInTheTerminalsColours)
{
    Title t;
    ASSERT_TRUE(t.launch());
    EXPECT_TRUE(vt_alt_screen(t.s));
    EXPECT_FALSE(vt_cursor_visible(t.s));
    EXPECT_EQ(t.s.attribute_requests, 1);
    EXPECT_EQ(vt_screen_text(t.s).find("TVX -- Filter Design System"), std::string::npos);

    // 4:3 in cells twice as high as wide: 67 x 25 from column 7, the
    // columns either side in the terminal's own colours.
    for (int r = 0; r < 25; ++r) {
        ASSERT_EQ(shown_bg(vt_cell(t.s, r, 5)), -1) << describe(t.s, r, 5);
        ASSERT_EQ(shown_bg(vt_cell(t.s, r, 73)), -1) << describe(t.s, r, 73);
        ASSERT_EQ(shown_bg(vt_cell(t.s, r, 6)), xterm_light_blue) << describe(t.s, r, 6);
        ASSERT_EQ(shown_bg(vt_cell(t.s, r, 72)), xterm_light_blue) << describe(t.s, r, 72);
    }
    // Light blue background; the yellow title in the top rows only; the
    // white ladder across the middle.
    EXPECT_GT(t.cells_in(0, 24, xterm_light_blue), 67 * 25 * 3 / 4);
    EXPECT_GT(t.cells_in(0, 5, xterm_yellow), 30);
    EXPECT_EQ(t.cells_in(6, 24, xterm_yellow), 0);
    EXPECT_GT(t.cells_in(10, 14, xterm_white), 60);
    // The small lines as text at their places: the credit from pixel
    // (100, 400), the prompt from (200, 450).
    EXPECT_TRUE(t.text_cells(credit, xterm_white, xterm_light_blue));
    EXPECT_TRUE(t.text_cells(prompt, xterm_white, xterm_light_blue));
    int row = -1, col = -1;
    ASSERT_TRUE(vt_find_text(t.s, prompt, row, col));
    EXPECT_EQ(row, 23);
    EXPECT_EQ(col, 6 + 200 * 67 / 640);
    ASSERT_TRUE(vt_find_text(t.s, credit, row, col));
    EXPECT_EQ(row, 21);
    EXPECT_EQ(col, 6 + 100 * 67 / 640);
}

// Whatever the key, the task menu follows, and the key is used up: the
// Enter does not choose the first task, the Down does not move the
// highlight, the letter and the F1 reach nothing.
TEST(TitleE2e, AnyKeyLeadsToTheTaskMenuAndIsUsedUp)
{
    struct Key {
        const char* name;
        std::string bytes;
    };
    const Key keys[] = {{"Enter", "\r"}, {"letter", "x"}, {"Down", vt_key_down}, {"F1", vt_key_f1}};
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        Title t;
        ASSERT_TRUE(t.launch());
        ASSERT_TRUE(vt_send(t.s, k.bytes));
        ASSERT_TRUE(t.task_menu());
        EXPECT_EQ(t.lit_item(), 0) << vt_screen_text(t.s);
        EXPECT_EQ(vt_screen_text(t.s).find(prompt), std::string::npos);
        EXPECT_EQ(vt_screen_text(t.s).find("Press Any Key to Close"), std::string::npos);
        EXPECT_EQ(t.s.bell_count, 0);
        // Nothing of the picture is left: the text screen's cells all round.
        EXPECT_EQ(vt_cell_bg(t.s, 1, 0).index, xterm_blue);
        EXPECT_EQ(vt_cell_bg(t.s, 23, 79).index, xterm_blue);
        // And the menu takes the next key as its first.
        ASSERT_TRUE(vt_press_down(t.s));
        ASSERT_TRUE(vt_wait_quiet(t.s, 100, wait_ms));
        EXPECT_EQ(t.lit_item(), 1) << vt_screen_text(t.s);
    }
}

TEST(TitleE2e, CtrlCAtTheTitleEndsWithTheTerminalRestored)
{
    Title t;
    ASSERT_TRUE(t.launch());
    ASSERT_FALSE(line_mode_restored(t.s));
    ASSERT_TRUE(vt_send(t.s, "\x03"));
    int status = -1;
    ASSERT_TRUE(vt_wait_exit(t.s, wait_ms, status));
    EXPECT_EQ(status, 130);
    EXPECT_FALSE(vt_alt_screen(t.s));
    EXPECT_TRUE(vt_cursor_visible(t.s));
    EXPECT_TRUE(line_mode_restored(t.s));
    EXPECT_EQ(vt_screen_text(t.s).find(prompt), std::string::npos) << vt_screen_text(t.s);
}

// Resizing redraws the picture for the new size, smaller terminals
// included; after the key a small terminal gets the enlarge message.
TEST(TitleE2e, ResizeRedrawsThePictureForTheNewSize)
{
    Title t;
    ASSERT_TRUE(t.launch());
    struct Size {
        int cols, rows, pic_col, pic_cols, pic_row;
    };
    // The 80x25 place centred in a larger terminal; all of a smaller one.
    for (const Size sz : {Size{100, 30, 16, 67, 2}, Size{60, 20, 3, 53, 0}}) {
        SCOPED_TRACE(std::to_string(sz.cols) + "x" + std::to_string(sz.rows));
        vt_resize(t.s, sz.cols, sz.rows);
        ASSERT_TRUE(vt_wait_quiet(t.s, 150, wait_ms));
        int row = -1, col = -1;
        ASSERT_TRUE(vt_find_text(t.s, prompt, row, col)) << vt_screen_text(t.s);
        EXPECT_EQ(col, sz.pic_col + 200 * sz.pic_cols / 640);
        EXPECT_EQ(shown_bg(vt_cell(t.s, sz.pic_row, sz.pic_col)), xterm_light_blue);
        EXPECT_EQ(shown_bg(vt_cell(t.s, sz.pic_row, sz.pic_col - 1)), -1);
        EXPECT_EQ(shown_bg(vt_cell(t.s, sz.pic_row, sz.pic_col + sz.pic_cols)), -1);
        EXPECT_EQ(vt_screen_text(t.s).find("Please enlarge"), std::string::npos);
    }
    ASSERT_TRUE(vt_press_enter(t.s));
    ASSERT_TRUE(vt_wait_for_text(t.s, "Please enlarge the terminal", wait_ms)) << vt_screen_text(t.s);
    vt_resize(t.s, 80, 25);
    ASSERT_TRUE(t.task_menu());
    EXPECT_EQ(t.lit_item(), 0);
}

TEST(TitleE2e, NoTitleStartsAtTheTaskMenu)
{
    Title t;
    ASSERT_TRUE(launch_trovex(t.s, 80, 25, t.dir.path, {"--no-title"})) << t.s.error;
    ASSERT_TRUE(t.task_menu());
    EXPECT_EQ(t.lit_item(), 0);
    EXPECT_EQ(t.s.attribute_requests, 0);
    EXPECT_EQ(t.s.raw_output.find(prompt), std::string::npos);

    // Any other option is refused before anything is drawn.
    Title bad;
    ASSERT_TRUE(launch_trovex(bad.s, 80, 25, bad.dir.path, {"--no-titel"})) << bad.s.error;
    int status = -1;
    ASSERT_TRUE(vt_wait_exit(bad.s, wait_ms, status));
    EXPECT_EQ(status, 2);
    EXPECT_NE(vt_screen_text(bad.s).find("unknown option --no-titel"), std::string::npos)
        << vt_screen_text(bad.s);
    EXPECT_NE(vt_screen_text(bad.s).find("usage: trovex [--no-title]"), std::string::npos);
    EXPECT_FALSE(vt_alt_screen(bad.s));
}

// 8-colour terminals take the nearest colours; the Linux console's font has
// half blocks but no quadrants; outside UTF-8 only ASCII goes out.
TEST(TitleE2e, EightColoursLinuxConsoleAndAscii)
{
    struct Case {
        const char* name;
        std::vector<std::string> env;
        int blue, yellow, white;
        bool quadrants, ascii_only;
    };
    const Case cases[] = {
        {"xterm", {"TERM=xterm"}, ansi_blue, ansi_yellow, ansi_white, true, false},
        {"linux", {"TERM=linux"}, ansi_blue, ansi_yellow, ansi_white, false, false},
        {"C locale", {"LANG=C", "LC_ALL=C"}, xterm_light_blue, xterm_yellow, xterm_white, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Title t;
        ASSERT_TRUE(t.launch(80, 25, {}, k.env));
        EXPECT_GT(t.cells_in(0, 24, k.blue), 67 * 25 * 3 / 4);
        EXPECT_GT(t.cells_in(0, 5, k.yellow), 30);
        EXPECT_GT(t.cells_in(10, 14, k.white), 40);
        EXPECT_TRUE(t.text_cells(prompt, k.white, k.blue));
        bool quadrants = false;
        for (char32_t q = U'\u2596'; q <= U'\u259F'; ++q)
            quadrants = quadrants || vt_screen_text(t.s).find(vt_utf8(q)) != std::string::npos;
        EXPECT_EQ(quadrants, k.quadrants);
        if (k.ascii_only) {
            const std::size_t title_end = t.s.raw_output.find(prompt);
            ASSERT_NE(title_end, std::string::npos);
            for (std::size_t i = 0; i < title_end; ++i)
                ASSERT_LT(static_cast<unsigned char>(t.s.raw_output[i]), 0x80) << "byte " << i;
        }
    }
}

// A terminal whose device attributes list sixels (4), and that tells its
// cell size, gets the picture as a sixel image; after the key a clear screen
// and the text screen.
TEST(TitleE2e, SixelTerminalGetsAnImageClearedAfterTheKey)
{
    Title t;
    t.s.device_attributes = "\x1b[?62;4;22c";
    t.s.cell_width = 10;
    t.s.cell_height = 20;
    ASSERT_TRUE(!t.dir.path.empty() && launch_trovex(t.s, 80, 25, t.dir.path)) << t.s.error;
    ASSERT_TRUE(vt_wait_quiet(t.s, 300, wait_ms));
    const std::size_t image = t.s.raw_output.find("\x1bP0;1;0q");
    ASSERT_NE(image, std::string::npos) << "no sixel image";
    EXPECT_NE(t.s.raw_output.find("\x1b\\", image), std::string::npos);
    EXPECT_EQ(t.s.raw_output.find(prompt), std::string::npos); // all in pixels
    const std::size_t before_key = t.s.raw_output.size();
    ASSERT_TRUE(vt_press_enter(t.s));
    ASSERT_TRUE(t.task_menu());
    EXPECT_NE(t.s.raw_output.find("\x1b[2J", before_key), std::string::npos);
    EXPECT_EQ(t.lit_item(), 0);
}

// A terminal that never answers costs only the short wait: the title comes
// in symbols.  Answers that come late are no keys, at the title screen or
// in the task menu.
TEST(TitleE2e, SilentTerminalGetsSymbolsAndALateAnswerIsNoKey)
{
    Title t;
    t.s.device_attributes = "";
    t.s.cursor_position = "";
    ASSERT_TRUE(t.launch());
    EXPECT_EQ(t.s.attribute_requests, 1);
    EXPECT_EQ(t.s.position_requests, 1);
    EXPECT_TRUE(t.text_cells(prompt, xterm_white, xterm_light_blue));

    const std::string late = "\x1b[?62;4;22c\x1b[2;1R";
    ASSERT_TRUE(vt_send(t.s, late));
    ASSERT_TRUE(vt_wait_quiet(t.s, 200, wait_ms));
    EXPECT_NE(vt_screen_text(t.s).find(prompt), std::string::npos) << vt_screen_text(t.s);
    EXPECT_EQ(t.s.raw_output.find("\x1bP"), std::string::npos);

    ASSERT_TRUE(vt_press_enter(t.s));
    ASSERT_TRUE(t.task_menu());
    ASSERT_TRUE(vt_send(t.s, late));
    ASSERT_TRUE(vt_wait_quiet(t.s, 200, wait_ms));
    EXPECT_EQ(t.lit_item(), 0);
    EXPECT_EQ(t.s.bell_count, 0);
    ASSERT_TRUE(vt_press_down(t.s));
    ASSERT_TRUE(vt_wait_quiet(t.s, 100, wait_ms));
    EXPECT_EQ(t.lit_item(), 1);
}

// Takes in the program's output for ms, however much comes.
void pump_for(VtSession& s, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                .count();
        if (left <= 0)
            return;
        vt_pump(s, static_cast<int>(left));
    }
}

// The title asks for the device attributes and the cursor position
// together; a terminal without the attributes answer answers the position,
// and gets symbols.
TEST(TitleE2e, AskedForAttributesAndPositionAnsweredWithThePositionOnly)
{
    Title t;
    t.s.device_attributes = "";
    ASSERT_TRUE(t.launch());
    EXPECT_EQ(t.s.attribute_requests, 1);
    EXPECT_EQ(t.s.position_requests, 1);
    const std::size_t asked = t.s.raw_output.find("\x1b[c\x1b[6n");
    ASSERT_NE(asked, std::string::npos);
    EXPECT_LT(asked, t.s.raw_output.find(prompt));
    EXPECT_TRUE(t.text_cells(prompt, xterm_white, xterm_light_blue));
    ASSERT_TRUE(vt_press_enter(t.s));
    ASSERT_TRUE(t.task_menu());
    EXPECT_EQ(t.lit_item(), 0);
}

// Terminal answers are never keys: a device attributes answer that comes
// slowly while it is awaited (its Esc, then the rest 200 ms later; or byte by
// byte), and control strings (colours, settings) at any time, terminated or
// not.  The title stays until a key is typed, and that key is used up: the
// task menu gets nothing of the answers.
TEST(TitleE2e, TerminalAnswersNeverLeaveTheTitle)
{
    struct Piece {
        std::string bytes;
        int pause_ms; // before it goes
    };
    struct Case {
        const char* name;
        bool while_awaited; // sent in answer to the requests, else at the title
        std::vector<Piece> pieces;
    };
    std::vector<Piece> byte_by_byte;
    for (char b : std::string("\x1b[?1;2c"))
        byte_by_byte.push_back({std::string(1, b), 120});
    byte_by_byte.push_back({"\x1b[2;1R", 120});
    const Case cases[] = {
        {"esc, the rest 200 ms later", true, {{"\x1b", 0}, {"[?1;2c\x1b[2;1R", 200}}},
        {"byte by byte, 120 ms apart", true, byte_by_byte},
        {"osc colour answer", false, {{"\x1b]11;rgb:0000/0000/0000\x1b\\", 0}}},
        {"dcs setting answer", false, {{"\x1bP1$r0m\x1b\\", 0}}},
        {"osc, its end 50 ms later", false, {{"\x1b]11;rgb:0000/", 0}, {"0000/0000\x1b\\", 50}}},
        {"unterminated osc", false, {{"\x1b]11;rgb:0000/0000/0000", 0}}},
        {"unterminated dcs", false, {{"\x1bP1$r0m", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Title t;
        if (c.while_awaited) {
            t.s.device_attributes = "";
            t.s.cursor_position = "";
            ASSERT_TRUE(!t.dir.path.empty() && launch_trovex(t.s, 80, 25, t.dir.path)) << t.s.error;
            for (int k = 0; k < 100 && t.s.position_requests == 0; ++k)
                vt_pump(t.s, 50);
            ASSERT_EQ(t.s.position_requests, 1);
        } else {
            ASSERT_TRUE(t.launch());
        }
        for (const Piece& p : c.pieces) {
            pump_for(t.s, p.pause_ms);
            ASSERT_TRUE(vt_send(t.s, p.bytes));
        }
        ASSERT_TRUE(t.shown());
        pump_for(t.s, 300);
        ASSERT_NE(vt_screen_text(t.s).find(prompt), std::string::npos) << vt_screen_text(t.s);
        EXPECT_TRUE(t.text_cells(prompt, xterm_white, xterm_light_blue));

        ASSERT_TRUE(vt_press_enter(t.s));
        ASSERT_TRUE(t.task_menu());
        pump_for(t.s, 200);
        EXPECT_EQ(t.lit_item(), 0) << vt_screen_text(t.s);
        EXPECT_EQ(t.s.bell_count, 0);
        ASSERT_TRUE(vt_press_down(t.s));
        ASSERT_TRUE(vt_wait_quiet(t.s, 100, wait_ms));
        EXPECT_EQ(t.lit_item(), 1) << vt_screen_text(t.s);
    }
}

} // namespace
