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
        {"check", "--values", "E13", "a.ckt"},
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

// Stock values, Q, windings and the parts list: what each option takes,
// and one line for each mistake.
TEST(CommandArgs, PartsOptions)
{
    const tvx::CommandArgs a = args_of({"check",  "--values", "E6",         "--values-c",    "E24",
                                        "--fit",  "--single", "--fitted",   "f.ckt",         "--as-wound",
                                        "--q-l",  "150@14",   "--q-c=1000", "--coil",        "toroid:t-50-6",
                                        "--wire", "22",       "--bom",      "--json=j.json", "in.ckt"});
    ASSERT_EQ(a.command, tvx::Command::Check) << a.error;
    EXPECT_EQ(*a.values, tvx::ESeries::E6);
    EXPECT_EQ(*a.values_c, tvx::ESeries::E24);
    EXPECT_FALSE(a.values_l);
    EXPECT_TRUE(a.fit && a.single && a.as_wound);
    EXPECT_EQ(a.fitted, "f.ckt");
    EXPECT_EQ(a.q_l->q, 150);
    EXPECT_EQ(a.q_l->at_hz, 14e6);
    EXPECT_EQ(a.q_c->q, 1000);
    EXPECT_EQ(a.q_c->at_hz, 0);
    EXPECT_EQ(a.coil.kind, tvx::CoilChoice::Kind::Toroid);
    EXPECT_EQ(a.coil.core->name, "T50-6");
    EXPECT_EQ(a.coil.gauge, 22);
    EXPECT_TRUE(a.bom);
    EXPECT_EQ(a.bom_file, "");
    EXPECT_TRUE(a.json);
    EXPECT_EQ(a.json_file, "j.json");

    const struct {
        const char* coil;
        double mils;
    } air[] = {{"air:18:250", 250}, {"air:18:6.35mm", 250}, {"air:18:0.25in", 250}, {"air:40:3mils", 3}};
    for (const auto& c : air) {
        const tvx::CommandArgs b = args_of({"check", "--coil", c.coil, "x.ckt"});
        ASSERT_EQ(b.command, tvx::Command::Check) << b.error;
        EXPECT_EQ(b.coil.kind, tvx::CoilChoice::Kind::Air);
        EXPECT_EQ(b.coil.gauge, c.coil[5] == '8' ? 18 : 40);
        EXPECT_NEAR(b.coil.diameter_mils, c.mils, 1e-9) << c.coil;
    }
    const tvx::CommandArgs s = args_of({"spice", "--q-l", "100", "--q-at", "14", "x.ckt"});
    ASSERT_EQ(s.command, tvx::Command::Spice) << s.error;
    EXPECT_EQ(*s.q_at_mhz, 14);

    const struct {
        std::vector<std::string> args;
        const char* error;
    } wrong[] = {
        {{"--values", "E13"}, "--values takes E6, E12, E24, E48 or E96, not \"E13\""},
        {{"--values-l", "E5"}, "--values-l takes E6, E12, E24, E48 or E96, not \"E5\""},
        {{"--q-l", "0"},
         "--q-l takes a Q above 0 and up to 1e12, or Q@MHZ for a Q stated at a frequency (0.000001 to 1e9 "
         "MHz) "
         "and scaled as sqrt(f), not \"0\""},
        {{"--q-c", "100@0"},
         "--q-c takes a Q above 0 and up to 1e12, or Q@MHZ for a Q stated at a frequency (0.000001 to 1e9 "
         "MHz) "
         "and scaled as sqrt(f), not \"100@0\""},
        {{"--coil", "air:50:0"},
         "--coil takes air:GAUGE:DIAMETER (an even AWG gauge from 8 to 40, the inside diameter above 0 in "
         "mils, "
         "or with mm or in) or toroid:CORE, not \"air:50:0\""},
        {{"--coil", "air:18:0"},
         "--coil takes air:GAUGE:DIAMETER (an even AWG gauge from 8 to 40, the inside diameter above 0 in "
         "mils, "
         "or with mm or in) or toroid:CORE, not \"air:18:0\""},
        {{"--coil", "wood:3"},
         "--coil takes air:GAUGE:DIAMETER (an even AWG gauge from 8 to 40, the inside diameter above 0 in "
         "mils, "
         "or with mm or in) or toroid:CORE, not \"wood:3\""},
        {{"--wire", "27", "--coil", "toroid:T50-6"},
         "--wire takes an even AWG gauge from 8 to 40, not \"27\""},
        {{"--wire", "26", "--coil", "air:18:250"},
         "--wire goes with --coil toroid:CORE (an air coil names its own gauge)"},
        {{"--fit"}, "--fit needs --values, --values-c or --values-l"},
        {{"--single", "--values", "E12"}, "--single goes with --fit"},
        {{"--as-wound"}, "--as-wound needs --coil"},
        {{"--fitted", "f.ckt", "--values", "E12"}, "--fitted needs --fit or --as-wound"},
        {{"--fit=yes", "--values", "E12"}, "--fit takes no value"},
        {{"--bom", "--json"},
         "--bom and --json cannot both go to standard output: name a file for one (--bom=FILE)"},
        {{"--bom", "--table"}, "--table and a --bom or --json on standard output exclude each other"},
        {{"--bom=", "--values", "E12"}, "--bom= needs a file name"},
        {{"--bom=p.csv", "--json=p.csv"}, "--bom and --json name the same file"},
        {{"--values", "E12", "--fit", "--fitted", "x.svg", "--svg", "x.svg"},
         "--svg and --fitted name the same file"},
    };
    for (const auto& w : wrong) {
        std::vector<std::string> words = {"check"};
        words.insert(words.end(), w.args.begin(), w.args.end());
        words.push_back("a.ckt");
        const tvx::CommandArgs bad = args_of(words);
        EXPECT_EQ(bad.command, tvx::Command::Usage) << w.error;
        EXPECT_EQ(bad.error, w.error);
    }
    // The toroid refused names every core it knows.
    const tvx::CommandArgs t = args_of({"check", "--coil", "toroid:T99-9", "a.ckt"});
    EXPECT_EQ(t.error.rfind("--coil toroid:T99-9: no such core; the cores are T37-2, T37-6, ", 0), 0u)
        << t.error;
    EXPECT_NE(t.error.find("FT240-61"), std::string::npos);
    // spice takes the Q options only.
    EXPECT_EQ(args_of({"spice", "--fit", "a.ckt"}).error, "unknown option --fit");
    EXPECT_EQ(args_of({"check", "--q-at", "14", "a.ckt"}).error, "unknown option --q-at");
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
