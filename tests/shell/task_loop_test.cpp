#include "shell/task_loop.h"
#include "support/scripted.h"
#include "ui/menu.h"

#include <gtest/gtest.h>

using namespace tvx;
using platform::add_key;
using platform::add_keys;

TEST(TitleBar, RowsAndColours)
{
    ScriptedScreen s;
    open_box(s.ui, 10, 10, 20, 5, "left over", 4, 0x1E);
    title_bar(s.ui);
    std::string title = "                     TVX -- Filter Design System -- Ver 2.01      ";
    title.resize(80, ' ');
    EXPECT_EQ(s.row(1), title);
    for (int x = 1; x <= 80; ++x) {
        EXPECT_EQ(s.attr(x, 1), 0x74) << x;
        EXPECT_EQ(s.attr(x, 25), 0x74) << x;
    }
    EXPECT_EQ(s.text(59, 25, 11), "F1 for Help");
    EXPECT_EQ(s.text(70, 25, 11), std::string(11, ' '));
    for (int y = 2; y <= 24; ++y) {
        EXPECT_EQ(s.ch(1, y), 178);
        EXPECT_EQ(s.ch(80, y), 178);
        EXPECT_EQ(s.attr(40, y), 0x17);
    }
    EXPECT_EQ(s.ui.stack.depth, 0);
    EXPECT_EQ(s.ui.stack.top, nullptr);
}

TEST(ExitConfirm, AnswersAndTypeAhead)
{
    struct Case {
        const char* keys;
        bool quit;
    };
    const Case cases[] = {{"y", false}, {"Y", false}, {"n", true}, {"\r", true}, {"\x1b", true}, {"q", true}};
    for (const Case& c : cases) {
        ScriptedScreen s;
        add_keys(s.keys, std::string("x") + c.keys);
        s.keys.waiting = 1; // "x" was typed before the box: discarded
        bool quit = !c.quit;
        exit_confirm(s.ui, quit);
        EXPECT_EQ(quit, c.quit) << c.keys;
        EXPECT_EQ(s.ui.stack.depth, 0);
        EXPECT_TRUE(s.con.cursor_visible);
    }
    ScriptedScreen s;
    try {
        bool quit = false;
        exit_confirm(s.ui, quit);
    } catch (const platform::ScriptExhausted&) {}
    EXPECT_EQ(s.text(21, 19, 41), "     Do you want to continue? (Y/any key)");
    EXPECT_EQ(s.attr(21, 19), 0x4F);
    EXPECT_EQ(s.text(42, 18, 11), "Exit Option");
    EXPECT_EQ(s.attr(42, 18), 6 + 112);
}

TEST(TaskLoop, ExitTaskAsksAndYStartsANewPass)
{
    ScriptedScreen s;
    const platform::DosKey up = platform::key_up();
    add_key(s.keys, up); // task menu: wrap to Exit
    add_keys(s.keys, "\r");
    add_keys(s.keys, "y"); // continue: a new pass
    add_key(s.keys, up);
    add_keys(s.keys, "\r");
    add_keys(s.keys, "n"); // end
    TaskState ts;
    EXPECT_EQ(task_loop(s.ui, s.ds, ts), 0);
    EXPECT_TRUE(ts.quit);
    EXPECT_TRUE(s.keys.keys.empty());
    EXPECT_EQ(ts.task, 6);
}

// Filter Design, then the elliptic class: its own requirements window; a
// pass ended by equal edges goes on to the exit question.
TEST(TaskLoop, EllipticClassOpensItsDesign)
{
    ScriptedScreen s;
    add_keys(s.keys, "\r");
    add_key(s.keys, platform::key_down());
    add_keys(s.keys, "\r");
    EXPECT_FALSE(returns_before_keys_run_out([&] { task_loop(s.ui, s.ds); }));
    EXPECT_NE(s.dump().find("Elliptic LP/HP Synthesis"), std::string::npos);
    EXPECT_NE(s.dump().find(" Input passband edge (MHz)"), std::string::npos);
    ScriptedScreen t;
    add_keys(t.keys, "\r");
    add_key(t.keys, platform::key_down());
    add_keys(t.keys, "\r10\r10\rn\r n");
    TaskState tts;
    EXPECT_EQ(task_loop(t.ui, t.ds, tts), 0);
    EXPECT_EQ(tts.task, 1);
    EXPECT_EQ(t.ds.fclass, Elliptic);
    EXPECT_EQ(t.ui.help_key, "ellipfil");
}

// Tasks 2, 3 and 4 open their converter; "quit" at the first name leaves
// it for the exit question, the window still on the screen.
TEST(TaskLoop, ConversionTasksOpenTheirConverters)
{
    const char* titles[] = {"- TS2ARD Transform -", "- LPF Dual Transform -", "- HPF Dual Transform -"};
    for (int task = 2; task <= 4; ++task) {
        SCOPED_TRACE(task);
        ScriptedScreen s;
        for (int i = 1; i < task; ++i)
            add_key(s.keys, platform::key_down());
        add_keys(s.keys, "\rquit\r");
        TaskState ts;
        EXPECT_FALSE(returns_before_keys_run_out([&] { task_loop(s.ui, s.ds, ts); }));
        const std::string screen = s.dump();
        EXPECT_NE(screen.find(titles[task - 2]), std::string::npos) << screen;
        EXPECT_NE(screen.find("Do you want to continue? (Y/any key)"), std::string::npos) << screen;
        EXPECT_EQ(ts.task, task);
    }
}

TEST(ErrorTrap, ReportLines)
{
    struct Case {
        int code;
        bool printer_line;
    };
    for (Case c : {Case{159, true}, Case{160, true}, Case{101, false}, Case{5, false}}) {
        auto lines = error_report_lines(c.code, "0:0");
        ASSERT_GE(lines.size(), 5u);
        EXPECT_EQ(lines.front(), "There has been a system error....");
        EXPECT_EQ(lines.size() == 6, c.printer_line) << c.code;
        EXPECT_EQ(lines[lines.size() - 2], "Exit code = " + std::to_string(c.code));
        EXPECT_EQ(lines[lines.size() - 3], "Address = 0:0");
        EXPECT_EQ(lines.back(), "You will have to start the program over.");
    }
    ScriptedScreen s;
    add_keys(s.keys, " ");
    error_trap(s.ui, 160, "0:0");
    EXPECT_EQ(s.text(21, 11, 33), "There has been a system error....");
    EXPECT_EQ(s.text(21, 12, 21), "Is the printer ready?");
    EXPECT_EQ(s.text(21, 14, 13), "Address = 0:0");
    EXPECT_EQ(s.text(21, 15, 15), "Exit code = 160");
    EXPECT_EQ(s.attr(21, 11), 14);
    EXPECT_EQ(s.text(36, 10, 18), "SYSTEM ERROR TRAP ");
}
