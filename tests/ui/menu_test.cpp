#include "support/scripted.h"
#include "ui/menu.h"

#include <gtest/gtest.h>

using namespace tvx;
using platform::add_key;
using platform::add_keys;

// The bar moves down item by item: before Enter only the item it stands on
// is highlighted, and Enter takes that item.
TEST(Menus, SupermenuHighlightAndChoice)
{
    // Items at window column 3, rows 9..14: screen column 8, rows 15..20.
    const char* items[] = {" Filter Design  ",
                           " TVX File to ARRL Radio Designer ",
                           " Compute Dual of a LPF from file ",
                           " Compute Dual of a HPF from file ",
                           " Filter Estimation Tools ",
                           " Exit "};
    for (int downs = 0; downs < 6; ++downs) {
        SCOPED_TRACE(downs);
        ScriptedScreen s;
        for (int k = 0; k < downs; ++k)
            add_key(s.keys, platform::key_down());
        EXPECT_FALSE(returns_before_keys_run_out([&] { supermenu(s.ui); }));
        for (int i = 0; i < 6; ++i) {
            const std::string item = items[i];
            EXPECT_EQ(s.text(8, 15 + i, static_cast<int>(item.size())), item);
            EXPECT_EQ(s.attr(8, 15 + i), i == downs ? menu_highlight_attr : menu_item_attr) << item;
        }

        ScriptedScreen t;
        for (int k = 0; k < downs; ++k)
            add_key(t.keys, platform::key_down());
        add_keys(t.keys, "\r");
        EXPECT_EQ(supermenu(t.ui), downs + 1);
        EXPECT_EQ(t.ui.stack.depth, 0); // its window is closed again
    }
}

TEST(Menus, SupermenuWelcomeAndInstructions)
{
    ScriptedScreen s;
    EXPECT_FALSE(returns_before_keys_run_out([&] { supermenu(s.ui); }));
    // Window at (5, 6), 70 wide: its title on the frame, the welcome in
    // yellow, the instructions in light green.
    EXPECT_TRUE(s.region(5, 6,
                         {
                             "╔════════════════ TroVex -- The Filter Design System ════════════════╗",
                             "║                                                                    ║",
                             "║            Welcome to Trovex                                       ║",
                             "║                                                                    ║",
                             "║           The Filter Designer's System                             ║",
                             "║                                                                    ║",
                             "║  Move the highlight bar with the arrow keys to choose the option,  ║",
                             "║  then hit return to start.                                         ║",
                             "║                                                                    ║",
                         }));
    EXPECT_EQ(s.attr(15, 8) & 0x0F, 14);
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
        EXPECT_EQ(mainmenu(s.ui, s.ui.help_key, s.ds.ripple_bw), c.expected) << c.name;
        EXPECT_EQ(s.ui.help_key, "mainmenu");
    }
    const Case super_cases[] = {
        {"up from first wraps to Exit", {up}, 6},
        {"left/right and letters do nothing", {left, right, right, letter, esc, down}, 2},
    };
    for (const Case& c : super_cases) {
        ScriptedScreen s;
        add_keys(s.keys, c.keys);
        add_keys(s.keys, "\r");
        EXPECT_EQ(supermenu(s.ui), c.expected) << c.name;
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
        EXPECT_EQ(filter_type(s.ui, s.ui.help_key), c.expected) << c.name;
        EXPECT_EQ(s.ui.help_key, "filter_type");
    }
    {
        ScriptedScreen s;
        open_box(s.ui, 6, 3, 70, 20, "Bessel", 5, 0x1F);
        add_keys(s.keys, {left});
        add_keys(s.keys, "\r");
        EXPECT_EQ(bessmenu(s.ui, s.ui.help_key), 3);
        EXPECT_EQ(s.ui.help_key, "bessmenu");
    }
}

TEST(Menus, TypeRowPositionsAndMainmenuResetsRippleEdge)
{
    ScriptedScreen s;
    open_box(s.ui, 6, 3, 70, 20, "Filter Requirements", 5, 0x1F);
    add_keys(s.keys, {platform::key_right()});
    add_keys(s.keys, "\r");
    EXPECT_EQ(filter_type(s.ui, s.ui.help_key), 2);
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
    mainmenu(s.ui, s.ui.help_key, s.ds.ripple_bw);
    EXPECT_FALSE(s.ds.ripple_bw);
}

