#include "support/scripted.h"
#include "ui/field.h"
#include "ui/help.h"

#include <gtest/gtest.h>

using namespace tvx;
using platform::add_key;
using platform::add_keys;

TEST(Conversion, RealsAndIntegers)
{
    struct RealCase {
        const char* text;
        bool ok;
        double value;
    };
    const RealCase reals[] = {
        {"12.5", true, 12.5},
        {"1e6", true, 1e6},
        {"-3.25E-2", true, -0.0325},
        {" 7", true, 7},
        {"+4", true, 4},
        {".5", true, 0.5},
        {"7 ", false, 0},
        {"1,5", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"1e", false, 0},
        {"-", false, 0},
        {"1e999", false, 0},
        {"2.5.1", false, 0},
        {"$10", false, 0},
        // A number too small for a double reads as 0 (a field's limits then
        // refuse it), one too large is refused, a point needs a digit.
        {"1e-400", true, 0},
        {"0e99999", true, 0},
        {"-1.8e308", false, 0},
        {".", false, 0},
        {"5.", true, 5},
        {"+.5e+1", true, 5},
        {"1e+", false, 0},
        {"inf", false, 0},
    };
    for (const RealCase& c : reals) {
        auto v = convert_real(c.text);
        EXPECT_EQ(v.has_value(), c.ok) << '"' << c.text << '"';
        if (c.ok && v) {
            EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
        }
    }
    struct IntCase {
        const char* text;
        bool ok;
        int value;
    };
    const IntCase ints[] = {
        {"5", true, 5},           {"-1", true, -1},
        {"$0F", true, 15},        {"$ff", true, 255},
        {" 16", true, 16},        {"32767", true, 32767},
        {"-32768", true, -32768}, {"32768", false, 0},
        {"70000", false, 0},      {"1.5", false, 0},
        {"$", false, 0},          {"$G", false, 0},
        {"", false, 0},           {"5 ", false, 0},
        {"1e3", false, 0},        {"-$8000", true, -32768},
        {"$7FFF", true, 32767},   {"$8000", false, 0},
        {"$FFFF", false, 0},      {"-", false, 0},
        {"+$", false, 0},         {"00000000000000000000001", true, 1},
    };
    for (const IntCase& c : ints) {
        auto v = convert_int(c.text);
        EXPECT_EQ(v.has_value(), c.ok) << '"' << c.text << '"';
        if (c.ok && v) {
            EXPECT_EQ(*v, c.value) << c.text;
        }
    }
}

namespace {

// A field at window column 19, row 7 of a window whose interior starts at
// screen (7, 4), with a label left of it.
struct FieldScreen : ScriptedScreen {
    FieldScreen()
    {
        open_box(ui, 6, 3, 70, 20, "Filter Requirements", 5, 0x1F);
        platform::text_attr(con, 0x71);
        platform::goto_xy(con, 2, 7);
        platform::write_text(con, "Cutoff Freq(MHz):        ");
    }
    std::string field() const { return text(7 + 18, 10, 9); } // columns x .. x + 8
};

} // namespace

TEST(FieldEditor, TypingEditingAndRetries)
{
    struct Case {
        const char* name;
        std::vector<platform::DosKey> keys;
        double value;
        int beeps;
    };
    auto t = [](const char* s) { return platform::typed(s); };
    auto cat = [](std::vector<platform::DosKey> a, const std::vector<platform::DosKey>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"plain number", t("12.5\r"), 12.5, 0},
        {"nine digits, all converted", t("123456789\r"), 123456789, 0},
        {"empty Enter beeps, then a value", t("\r3\r"), 3, 1},
        {"letters beep and blank", t("abc\r4\r"), 4, 1},
        {"comma is an error", t("1,5\r2\r"), 2, 1},
        {"backspace edits", t("19\b8\r"), 18, 0},
        {"backspace on empty buffer", t("\b\b5\r"), 5, 0},
        {"arrow key empties the field", cat(cat(t("77"), {platform::key_left()}), t("5\r")), 5, 0},
        {"blank then number", t(" 7\r"), 7, 0},
        {"number then blank is rejected", t("7 \r8\r"), 8, 1},
    };
    for (const Case& c : cases) {
        FieldScreen s;
        add_keys(s.keys, c.keys);
        EXPECT_DOUBLE_EQ(read_real_field(s.ui, 19, 7, 8, "getparams"), c.value) << c.name;
        EXPECT_EQ(s.keys.beeps, c.beeps) << c.name;
        EXPECT_EQ(s.text(8, 10, 17), "Cutoff Freq(MHz):") << c.name << ": the label is untouched";
        EXPECT_EQ(platform::where_x(s.con), 19) << c.name;
        EXPECT_EQ(platform::where_y(s.con), 7) << c.name;
    }
}

