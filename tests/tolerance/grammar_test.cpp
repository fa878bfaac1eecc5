// The --tolerance and --require texts: what each reads as, and where a
// text that cannot be read stops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tolerance/grammar.h"

namespace {

using tvx::Figure;
using tvx::RequirementPlace;

TEST(ToleranceGrammar, ReadsOneFigureKindsAndParts)
{
    tvx::ToleranceAsked s;
    std::string why;
    ASSERT_TRUE(tvx::parse_tolerance("5%", s, why)) << why;
    EXPECT_DOUBLE_EQ(*s.all, 0.05);
    EXPECT_FALSE(s.c || s.l);

    ASSERT_TRUE(tvx::parse_tolerance("C=5%,L=10,l2=2.5%,C3a=1%", s, why)) << why;
    EXPECT_FALSE(s.all);
    EXPECT_DOUBLE_EQ(*s.c, 0.05);
    EXPECT_DOUBLE_EQ(*s.l, 0.10);
    ASSERT_EQ(s.parts.size(), 2u);
    EXPECT_EQ(s.parts[0].name, "L2");
    EXPECT_DOUBLE_EQ(s.parts[0].tolerance, 0.025);
    EXPECT_EQ(s.parts[1].name, "C3A");
}

TEST(ToleranceGrammar, NamesTheCharacterWhereReadingStops)
{
    struct Case {
        const char* text;
        const char* where; // the part of the message that places it
    };
    const std::vector<Case> cases = {
        {"0%", "at character 1 (\"0\"): a tolerance is above 0 and below 100 %, not 0 %"},
        {"-2%", "at character 1 (\"-\")"},
        {"100%", "not 100 %"},
        {"C=5%,X=3", "at character 6 (\"X\"): expected C, L"},
        {"C=5%;L=3", "at character 5 (\";\"): expected , or the end"},
        {"L=", "at its end (character 3): expected a tolerance"},
        {"L0=2", "at character 2 (\"0\")"},
        {"L2=1,L2=3", "at character 6 (\"L\"): L2 is given twice"},
        {"5%x", "at character 3 (\"x\")"},
        {"", "needs a value"},
    };
    for (const Case& c : cases) {
        tvx::ToleranceAsked s;
        std::string why;
        EXPECT_FALSE(tvx::parse_tolerance(c.text, s, why)) << c.text;
        EXPECT_NE(why.find(c.where), std::string::npos) << c.text << ": " << why;
    }
}

TEST(RequirementGrammar, ReadsFiguresOperatorsAndPlaces)
{
    std::vector<tvx::Requirement> r;
    std::string why;
    ASSERT_TRUE(tvx::parse_requirements(
        "swr<=1.5@band,s21<=-40@300,s21<=-50@450:600,rl>=12.5@0:150,loss<=1e0@14", 1e-9, 1e9, r, why))
        << why;
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].figure, Figure::Swr);
    EXPECT_TRUE(r[0].at_most);
    EXPECT_DOUBLE_EQ(r[0].limit, 1.5);
    EXPECT_EQ(r[0].place, RequirementPlace::Band);
    EXPECT_EQ(r[0].text, "swr<=1.5@band");
    EXPECT_EQ(r[1].figure, Figure::S21);
    EXPECT_DOUBLE_EQ(r[1].limit, -40);
    EXPECT_EQ(r[1].place, RequirementPlace::Frequency);
    EXPECT_DOUBLE_EQ(r[1].f1_hz, 300e6);
    EXPECT_EQ(r[2].place, RequirementPlace::Range);
    EXPECT_DOUBLE_EQ(r[2].f1_hz, 450e6);
    EXPECT_DOUBLE_EQ(r[2].f2_hz, 600e6);
    EXPECT_EQ(r[3].figure, Figure::ReturnLoss);
    EXPECT_FALSE(r[3].at_most);
    EXPECT_DOUBLE_EQ(r[3].f1_hz, 0); // a range from d.c.
    EXPECT_EQ(r[4].figure, Figure::Loss);
    EXPECT_EQ(r[4].text, "loss<=1e0@14");
}

TEST(RequirementGrammar, NamesTheCharacterWhereReadingStops)
{
    struct Case {
        const char* text;
        const char* where;
    };
    const std::vector<Case> cases = {
        {"vswr<=2@band", "at character 1 (\"v\"): expected rl, swr, loss or s21"},
        {"swr<1.5@band", "at character 4 (\"<\"): expected <= or >="},
        {"swr<=x@band", "at character 6 (\"x\"): expected a number"},
        {"swr<=0.5@band", "at character 6 (\"0\"): an SWR is 1 or more"},
        {"swr<=1.5 @band", "at character 9 (\" \"): expected @"},
        {"swr<=1.5@bend", "at character 10 (\"b\"): expected band"},
        {"s21<=-40@0", "at character 10 (\"0\"): a frequency is from 1e-9 to 1e9 MHz"},
        {"s21<=-40@2e9", "at character 10 (\"2\"): a frequency is from 1e-9 to 1e9 MHz"},
        {"s21<=-40@300:200", "at character 14 (\"2\"): a range F1:F2 has F1 below F2"},
        {"s21<=-40@300:", "at its end (character 14)"},
        {"s21<=-40@300,", "at its end (character 14): expected rl"},
        {"s21<=-40@300MHz", "at character 13 (\"M\"): expected , or the end"},
    };
    for (const Case& c : cases) {
        std::vector<tvx::Requirement> r;
        std::string why;
        EXPECT_FALSE(tvx::parse_requirements(c.text, 1e-9, 1e9, r, why)) << c.text;
        EXPECT_NE(why.find(c.where), std::string::npos) << c.text << ": " << why;
    }
}

} // namespace
