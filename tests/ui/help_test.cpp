/*
 * Drives help_screen with queued keys and then inspects the simulated screen. Where the keys run
 * out, waiting for the next one throws ScriptExhausted, which leaves the help window open for the
 * checks. Where enough keys are queued, help_screen returns and must have put back the former
 * picture and window stack.
 */
#include "support/scripted.h"
#include "ui/help.h"
#include "ui/help_texts.h"

#include <gtest/gtest.h>

using namespace tvx;
using platform::add_key;
using platform::add_keys;

TEST(HelpScreen, GetparamsPagesAndClosing)
{
    {
        ScriptedScreen s;
        add_keys(s.keys, "c");
        try {
            help_screen(s.ui, "getparams");
        } catch (const platform::ScriptExhausted&) {}
        const HelpTopic* t = find_help_topic("getparams");
        ASSERT_NE(t, nullptr);
        // Page 2 is shown: its second line is on interior row 2 (screen row 4).
        EXPECT_EQ(s.text(4, 4, static_cast<int>(t->page2[1].size())), std::string(t->page2[1]));
    }
    {
        ScriptedScreen s;
        const platform::Screen before = s.con.screen;
        // Both keys must be read before help closes; the arrow counts as one key in keys_read.
        add_keys(s.keys, "x");
        add_key(s.keys, platform::key_up());
        help_screen(s.ui, "getparams");
        EXPECT_TRUE(s.con.screen.cells == before.cells);
        EXPECT_EQ(s.ui.stack.depth, 0);
        EXPECT_EQ(s.keys.keys_read, 2);
    }
}

TEST(HelpScreen, WindowAndScrolling)
{
    ScriptedScreen s;
    try {
        help_screen(s.ui, "filter_type");
    } catch (const platform::ScriptExhausted&) {}
    EXPECT_EQ(s.text(3, 2, 1), "╔");
    EXPECT_EQ(s.attr(4, 3), 0x70);
    EXPECT_EQ(s.text(4, 5, 69), "   This screen is where you choose the type of transfer function you ");

    // 22 lines written with line ends scroll the first one away.
    ScriptedScreen t;
    open_box(t.ui, 3, 2, 77, 24, " Help Screen -- Press Any Key to Close ", 4, 0x70);
    for (int i = 1; i <= 22; ++i)
        platform::write_line(t.con, "line " + std::to_string(i));
    EXPECT_EQ(t.text(4, 3, 7), "line 2 ");
    EXPECT_EQ(t.text(4, 23, 7), "line 22");
    EXPECT_EQ(t.text(4, 25, 7), "═══════");

    // A topic without text opens an empty window.
    ScriptedScreen u;
    try {
        help_screen(u.ui, "newbackgr");
    } catch (const platform::ScriptExhausted&) {}
    EXPECT_EQ(u.text(4, 3, 75), std::string(75, ' '));
    EXPECT_EQ(u.ui.stack.depth, 1);
}
