// The reading of typed numbers.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "coilwind/number_text.h"

namespace {

using coilwind::parse_leading_real;
using coilwind::parse_leading_whole;
using coilwind::WholeStatus;

TEST(coil_number_text, LeadingReal)
{
    struct Case {
        const char* line;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"20", 20.0},           {"  20 gauge", 20.0},    {"\t1.5e2", 150.0},    {"+.5", 0.5},
        {"-3", -3.0},           {"0.1\t uH", 0.1},       {"", std::nullopt},    {"   ", std::nullopt},
        {"abc", std::nullopt},  {"20x", std::nullopt},   {"1,5", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt},  {"1e999", std::nullopt}, {"+", std::nullopt},   {"-", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("line \"") + c.line + "\"");
        EXPECT_EQ(parse_leading_real(c.line), c.value);
    }
}

TEST(coil_number_text, LeadingWhole)
{
    struct Case {
        const char* line;
        WholeStatus status;
        long long value;
    };
    const Case cases[] = {
        {"20", WholeStatus::whole, 20},      {" 20 gauge", WholeStatus::whole, 20},
        {"-7", WholeStatus::whole, -7},      {"+8", WholeStatus::whole, 8},
        {"20.5", WholeStatus::not_whole, 0}, {"20.0", WholeStatus::not_whole, 0},
        {"2e1", WholeStatus::not_whole, 0},  {"x", WholeStatus::not_a_number, 0},
        {"", WholeStatus::not_a_number, 0},  {"20ga", WholeStatus::not_a_number, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("line \"") + c.line + "\"");
        const coilwind::WholeNumber w = parse_leading_whole(c.line);
        EXPECT_EQ(w.status, c.status);
        if (c.status == WholeStatus::whole) {
            EXPECT_EQ(w.value, c.value);
        }
    }
}

// Values beyond the integer range stay out of the gauge range and keep
// whether they are odd, so the right messages are shown.
TEST(coil_number_text, HugeWholeNumbersKeepSignAndParity)
{
    const coilwind::WholeNumber odd = parse_leading_whole("99999999999999999999999");
    ASSERT_EQ(odd.status, WholeStatus::whole);
    EXPECT_GT(odd.value, 40);
    EXPECT_NE(odd.value % 2, 0);

    const coilwind::WholeNumber even = parse_leading_whole("-99999999999999999999998");
    ASSERT_EQ(even.status, WholeStatus::whole);
    EXPECT_LT(even.value, 8);
    EXPECT_EQ(even.value % 2, 0);
}

} // namespace
