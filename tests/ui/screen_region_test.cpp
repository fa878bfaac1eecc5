// The tests' golden-region helper: a block of the screen against a literal.
#include "support/scripted.h"

#include <gtest/gtest.h>

namespace {

// "AB" in white on blue at column 3 of row 2, the rest of the row blank.
struct TwoLetters : ScriptedScreen {
    TwoLetters()
    {
        platform::text_attr(con, 0x1F);
        platform::goto_xy(con, 3, 2);
        platform::write_text(con, "AB");
    }
};

TEST(ScreenRegion, EveryCellOfTheBlockCounts)
{
    TwoLetters s;
    EXPECT_TRUE(s.region(2, 2, {" AB ", "    "}));
    // A stray character beside the text, which a check of "AB" alone misses.
    platform::goto_xy(s.con, 5, 2);
    platform::write_text(s.con, "x");
    EXPECT_EQ(s.text(3, 2, 2), "AB");
    const ::testing::AssertionResult r = s.region(2, 2, {" AB ", "    "});
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("| ABx|"), std::string::npos) << r.message();
    EXPECT_FALSE(s.region(2, 1, {" AB "})); // a row off
}

TEST(ScreenRegion, ColoursByLetterAndBlanksUnchecked)
{
    TwoLetters s;
    const std::uint8_t blank = s.attr(2, 2);
    const std::map<char, std::uint8_t> legend{{'w', 0x1F}, {'.', blank}};
    EXPECT_TRUE(s.region(2, 2, {" AB "}, {".ww."}, legend));
    EXPECT_TRUE(s.region(2, 2, {" AB "}, {" w  "}, legend));
    EXPECT_FALSE(s.region(2, 2, {" AB "}, {"www."}, legend));
    EXPECT_FALSE(s.region(2, 2, {" AB "}, {".wz."}, legend)); // no such letter
    EXPECT_FALSE(s.region(2, 2, {" AC "}, {".ww."}, legend)); // the text first
}

} // namespace
