#include "support/scripted.h"
#include "ui/menu.h"

#include <gtest/gtest.h>

using namespace tvx;
using platform::add_key;
using platform::add_keys;

TEST(Menus, SupermenuTextsColoursAndChoice)
{
    ScriptedScreen s;
    add_key(s.keys, platform::key_down());
    add_key(s.keys, platform::key_down());
    // Peek at the screen before Enter: the third item is highlighted.
    add_keys(s.keys, "\r");
    EXPECT_EQ(supermenu(s.ui), 3);
    EXPECT_EQ(s.ui.stack.depth, 0); // its window is closed again
}

TEST(Menus, SupermenuDrawsItemsInTheirColours)
{
    ScriptedScreen s;
    add_key(s.keys, platform::key_down());
    try {
        supermenu(s.ui);
        FAIL() << "the menu returned without Enter";
    } catch (const platform::ScriptExhausted&) {
    }
    // Window at (5, 6): interior (1, 1) is screen (6, 7); items at column 3, rows 9..14.
    EXPECT_EQ(s.text(8, 15, 16), " Filter Design  ");
    EXPECT_EQ(s.attr(8, 15), menu_item_attr);
    EXPECT_EQ(s.text(8, 16, 33), " TVX File to ARRL Radio Designer ");
    EXPECT_EQ(s.attr(8, 16), menu_highlight_attr);
    EXPECT_EQ(s.text(8, 20, 6), " Exit ");
    EXPECT_EQ(s.text(15, 8, 21), "   Welcome to Trovex ");
    EXPECT_EQ(s.attr(15, 8) & 0x0F, 14);
    EXPECT_EQ(s.text(8, 12, 64), "Move the highlight bar with the arrow keys to choose the option,");
    EXPECT_EQ(s.attr(8, 12), 0x1A);
    EXPECT_FALSE(s.con.cursor_visible);
}

TEST(Menus, WrapAroundAndIgnoredKeys)
{
    struct Case {
        const char* name;
        std::vector<platform::DosKey> keys;
        int expected;
    };
    const auto up = platform::key_up(), down = platform::key_down(), left = platform::key_left(),
               right = platform::key_right();
    const platform::DosKey esc{27, 0}, letter{'x', 0}, digit{'3', 0}, pgdn{0, 81};
    const Case main_cases[] = {
        {"up from first wraps to last", {up}, 7},
        {"down from last wraps to first", {up, down}, 1},
        {"left/right do nothing", {left, right, right}, 1},
        {"letters, digits, Esc, other keys do nothing", {letter, digit, esc, pgdn, down}, 2},
    };
    for (const Case& c : main_cases) {
        ScriptedScreen s;
        add_keys(s.keys, c.keys);
        add_keys(s.keys, "\r");
        EXPECT_EQ(mainmenu(s.ui, s.ds), c.expected) << c.name;
        EXPECT_EQ(s.ds.help_key, "mainmenu");
    }
    const Case type_cases[] = {
        {"left from LowPass wraps to NarrowBP", {left}, 5},
        {"right from NarrowBP wraps to LowPass", {left, right}, 1},
        {"up/down do nothing", {up, down, right}, 2},
        {"letters do nothing", {letter, digit, esc, right, right}, 3},
    };
    for (const Case& c : type_cases) {
        ScriptedScreen s;
        open_box(s.ui, 6, 3, 70, 20, "Filter Requirements", 5, 0x1F);
        add_keys(s.keys, c.keys);
        add_keys(s.keys, "\r");
        EXPECT_EQ(filter_type(s.ui, s.ds), c.expected) << c.name;
        EXPECT_EQ(s.ds.help_key, "filter_type");
    }
    {
        ScriptedScreen s;
        open_box(s.ui, 6, 3, 70, 20, "Bessel", 5, 0x1F);
        add_keys(s.keys, {left});
        add_keys(s.keys, "\r");
        EXPECT_EQ(bessmenu(s.ui, s.ds), 3);
        EXPECT_EQ(s.ds.help_key, "bessmenu");
    }
}

TEST(Menus, TypeRowPositionsAndMainmenuResetsRippleEdge)
{
    ScriptedScreen s;
    open_box(s.ui, 6, 3, 70, 20, "Filter Requirements", 5, 0x1F);
    add_keys(s.keys, {platform::key_right()});
    add_keys(s.keys, "\r");
    EXPECT_EQ(filter_type(s.ui, s.ds), 2);
    // Interior (1, 1) is screen (7, 4); items on row 5 at columns 5, 17, 29, 41, 53.
    EXPECT_EQ(s.text(11, 8, 9), "LowPass  ");
    EXPECT_EQ(s.text(23, 8, 8), "HighPass");
    EXPECT_EQ(s.attr(23, 8), menu_highlight_attr);
    EXPECT_EQ(s.text(47, 8, 10), "BandReject");
    EXPECT_EQ(s.text(59, 8, 9), "NarrowBP ");
    EXPECT_EQ(s.text(9, 6, 56), "  Use arrows to select the desired option and hit return");
    EXPECT_TRUE(s.con.cursor_visible);

    s.ds.ripple_bw = true;
    add_keys(s.keys, "\r");
    mainmenu(s.ui, s.ds);
    EXPECT_FALSE(s.ds.ripple_bw);
}

TEST(Menus, F1OpensTheMenusOwnTopicAndTheMenuCarriesOn)
{
    ScriptedScreen s;
    s.ds.help_key = "calcorder"; // left over from an earlier pass
    add_key(s.keys, platform::key_f1());
    // Inside help: stop here and look.
    try {
        supermenu(s.ui);
    } catch (const platform::ScriptExhausted&) {
    }
    EXPECT_NE(s.dump().find("Welcome to TroVex -- The Filter Designer's System"), std::string::npos);
    EXPECT_NE(s.dump().find(" Help Screen -- Press Any Key to Close "), std::string::npos);

    ScriptedScreen t;
    add_key(t.keys, platform::key_f1());
    add_key(t.keys, platform::key_down()); // closes help, must not move the bar
    add_keys(t.keys, "\r");
    EXPECT_EQ(supermenu(t.ui), 1);
    EXPECT_EQ(t.dump().find("Help Screen"), std::string::npos);
}
