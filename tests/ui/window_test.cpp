/*
 * Tests the window stack on a simulated 80 x 25 screen. open_box saves what lies beneath, redraws
 * the former top window with an inactive frame and directs output to the new interior; pop_window
 * reverses this, including cursor and colour. Windows must therefore be popped in the reverse
 * order of opening. Positions passed to goto_xy count from the interior, while ch, attr and text
 * take screen positions.
 */
#include "support/scripted.h"
#include "ui/window.h"

#include <gtest/gtest.h>

using namespace tvx;

namespace {

// Fills the screen with a pattern so restores can be checked cell by cell.
void paint_pattern(platform::Console& c)
{
    // Character and colour both change with the column, so a shifted restore is noticed: (1, 1)
    // holds 'C' with attribute 1, and (27, 1), where the letter repeats, has attribute 11.
    for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x)
            platform::cell_at(c.screen, x, y) = platform::Cell{static_cast<std::uint8_t>('A' + (x + y) % 26),
                                                               static_cast<std::uint8_t>(x % 16)};
}

} // namespace

TEST(WindowStack, OpenBoxGeometryAndInteriorPosition)
{
    ScriptedScreen s;
    open_box(s.ui, 5, 3, 70, 20, "T", 4, 0x1E);
    EXPECT_EQ(s.ch(5, 3), 201);   // upper-left corner
    EXPECT_EQ(s.ch(74, 3), 187);  // upper-right
    EXPECT_EQ(s.ch(5, 22), 200);  // lower-left
    EXPECT_EQ(s.ch(74, 22), 188); // lower-right
    EXPECT_EQ(platform::window_width(s.con), 68);
    EXPECT_EQ(platform::window_height(s.con), 18);
    // Interior (3, 7) is screen (5 + 3, 3 + 7) = (8, 10), because the frame takes up the first
    // column and row.
    platform::goto_xy(s.con, 3, 7);
    platform::write_text(s.con, "x");
    EXPECT_EQ(s.ch(8, 10), 'x');
    EXPECT_EQ(s.attr(8, 10), 0x1E);
    EXPECT_EQ(s.attr(5, 3), 4 * 16 + 8); // frame dark gray on red
}

TEST(WindowStack, TitleCentredAndCut)
{
    struct Case {
        int width;
        std::string title;
        int expected_col; // window column of the first title character
        std::size_t shown;
    };
    // The column follows from the title as shown, after cutting: 20 characters in a width of 10
    // leave 8, so (10 - 8) / 2 + 1 = 2; 63 in 80 give 17 / 2 + 1 = 9.
    const Case cases[] = {
        {70, std::string(19, 't'), 26, 19}, // (70 - 19) / 2 + 1, integer division
        {70, std::string(18, 't'), 27, 18},
        {10, std::string(20, 't'), 2, 8},  // cut to W - 2
        {80, std::string(70, 't'), 9, 63}, // a title keeps its first 63
    };
    for (const Case& c : cases) {
        ScriptedScreen s;
        // The window starts at column 1, so screen columns and window columns are the same in the
        // scan below.
        open_box(s.ui, 1, 1, c.width, 5, c.title, 4, 0x1E);
        std::size_t count = 0;
        int first = 0;
        for (int x = 1; x <= c.width; ++x)
            if (s.ch(x, 1) == 't') {
                if (first == 0)
                    first = x;
                ++count;
            }
        EXPECT_EQ(first, c.expected_col) << "width " << c.width << " title " << c.title.size();
        EXPECT_EQ(count, c.shown) << "width " << c.width << " title " << c.title.size();
        EXPECT_EQ(s.attr(first, 1), 4 + 112);
        // The stored title obeys the limit too, not just the one drawn.
        EXPECT_LE(s.ui.stack.top->title.size(), 63u);
    }
}

TEST(WindowStack, LowerWindowGoesInactiveAndComesBack)
{
    ScriptedScreen s;
    open_box(s.ui, 5, 5, 30, 10, "LOW", 5, 0x1F);
    // "LOW" starts at window column (30 - 3) / 2 + 1 = 14, which is screen column 18.
    const std::uint8_t title_attr = s.attr(18, 5);
    ASSERT_EQ(s.ch(18, 5), 'L');
    ASSERT_EQ(title_attr, 5 + 112);
    // Position and colour differ from what open_box set, so the pop has to restore saved values
    // rather than defaults.
    platform::goto_xy(s.con, 4, 3);
    platform::text_attr(s.con, 0x2A);

    open_box(s.ui, 20, 8, 30, 8, "HIGH", 4, 0x4F);
    EXPECT_EQ(s.ch(5, 5), 218); // lower window: single frame
    EXPECT_EQ(s.ch(6, 14), 196);
    EXPECT_EQ(s.attr(18, 5), 5 * 16 + 8); // its title in the frame colour
    EXPECT_EQ(s.ch(20, 8), 201);          // upper window: double frame
    EXPECT_EQ(s.ui.stack.depth, 2);

    pop_window(s.ui);
    EXPECT_EQ(s.ch(5, 5), 201);
    EXPECT_EQ(s.attr(18, 5), title_attr);
    EXPECT_EQ(s.ui.stack.depth, 1);
    // Writing continues where the lower window left off, in its attribute.
    EXPECT_EQ(platform::where_x(s.con), 4);
    EXPECT_EQ(platform::where_y(s.con), 3);
    EXPECT_EQ(s.con.attr, 0x2A);
    platform::write_text(s.con, "z");
    EXPECT_EQ(s.ch(5 + 4, 5 + 3), 'z');
}

TEST(WindowStack, PopRestoresEveryCellAndEmptyStackIsHarmless)
{
    ScriptedScreen s;
    paint_pattern(s.con);
    const platform::Screen before = s.con.screen;
    // With no window open, both calls must leave the screen and the depth alone.
    pop_window(s.ui);
    frame_window(s.ui, false);
    EXPECT_EQ(s.ui.stack.depth, 0);
    EXPECT_TRUE(s.con.screen.cells == before.cells);

    open_box(s.ui, 3, 2, 77, 24, "help", 4, 0x70);
    open_box(s.ui, 10, 10, 20, 5, "inner", 6, 0x4F);
    platform::write_text(s.con, "scribble scribble scribble");
    // The first pop uncovers the help window, the second the pattern beneath it.
    pop_window(s.ui);
    pop_window(s.ui);
    EXPECT_TRUE(s.con.screen.cells == before.cells);
    // Output is no longer confined to a window: the full width of 80 columns is back.
    EXPECT_EQ(s.con.wx1, 1);
    EXPECT_EQ(s.con.wx2, 80);
    EXPECT_EQ(s.ui.stack.depth, 0);
}

TEST(WindowStack, InteriorScrollsOnLineEnds)
{
    ScriptedScreen s;
    open_box(s.ui, 1, 1, 12, 4, "", 4, 0x1E); // interior 10 x 2
    // The empty line moves to row 2, the last one. The line end after "first" then scrolls it up
    // to row 1, and "second" stays on row 2 because no line end follows.
    platform::write_line(s.con);
    platform::write_line(s.con, "first");
    platform::write_text(s.con, "second");
    EXPECT_EQ(s.text(2, 2, 5), "first");
    EXPECT_EQ(s.text(2, 3, 6), "second");
    EXPECT_EQ(s.ch(1, 1), 201); // the frame is untouched by the scroll
}
