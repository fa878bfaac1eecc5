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
    EXPECT_NE(coilwind::help_text().find("--version"), std::string::npos);
}
