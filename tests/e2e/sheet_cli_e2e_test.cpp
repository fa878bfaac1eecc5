// ctest-labels: pty e2e
// The schematic and the build sheet from the command line: what trovex
// check and trovex design write, what they refuse, and that the same inputs
// give the same bytes.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/vt_session.h"

namespace {

bool exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

class SheetCli : public ::testing::Test {
protected:
    std::string dir = vt::vt_make_temp_dir();
    void SetUp() override { ::setenv("SOURCE_DATE_EPOCH", "1798934400", 1); }
    void TearDown() override
    {
        ::unsetenv("SOURCE_DATE_EPOCH");
        if (!dir.empty())
            vt::vt_remove_temp_dir(dir);
    }
    ProgramRun run(const std::vector<std::string>& args)
    {
        return run_without_terminal(TROVEX_BIN, args, dir);
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }
    std::string bytes(const std::string& name) { return read_bytes(dir + "/" + name); }
};

TEST_F(SheetCli, ABridgeGetsItsSummaryAndNoFileAtAll)
{
    write("bridge.ckt", "CKT\n  CAP  1  3  C=10\n  CAP  3  2  C=10\n  IND  1  2  L=100\n  IND  3  0  L=50\n"
                        "  DEF2P  1  2   FIL\n");
    const ProgramRun r = run({"check", "--s2p", "a.s2p", "--svg", "a.svg", "--schematic", "s.svg", "--sheet",
                              "s.html", "bridge.ckt"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "trovex check: not a ladder: no schematic\n");
    EXPECT_NE(r.out.find("Largest |S21|"), std::string::npos);
    for (const char* f : {"a.s2p", "a.svg", "s.svg", "s.html"})
        EXPECT_FALSE(exists(dir + "/" + f)) << f;
    // Without a schematic asked for, the same file is checked as before.
    EXPECT_EQ(run({"check", "--s2p", "a.s2p", "bridge.ckt"}).status, 0);
}

TEST_F(SheetCli, WrongCommandLinesWriteNothing)
{
    ASSERT_EQ(
        run({"design", "butterworth", "lowpass", "--freq", "14", "--poles", "5", "--z", "50", "-o", "lp.ckt"})
            .status,
        0);
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"check", "--schematic", "x", "--sheet", "x", "lp.ckt"},
         "trovex: --schematic and --sheet name the same file\n"},
        {{"check", "--svg", "x", "--sheet", "x", "lp.ckt"}, "trovex: --svg and --sheet name the same file\n"},
        {{"check", "--schematic", "lp.ckt", "lp.ckt"},
         "trovex check: --schematic lp.ckt is the netlist lp.ckt itself\n"},
        {{"design", "butterworth", "lowpass", "--freq", "14", "--poles", "5", "--z", "50", "--sheet", "-"},
         "trovex design: --sheet needs a file name; it writes no standard output\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
        EXPECT_FALSE(exists(dir + "/x"));
    }
    ::setenv("SOURCE_DATE_EPOCH", "soon", 1);
    const ProgramRun r = run({"check", "--sheet", "s.html", "lp.ckt"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "trovex check: SOURCE_DATE_EPOCH takes a whole number of seconds since 1970, up to "
                     "253402300799, not \"soon\"\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(exists(dir + "/s.html"));
}

TEST_F(SheetCli, ASheetThatCannotBeWrittenLeavesEveryOtherFileAsItWas)
{
    ASSERT_EQ(
        run({"design", "butterworth", "lowpass", "--freq", "14", "--poles", "5", "--z", "50", "-o", "lp.ckt"})
            .status,
        0);
    write("a.s2p", "old\n");
    const ProgramRun r =
        run({"check", "--s2p", "a.s2p", "--schematic", "s.svg", "--sheet", "no/such/dir/s.html", "lp.ckt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no/such/dir/s.html"), std::string::npos);
    EXPECT_EQ(bytes("a.s2p"), "old\n");
    EXPECT_FALSE(exists(dir + "/s.svg"));
}

TEST_F(SheetCli, DesignDrawsWhatCheckDrawsOfItsNetlistDatedTheSameEachTime)
{
    const std::vector<std::string> design = {"design",  "chebychev", "lowpass",  "--freq", "14",
                                             "--poles", "5",         "--ripple", "0.5",    "--z",
                                             "50",      "--zload",   "75"};
    std::vector<std::string> args = design;
    args.insert(args.end(), {"-o", "lp.ckt", "--schematic", "d.svg", "--sheet", "d.html"});
    ASSERT_EQ(run(args).status, 0);
    ASSERT_EQ(run({"check", "--schematic", "c.svg", "--sheet", "c.html", "lp.ckt"}).status, 0);
    EXPECT_EQ(bytes("d.svg"), bytes("c.svg"));
    const std::string sheet = bytes("d.html");
    EXPECT_NE(sheet.find("<title>Chebychev lowpass</title>"), std::string::npos);
    EXPECT_NE(sheet.find("Source 50 Ω, load 75 Ω (as designed)"), std::string::npos);
    EXPECT_NE(sheet.find(", 2027-01-03, from lp.ckt</p>"), std::string::npos);
    ASSERT_EQ(run(args).status, 0);
    EXPECT_EQ(bytes("d.html"), sheet);
    ::setenv("SOURCE_DATE_EPOCH", "1798934400000", 1);
    EXPECT_EQ(run(args).status, 2);
    EXPECT_EQ(bytes("d.html"), sheet);
}

// With the options of the parts, design draws the stock parts and the
// windings as check draws them from the saved netlist with the same options.
TEST_F(SheetCli, DesignDrawsTheStockPartsAndWindingsCheckDraws)
{
    const std::vector<std::string> parts = {"--values", "E12", "--coil", "toroid:T37-2"};
    std::vector<std::string> args = {"design",  "chebychev", "lowpass",  "--freq",      "14",
                                     "--poles", "7",         "--ripple", "0.1",         "--z",
                                     "50",      "-o",        "lp.ckt",   "--schematic", "d.svg"};
    args.insert(args.end(), parts.begin(), parts.end());
    const ProgramRun d = run(args);
    ASSERT_EQ(d.status, 0) << d.err;
    std::vector<std::string> check = {"check", "--schematic", "c.svg", "lp.ckt"};
    check.insert(check.begin() + 1, parts.begin(), parts.end());
    const ProgramRun c = run(check);
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(bytes("d.svg"), bytes("c.svg"));
    EXPECT_NE(bytes("d.svg").find(" t T37-2"), std::string::npos) << bytes("d.svg");
}

} // namespace