TEST(Menus, F1OpensTheMenusOwnTopicAndTheMenuCarriesOn)
{
    ScriptedScreen s;
    s.ui.help_key = "calcorder"; // left over from an earlier pass
    add_key(s.keys, platform::key_f1());
    // Inside help: stop here and look.
    try {
        supermenu(s.ui);
    } catch (const platform::ScriptExhausted&) {}
    EXPECT_NE(s.dump().find("Welcome to TroVex -- The Filter Designer's System"), std::string::npos);
    EXPECT_NE(s.dump().find(" Help Screen -- Press Any Key to Close "), std::string::npos);

    ScriptedScreen t;
    add_key(t.keys, platform::key_f1());
    add_key(t.keys, platform::key_down()); // closes help, must not move the bar
    add_keys(t.keys, "\r");
    EXPECT_EQ(supermenu(t.ui), 1);
    EXPECT_EQ(t.dump().find("Help Screen"), std::string::npos);
}

TEST(Menus, MainmenuLayoutAndItsHelpTopic)
{
    ScriptedScreen s;
    add_key(s.keys, platform::key_f1());
    try {
        mainmenu(s.ui, s.ui.help_key, s.ds.ripple_bw);
    } catch (const platform::ScriptExhausted&) {}
    // Inside help: the topic is the menu's own.
    EXPECT_NE(s.dump().find("TroVex Filter Design Routines"), std::string::npos);
    EXPECT_EQ(s.ui.help_key, "mainmenu");

    ScriptedScreen t;
    add_keys(t.keys, {platform::key_up()});
    try {
        mainmenu(t.ui, t.ui.help_key, t.ds.ripple_bw);
    } catch (const platform::ScriptExhausted&) {}
    // Window at (5, 3), 70 by 20, the title centred on the frame: 5 + (70 -
    // 16) / 2.  Yellow on blue (y), the instruction light green (g), the
    // items white on blue (w) and the bar on the last one (h); the frame
    // (f) and its title (t) in the window's colour.
    EXPECT_TRUE(t.region(5, 3,
                         {
                             "╔══════════════════════════TroVex Main Menu══════════════════════════╗",
                             "║                                                                    ║",
                             "║         TroVex synthesizes many types of filters from the user's   ║",
                             "║ requirements.  As you proceed through the menus, various options   ║",
                             "║ become available.                                                  ║",
                             "║                                                                    ║",
                             "║                                                                    ║",
                             "║  Select option with the up and down arrows, then hit return        ║",
                             "║                                                                    ║",
                             "║                                                                    ║",
                             "║   Butterworth/Chebychev Ladder Filters                             ║",
                             "║   Elliptic LP/HP Synthesis                                         ║",
                             "║   Bessel Filters                                                   ║",
                             "║   Linear Phase to 0.05 degree Filters                              ║",
                             "║   Linear Phase to 0.5  degree Filters                              ║",
                             "║   Gaussian to - 6 dB Filters                                       ║",
                             "║   Gaussian to -12 dB Filters                                       ║",
                             "║                                                                    ║",
                             "║                                                                    ║",
                             "╚════════════════════════════════════════════════════════════════════╝",
                         },
                         {
                             "fffffffffffffffffffffffffffttttttttttttttttfffffffffffffffffffffffffff",
                             "fyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyf",
                             "fyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyf",
                             "fyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyf",
                             "fyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyf",
                             "fyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyf",
                             "fyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyf",
                             "fyyggggggggggggggggggggggggggggggggggggggggggggggggggggggggggyyyyyyyyf",
                             "fyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyf",
                             "fyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyf",
                             "fyywwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwyyyyyyyyyyyyyyyyyyyyyyyyyyyyf",
                             "fyywwwwwwwwwwwwwwwwwwwwwwwwwwyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyf",
                             "fyywwwwwwwwwwwwwwwwyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyf",
                             "fyywwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwyyyyyyyyyyyyyyyyyyyyyyyyyyyyyf",
                             "fyywwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwyyyyyyyyyyyyyyyyyyyyyyyyyyyyyf",
                             "fyywwwwwwwwwwwwwwwwwwwwwwwwwwwwyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyf",
                             "fyyhhhhhhhhhhhhhhhhhhhhhhhhhhhhyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyf",
                             "fyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyf",
                             "fyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyf",
                             "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
                         },
                         {{'f', 0x48},
                          {'t', 0x74},
                          {'y', 0x1E},
                          {'g', 0x1A},
                          {'w', menu_item_attr},
                          {'h', menu_highlight_attr}}));
    EXPECT_FALSE(t.con.cursor_visible);
}
