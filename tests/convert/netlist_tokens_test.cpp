/*
 * Checks the way a netlist line is split into a table of text slots, how numbers are read from a
 * slot, and how a table is written back as a line. The split and write tests share one convention:
 * a blank table holds a single space in each slot, while a split can store an empty string, so the
 * two states stay distinguishable. Splitting changes a table in place, which is why the starting
 * contents matter to the results.
 */
#include "convert/netlist_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tvx;

namespace {

// The slots after a split of a fresh (blank) table, up to the last one
// that is not blank.
std::vector<std::string> split(const std::string& line)
{
    TokenTable t = blank_tokens();
    split_tokens(line, t);
    std::vector<std::string> filled(t.begin(), t.end());
    // Only " " counts as unfilled. An empty string stops the loop, so "CKT   " comes back as
    // {"CKT", ""} and the slot made by trailing blanks stays visible.
    while (!filled.empty() && filled.back() == " ")
        filled.pop_back();
    return filled;
}

} // namespace

TEST(SplitTokens, LinesToSlots)
{
    struct Case {
        const char* what;
        std::string line;
        std::vector<std::string> slots;
    };
    std::string many;
    std::vector<std::string> first20;
    for (int i = 1; i <= 25; ++i) {
        many += " t" + std::to_string(i);
        if (i <= 20)
            first20.push_back("t" + std::to_string(i));
    }
    const Case cases[] = {
        {"leading blanks and runs of blanks", "   CAP  1  0  C=12.345", {"CAP", "1", "0", "C=12.345"}},
        {"a trailing blank adds an empty slot", "   CAP  1  0  C=12.345 ", {"CAP", "1", "0", "C=12.345", ""}},
        {"several trailing blanks add one", "CKT   ", {"CKT", ""}},
        {"only blanks give an empty slot 1", "     ", {""}},
        {"an empty line fills nothing", "", {}},
        {"one token", "CKT", {"CKT"}},
        {"a tab belongs to its token", "a\tb  c\t", {"a\tb", "c\t"}},
        {"comment without a blank after !", "!text here", {"!text", "here"}},
        {"tokens after the 20th are dropped", many, first20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(split(c.line), c.slots) << c.what;
}

TEST(SplitTokens, SlotsPastTheLastFilledKeepTheirText)
{
    TokenTable t;
    // A filler other than a blank shows which slots the split leaves alone; with blank_tokens() an
    // untouched slot and a blanked one would look the same.
    t.fill("x");
    split_tokens("A B", t);
    EXPECT_EQ(slot(t, 1), "A");
    EXPECT_EQ(slot(t, 2), "B");
    EXPECT_EQ(slot(t, 3), "x");
    EXPECT_EQ(slot(t, 20), "x");
    // An empty line writes no slot, so "A" survives from the previous call. Code that reuses a
    // table must blank it first if old tokens may not leak into the next line.
    split_tokens("", t);
    EXPECT_EQ(slot(t, 1), "A");
}

TEST(ValueAfterEquals, NumberTextAndItsValue)
{
    struct Case {
        const char* slot;
        const char* text;
        double value;
    };
    // In "C=1.5EX3" the E is followed by X, so both are dropped and the remaining pieces join as
    // 1.53.
    const Case cases[] = {
        {"C=12.345", " 12.345", 12.345},
        {"L=4.7", " 4.7", 4.7},
        {"C=", " ", 0},
        {"12.3", " 12.3", 12.3}, // the value slot of a separated form
        {"C=318.310pf", " 318.310", 318.310},
        {"L=795.775NH", " 795.775", 795.775},
        {"C=-5.20", " -5.20", -5.2},
        // Exponents are part of the number.
        {"C=1.5E3", " 1.5E3", 1500},
        {"C=1.5e-3", " 1.5e-3", 0.0015},
        {"L=2.E+2", " 2.E+2", 200},
        // A letter that starts no exponent is left out.
        {"C=1E", " 1", 1},
        {"C=pE3", " 3", 3},
        {"C=1.5EX3", " 1.53", 1.53},
        // Only the first "=" counts; other characters from 32 to 57 stay.
        {"a=b=3", " 3", 3},
        {"C=1,5", " 1,5", 0},
        {"C=1 5", " 1 5", 0},
        {"C=1\t", " 1\t", 0},
        {"C=1e999", " 1e999", 0}, // too large for a real
        {"C=\xe9"
         "5",
         " 5", 5},
    };
    for (const Case& c : cases) {
        const std::string text = value_after_equals(c.slot);
        EXPECT_EQ(text, c.text) << c.slot;
        // The whole text has to be a number: " 1,5" gives 0, not the leading 1.
        EXPECT_DOUBLE_EQ(text_real(text), c.value) << c.slot;
    }
}

TEST(NodeText, IntegersOrZero)
{
    EXPECT_EQ(text_int("12"), 12);
    EXPECT_EQ(text_int(" 3"), 3);
    EXPECT_EQ(text_int("0"), 0);
    EXPECT_EQ(text_int("x"), 0);
    EXPECT_EQ(text_int(" "), 0);
    // A fraction is not truncated to 1, and the integer below is rejected as out of range, not
    // clamped.
    EXPECT_EQ(text_int("1.5"), 0);
    EXPECT_EQ(text_int("99999"), 0);
}

TEST(WriteTokens, EverySlotAndOneBlank)
{
    TokenTable t = blank_tokens();
    EXPECT_EQ(write_tokens(t), std::string(40, ' '));
    split_tokens("CKT", t);
    slot(t, 1) = "BLK";
    // "BLK" and its blank take 4 characters, the other 19 slots 2 each: 42 in all.
    EXPECT_EQ(write_tokens(t), "BLK" + std::string(39, ' '));
    split_tokens("A B ", t); // slot 3 empty
    EXPECT_EQ(write_tokens(t), "A B  " + std::string(17 * 2, ' '));
    EXPECT_EQ(write_tokens(t).size(), 5u + 34u);
}

TEST(CutLine, KeepsTheFirst255Characters)
{
    // The line has 257 characters; "b" is the 255th, so only "cd" is cut.
    const std::string long_line = std::string(254, 'a') + "bcd";
    EXPECT_EQ(cut_line(long_line), std::string(254, 'a') + "b");
    EXPECT_EQ(cut_line("short"), "short");
}
