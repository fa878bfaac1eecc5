// The command line of trovex check and trovex spice: options, values and
// their limits.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/command_args.h"

namespace {

tvx::CommandArgs args_of(const std::vector<std::string>& words)
{
    return tvx::parse_command_args(words);
}

TEST(CommandArgs, OptionsValuesAndMistakes)
{
    EXPECT_EQ(args_of({}).command, tvx::Command::Interactive);
    EXPECT_FALSE(args_of({}).no_title);
    EXPECT_TRUE(args_of({"--no-title"}).no_title);
    EXPECT_EQ(args_of({"--no-title"}).command, tvx::Command::Interactive);
    EXPECT_EQ(args_of({"--help"}).command, tvx::Command::Help);
    EXPECT_EQ(args_of({"--version"}).command, tvx::Command::Version);
    EXPECT_EQ(args_of({"check", "--help"}).command, tvx::Command::CheckHelp);
    EXPECT_EQ(args_of({"spice", "x.ckt", "--help"}).command, tvx::Command::SpiceHelp);

    const tvx::CommandArgs a =
        args_of({"check", "--source=75", "--load", "100", "--from", "1", "--to=30", "--points", "1000",
                 "--at", "20", "--at", "25", "--values", "E24", "--svg", "p.svg", "--table", "f.ckt"});
    ASSERT_EQ(a.command, tvx::Command::Check) << a.error;
    EXPECT_EQ(a.file, "f.ckt");
    EXPECT_EQ(*a.source, 75);
    EXPECT_EQ(*a.load, 100);
    EXPECT_EQ(*a.from_mhz, 1);
    EXPECT_EQ(*a.to_mhz, 30);
    EXPECT_EQ(a.points, 1000);
    EXPECT_EQ(a.at_mhz, (std::vector<double>{20, 25}));
    EXPECT_EQ(*a.values, tvx::ESeries::E24);
    EXPECT_EQ(a.svg, "p.svg");
    EXPECT_TRUE(a.table);
    EXPECT_EQ(args_of({"check", "--", "-odd.ckt"}).file, "-odd.ckt");

    const std::vector<std::vector<std::string>> wrong = {
        {"--bogus"},
        {"--no-title", "check"},
        {"check", "--no-title", "a.ckt"},
        {"design"},
        {"check"},
        {"check", "a.ckt", "b.ckt"},
        {"check", "--source", "0", "a.ckt"},
        {"check", "--source", "fifty", "a.ckt"},
        {"check", "--load"},
        {"check", "--points", "1", "a.ckt"},
        {"check", "--points", "2.5", "a.ckt"},
        {"check", "--values", "E6", "a.ckt"},
        {"check", "--from", "30", "--to", "10", "a.ckt"},
        {"check", "--frobnicate", "a.ckt"},
        {"spice", "--svg", "x.svg", "a.ckt"},
        {"check", "--at", "nan", "a.ckt"},
    };
    for (const auto& w : wrong) {
        const tvx::CommandArgs bad = args_of(w);
        EXPECT_EQ(bad.command, tvx::Command::Usage) << w.back();
        EXPECT_FALSE(bad.error.empty());
    }
}

// Frequencies from 1 mHz (1e-9 MHz, below the normalised design's edge at
// 0.16 Hz) to 1e9 MHz.  The message gives the limits.
TEST(CommandArgs, FrequenciesAndResistancesWithinTheirLimits)
{
    struct Case {
        const char* option;
        const char* value;
        const char* message; // empty: accepted
    };
    const Case cases[] = {
        {"--from", "1e-9", ""},
        {"--to", "1e9", ""},
        {"--at", "1e-9", ""},
        {"--band", "0:1e-9", ""},
        {"--source", "1e-3", ""},
        {"--load", "1e9", ""},
        {"--from", "9.9e-10", "--from takes a frequency from 1e-9 to 1e9 MHz, not \"9.9e-10\""},
        {"--to", "1e-300", "--to takes a frequency from 1e-9 to 1e9 MHz, not \"1e-300\""},
        {"--at", "1e300", "--at takes a frequency from 1e-9 to 1e9 MHz, not \"1e300\""},
        {"--at", "0", "--at takes a frequency from 1e-9 to 1e9 MHz, not \"0\""},
        {"--band", "0:9e-10",
         "--band takes F1:F2 in MHz, 0 <= F1 < F2 <= 1e9 and F2 >= 1e-9, not \"0:9e-10\""},
        {"--source", "2e9", "--source takes a resistance above 0 and up to 1e9 ohms, not \"2e9\""},
        {"--load", "-5", "--load takes a resistance above 0 and up to 1e9 ohms, not \"-5\""},
    };
    for (const Case& c : cases) {
        const tvx::CommandArgs a = args_of({"check", c.option, c.value, "a.ckt"});
        if (*c.message == 0) {
            EXPECT_EQ(a.command, tvx::Command::Check) << c.option << " " << c.value << ": " << a.error;
        } else {
            EXPECT_EQ(a.command, tvx::Command::Usage) << c.option << " " << c.value;
            EXPECT_EQ(a.error, c.message);
        }
    }
}

} // namespace
