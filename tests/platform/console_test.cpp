#include "platform/console.h"
#include "platform/scripted_backend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform;

struct LineScreen {
    ScriptedBackend keys;
    Console con;
    LineScreen() { con.backend = &keys; }
    LineScreen(const LineScreen&) = delete;
    LineScreen& operator=(const LineScreen&) = delete;
};

const DosKey home = extended_key(71);
const DosKey end = extended_key(79);
const DosKey del = extended_key(83);
const DosKey left = key_left();
const DosKey right = key_right();

std::vector<DosKey> keys_of(std::initializer_list<std::vector<DosKey>> parts)
{
    std::vector<DosKey> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(ReadLine, EditingKeys)
{
    auto t = [](const char* s) { return typed(s); };
    const struct {
        const char* name;
        std::vector<DosKey> keys;
        std::string line;
    } cases[] = {
        {"plain text", t("12.5\r"), "12.5"},
        {"empty line", t("\r"), ""},
        {"backspace removes the last character", t("19\b8\r"), "18"},
        {"backspace on an empty line", t("\b\bx\r"), "x"},
        {"left then insert", keys_of({t("ac"), {left}, t("b\r")}), "abc"},
        {"left stops at the start", keys_of({t("b"), {left, left, left}, t("a\r")}), "ab"},
        {"right stops at the end", keys_of({t("a"), {right, right}, t("b\r")}), "ab"},
        {"home then insert", keys_of({t("bc"), {home}, t("a\r")}), "abc"},
        {"end after home appends", keys_of({t("ab"), {home, end}, t("c\r")}), "abc"},
        {"home, right, insert", keys_of({t("ac"), {home, right}, t("b\r")}), "abc"},
        {"del removes under the cursor", keys_of({t("abxc"), {left, left, del}, t("\r")}), "abc"},
        {"del at the end does nothing", keys_of({t("abc"), {del}, t("\r")}), "abc"},
        {"backspace in the middle", keys_of({t("abxc"), {left}, t("\b\r")}), "abc"},
        {"backspace at the start does nothing", keys_of({t("abc"), {home}, t("\b\r")}), "abc"},
        {"Enter in the middle takes the whole line", keys_of({t("abc"), {left, left}, t("\r")}), "abc"},
        {"control keys and other extended keys are ignored",
         keys_of({t("a\x1b\tb"), {key_up(), key_down(), key_f1()}, t("c\r")}), "abc"},
        {"code page 437 characters are kept", t("5\xe6H\r"), "5\xe6H"},
    };
    for (const auto& c : cases) {
        LineScreen s;
        add_keys(s.keys, c.keys);
        EXPECT_EQ(read_line(s.con), c.line) << c.name;
        EXPECT_TRUE(s.keys.keys.empty()) << c.name << ": Enter ends the line";
    }
}

TEST(ReadLine, StopsTakingCharactersAtTheLimit)
{
    LineScreen s;
    add_keys(s.keys, "abcdef\r");
    EXPECT_EQ(read_line(s.con, 4), "abcd");
    // Editing still works at the limit.
    add_keys(s.keys, "abcd");
    add_keys(s.keys, {left, del});
    add_keys(s.keys, "xy\r");
    EXPECT_EQ(read_line(s.con, 4), "abcx");

    // A character typed at the limit is reported, so that a caller can
    // refuse a line that is not what was typed; filling it exactly is not.
    bool overflowed = true;
    add_keys(s.keys, "abcd\r");
    EXPECT_EQ(read_line(s.con, 4, overflowed), "abcd");
    EXPECT_FALSE(overflowed);
    add_keys(s.keys, "abcde\b\r");
    EXPECT_EQ(read_line(s.con, 4, overflowed), "abc");
    EXPECT_TRUE(overflowed);
}

// On a screen that shows only ASCII as itself, a typed character it would
// show as a stand-in is refused at once with the error tone: the line and
// its echo hold only what was shown.
TEST(ReadLine, RefusesACharacterTheScreenCannotShow)
{
    for (const bool ascii_only : {true, false}) {
        SCOPED_TRACE(ascii_only);
        LineScreen s;
        s.keys.ascii_only = ascii_only;
        add_keys(s.keys, "x\x82\x7f\xe6.ckt\b\r"); // é, the house glyph, µ
        EXPECT_EQ(read_line(s.con), ascii_only ? "x.ck" : "x\x82\x7f\xe6.ck");
        EXPECT_EQ(s.keys.beeps, ascii_only ? 3 : 0);
        EXPECT_EQ(screen_text_at(s.con, 1, 1, 7), ascii_only ? "x.ck   " : "x\u00e9\u2302\u00b5.ck");
    }
}

TEST(ReadLine, EchoesTheLineAndEndsOnTheNextRow)
{
    LineScreen s;
    text_window(s.con, 11, 6, 50, 12);
    goto_xy(s.con, 5, 3);
    text_attr(s.con, 0x1E);
    add_keys(s.keys, "15");
    add_key(s.keys, home);
    add_keys(s.keys, "-");
    add_key(s.keys, end);
    add_keys(s.keys, "0\r");
    EXPECT_EQ(read_line(s.con), "-150");
    // Window column 5, row 3 is screen column 15, row 8.
    EXPECT_EQ(screen_text_at(s.con, 14, 8, 6), " -150 ");
    EXPECT_EQ(screen_attr_at(s.con, 15, 8), 0x1E);
    EXPECT_EQ(where_x(s.con), 1);
    EXPECT_EQ(where_y(s.con), 4);
}

TEST(ReadLine, CursorFollowsTheEditingPosition)
{
    LineScreen s;
    goto_xy(s.con, 10, 2);
    add_keys(s.keys, "abcd");
    add_keys(s.keys, {left, left});
    // The next read throws: the cursor is where the next character goes.
    EXPECT_THROW(read_line(s.con), ScriptExhausted);
    EXPECT_EQ(where_x(s.con), 12);
    EXPECT_EQ(where_y(s.con), 2);
    EXPECT_EQ(screen_text_at(s.con, 10, 2, 5), "abcd ");
}

// A line longer than the room left on the row scrolls sideways instead of
// wrapping onto the next row.
TEST(ReadLine, LongLineScrollsWithinTheRow)
{
    LineScreen s;
    goto_xy(s.con, 71, 5);
    add_keys(s.keys, "0123456789ABCDEF\r");
    EXPECT_EQ(read_line(s.con), "0123456789ABCDEF");
    EXPECT_EQ(screen_text_at(s.con, 71, 6, 10), "          ") << "nothing spilled onto the next row";
    EXPECT_EQ(screen_text_at(s.con, 71, 5, 9), "89ABCDEF ");
    EXPECT_EQ(screen_char_at(s.con, 80, 5), ' ');
}

} // namespace