TEST(FieldEditor, WhatTheFieldShows)
{
    {
        FieldScreen s;
        add_keys(s.keys, "12.5\r");
        read_real_field(s.ui, 19, 7, 8, "getparams");
        EXPECT_EQ(s.field(), " 12.5    "); // columns 20 to 23
        EXPECT_EQ(s.attr(7 + 19, 10), 0x71);
    }
    {
        FieldScreen s;
        add_keys(s.keys, "123456789\r");
        read_real_field(s.ui, 19, 7, 8, "getparams");
        EXPECT_EQ(s.field(), " 1234567 "); // only w - 1 characters show
    }
    {
        // After a rejected entry the field is blank and the next entry starts at x + 1.
        FieldScreen s;
        add_keys(s.keys, "abc\r");
        EXPECT_THROW(read_real_field(s.ui, 19, 7, 8, "getparams"), platform::ScriptExhausted);
        EXPECT_EQ(s.field(), "         ");
    }
    {
        // An extended key leaves one blank in the buffer: typing starts at x + 2.
        FieldScreen s;
        add_keys(s.keys, "99");
        add_key(s.keys, platform::key_up());
        add_keys(s.keys, "5");
        EXPECT_THROW(read_real_field(s.ui, 19, 7, 8, "getparams"), platform::ScriptExhausted);
        EXPECT_EQ(s.field(), "  5      ");
    }
}

// Backspace takes the last character off the text, and the columns always
// show the start of the text: what is shown is never other than what Enter
// will convert, even after typing past the shown columns.
TEST(FieldEditor, BackspaceKeepsTheShownTextTheStartOfTheText)
{
    struct Case {
        const char* keys;
        const char* field; // columns x .. x + 8 before Enter
        double value;
    };
    const Case cases[] = {
        {"12\b", " 1       ", 1},
        {"123456789\b", " 1234567 ", 12345678},
        {"123456789\b\b\b", " 123456  ", 123456},
        {"123456789\b\b\b"
         "9",
         " 1234569 ", 1234569},
        {"12\b\b\b\b3", " 3       ", 3},
    };
    for (const Case& c : cases) {
        FieldScreen s;
        add_keys(s.keys, c.keys);
        EXPECT_THROW(read_real_field(s.ui, 19, 7, 8, "getparams"), platform::ScriptExhausted) << c.keys;
        EXPECT_EQ(s.field(), c.field) << c.keys;
        EXPECT_EQ(s.text(8, 10, 17), "Cutoff Freq(MHz):") << c.keys;

        FieldScreen t;
        add_keys(t.keys, std::string(c.keys) + "\r");
        EXPECT_DOUBLE_EQ(read_real_field(t.ui, 19, 7, 8, "getparams"), c.value) << c.keys;
    }
}

TEST(FieldEditor, F1ShowsHelpThenTheFieldIsEmpty)
{
    FieldScreen s;
    add_keys(s.keys, "42");
    add_key(s.keys, platform::key_f1());
    add_keys(s.keys, "x"); // leaves page 1 of the two-page topic
    add_keys(s.keys, "q"); // closes the window
    add_keys(s.keys, "3\r");
    EXPECT_EQ(read_int_field(s.ui, 19, 7, 8, "getparams"), 3);
    EXPECT_EQ(s.field(), "  3      ");
    EXPECT_EQ(s.dump().find("Help Screen"), std::string::npos);
}

TEST(FieldEditor, IntegerFieldTakesHexAndRefusesOutOfRange)
{
    FieldScreen s;
    add_keys(s.keys, "70000\r$0F\r");
    EXPECT_EQ(read_int_field(s.ui, 19, 7, 3, "getparams"), 15);
    EXPECT_EQ(s.keys.beeps, 1);
}

TEST(YesNo, TheThreeWays)
{
    {
        ScriptedScreen s;
        add_keys(s.keys, "y");
        EXPECT_EQ(ask_single_key(s.ui), 'Y');
        add_keys(s.keys, "\r");
        EXPECT_NE(ask_single_key(s.ui), 'Y');
    }
    {
        ScriptedScreen s;
        add_keys(s.keys, "q7n");
        EXPECT_EQ(ask_strict_yes_no(s.ui, 35, 13), 'N');
        EXPECT_EQ(s.keys.beeps, 2);
        EXPECT_EQ(s.ch(35, 13), 'N'); // the upper-cased answer, rewritten on every try
    }
    {
        ScriptedScreen s;
        add_keys(s.keys, "rubbish\r");
        EXPECT_EQ(ask_line(s.ui), 'R');
        add_keys(s.keys, "\r");
        EXPECT_EQ(ask_line(s.ui), 0);
        add_keys(s.keys, "ab");
        add_key(s.keys, platform::extended_key(71)); // Home
        add_keys(s.keys, "Y\r");
        EXPECT_EQ(ask_line(s.ui), 'Y');
    }
}
