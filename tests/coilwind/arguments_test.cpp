// ctest-labels: e2e
// coilwind's command line: no arguments is the dialogue; --version and
// --help print and end with status 0; anything else is refused with 2
// before any question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coilwind/coilwind.h"
#include "support/child_process.h"
#include "version.h"

TEST(CoilwindArguments, VersionHelpAndRefusedArguments)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    };
    const std::string usage = "usage: coilwind [--version | --help]\n";
    const Case cases[] = {
        {{"--version"}, 0, std::string("coilwind ") + tvx::version_text + "\n", ""},
        {{"--help"}, 0, coilwind::help_text(), ""},
        {{"-h"}, 0, coilwind::help_text(), ""},
        {{"--verbose"}, 2, "", "coilwind: unknown argument --verbose\n" + usage},
        {{"20"}, 2, "", "coilwind: unknown argument 20\n" + usage},
        {{"--version", "--help"}, 2, "", "coilwind: one argument at most\n" + usage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const ProgramRun r = run_without_terminal(COILWIND_BIN, c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
    EXPECT_STREQ(tvx::version_text, "2.01");
    EXPECT_NE(coilwind::help_text().find("--toroid"), std::string::npos);
}

// coilwind --toroid: the turns on a core of the compiled-in table, with
// the one-layer and mix-range warnings on either side of their limits.
TEST(CoilwindArguments, ToroidTurns)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    const std::string t50 =
        "T50-6: iron powder, mix 6, AL 4 nH/turn^2, inside diameter 0.303 in, 10 to 50 MHz\n";
    const std::string t37 =
        "T37-2: iron powder, mix 2, AL 4 nH/turn^2, inside diameter 0.205 in, 2 to 30 MHz\n";
    const Case cases[] = {
        {{"--toroid", "T50-6", "--nh", "580"}, 0, t50 + "580 nH: 12 turns, giving 576 nH (-0.69 %)\n"},
        {{"--toroid", "t-50-6", "--nh", "580", "--mhz", "10"},
         0,
         t50 + "580 nH: 12 turns, giving 576 nH (-0.69 %)\n"},
        {{"--toroid", "T50-6", "--nh", "580", "--mhz", "9.9"},
         0,
         t50 + "580 nH: 12 turns, giving 576 nH (-0.69 %)\n" +
             "warning: 9.9 MHz is outside mix 6's range, 10 to 50 MHz\n"},
        // 37 turns of 26 AWG fit on a T37 (37.26 at most), 38 do not.
        {{"--toroid", "T37-2", "--nh", "5476"}, 0, t37 + "5476 nH: 37 turns, giving 5476 nH (+0.00 %)\n"},
        {{"--toroid", "T37-2", "--nh", "5776", "--wire", "26"},
         0,
         t37 + "5776 nH: 38 turns, giving 5776 nH (+0.00 %)\n" +
             "warning: 38 turns of 26 AWG do not fit in one layer on T37-2\n"},
        {{"--nh", "1", "--toroid", "FT37-43"},
         0,
         "FT37-43: ferrite, mix 43, AL 420 nH/turn^2, inside diameter 0.187 in, 0.01 to 1 MHz\n"
         "1 nH: 1 turn, giving 420 nH (+41900.00 %)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + c.args[3]);
        const ProgramRun r = run_without_terminal(COILWIND_BIN, c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
    const std::string usage = "usage: coilwind --toroid CORE --nh L [--wire GAUGE] [--mhz F]\n";
    const struct {
        std::vector<std::string> args;
        std::string first_line;
    } refused[] = {
        {{"--toroid", "T99-9", "--nh", "5"},
         "coilwind: unknown core \"T99-9\"; the cores are T37-2, T37-6, "},
        {{"--toroid", "T50-6"}, "coilwind: --toroid needs --nh, the inductance in nH\n"},
        {{"--toroid", "T50-6", "--nh", "0"},
         "coilwind: --nh takes an inductance above 0 and up to 1e12 nH, not \"0\"\n"},
        {{"--toroid", "T50-6", "--nh", "5", "--wire", "27"},
         "coilwind: --wire takes an even AWG gauge from 8 to 40, not \"27\"\n"},
        {{"--toroid", "T50-6", "--nh"}, "coilwind: --nh needs a value\n"},
        {{"--toroid", "T50-6", "--turns", "5"}, "coilwind: unknown argument --turns\n"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.first_line);
        const ProgramRun r = run_without_terminal(COILWIND_BIN, c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.substr(0, c.first_line.size()), c.first_line);
        EXPECT_EQ(r.err.substr(r.err.size() - usage.size()), usage);
    }
    // The unknown core's message lists every core of the table.
    const ProgramRun r = run_without_terminal(COILWIND_BIN, {"--toroid", "X", "--nh", "5"});
    EXPECT_NE(r.err.find("FT240-43, FT240-61\n"), std::string::npos);
    EXPECT_NE(coilwind::help_text().find("--version"), std::string::npos);
}
