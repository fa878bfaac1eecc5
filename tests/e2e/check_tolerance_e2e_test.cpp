// trovex check --tolerance and --require as a user runs them: the same
// bytes on standard output and in the SVG for any --threads, and a wrong
// value refused with one message, status 2 and nothing written.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/netlist_files.h"
#include "support/temp_dir.h"

namespace {

class CheckTolerance : public InTempDir {
protected:
    std::string dir;
    std::string file;
    void SetUp() override
    {
        InTempDir::SetUp();
        dir = std::filesystem::current_path().string();
        file = dir + "/lp150.ckt";
        write_bytes(file, netfiles::ladder_file(tvx::LowPass, 7, 150, 0.1));
    }
    ProgramRun run(std::vector<std::string> args) { return run_without_terminal(TROVEX_BIN, args, dir); }
};

bool exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

TEST_F(CheckTolerance, SameSeedSameBytesOnAnyThreads)
{
    std::string out;
    std::string svg;
    for (const char* threads : {"1", "2", "7"}) {
        const ProgramRun r =
            run({"check", "--tolerance", "C=5%,L=2%", "--require", "swr<=1.5@band,s21<=-40@300", "--runs",
                 "5000", "--seed", "9", "--threads", threads, "--svg", "spread.svg", "lp150.ckt"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string bytes = read_bytes(dir + "/spread.svg");
        if (out.empty()) {
            out = r.out;
            svg = bytes;
        }
        EXPECT_EQ(r.out, out) << threads << " threads";
        EXPECT_EQ(bytes, svg) << threads << " threads";
    }
    EXPECT_NE(out.find("Monte Carlo  5000 runs, seed 9, uniform within the tolerance"), std::string::npos)
        << out;
    EXPECT_NE(out.find("All requirements"), std::string::npos);
    EXPECT_NE(svg.find("<polygon"), std::string::npos);                 // the spread
    EXPECT_NE(svg.find(">swr&lt;=1.5@band</text>"), std::string::npos); // a limit line's label
}

TEST_F(CheckTolerance, WrongValuesAreRefusedAndNothingIsWritten)
{
    struct Case {
        std::vector<std::string> args;
        const char* message; // the start of the first line on standard error
    };
    const std::vector<Case> cases = {
        {{"--tolerance", "0%"}, "trovex: --tolerance: cannot read \"0%\" at character 1"},
        {{"--tolerance", "100%"}, "trovex: --tolerance: cannot read \"100%\" at character 1"},
        {{"--tolerance", "-5%"}, "trovex: --tolerance: cannot read \"-5%\" at character 1"},
        {{"--tolerance", "L9=2%"},
         "trovex check: --tolerance names L9, which the network has not (it has C1 to C4 "
         "and L1 to L3)"},
        {{"--tolerance", "5%", "--runs", "0"},
         "trovex: --runs takes a whole number from 1 to 10000000, not \"0\""},
        {{"--tolerance", "5%", "--runs", "10000001"},
         "trovex: --runs takes a whole number from 1 to 10000000"},
        {{"--require", "swr<1.5@band"},
         "trovex: --require: cannot read \"swr<1.5@band\" at character 4 (\"<\")"},
        {{"--require", "s21<=-40@2000000000"},
         "trovex: --require: cannot read \"s21<=-40@2000000000\" at character 10"},
        {{"--require", "s21<=-40@0.0000000001"},
         "trovex: --require: cannot read \"s21<=-40@0.0000000001\" at character 10 (\"0\"): a frequency is "
         "from 1e-9 to 1e9 MHz"},
        {{"--runs", "10"}, "trovex: --runs needs --tolerance"},
        {{"--tolerance", "5%", "--distribution", "gaussian"},
         "trovex: --distribution takes uniform or normal"},
        {{"--tolerance", "5%", "--threads", "0"}, "trovex: --threads takes a whole number from 1 to 1024"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"check"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"--svg", "out.svg", "lp150.ckt"});
        const ProgramRun r = run(args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.out, "") << c.message;
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err; // one line
        EXPECT_FALSE(exists(dir + "/out.svg")) << c.message;
    }
    // A band-pass file states no pass band: @band needs --band.
    write_bytes(dir + "/bp.ckt", netfiles::ladder_file(tvx::BandPass, 3, 10, 0.1, 2));
    const ProgramRun r = run({"check", "--require", "swr<=2@band", "--svg", "out.svg", "bp.ckt"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "trovex check: --require swr<=2@band: the network has no stated pass band; --band F1:F2 "
                     "gives one\n");
    EXPECT_FALSE(exists(dir + "/out.svg"));
}

TEST_F(CheckTolerance, TheReadmePictureIsWhatTheCommandWrites)
{
    // The README's spread picture, from the README's own commands.
    const ProgramRun design = run({"design", "chebychev", "lowpass", "--freq", "150", "--poles", "7",
                                   "--ripple", "0.1", "--edge", "ripple", "--z", "50", "-o", "lp150.ckt"});
    ASSERT_EQ(design.status, 0) << design.err;
    const ProgramRun r =
        run({"check", "--values-c", "E12", "--tolerance", "C=5%,L=2%", "--require",
             "swr<=1.5@band,s21<=-40@300", "--runs", "20000", "--svg", "lp150-spread.svg", "lp150.ckt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_bytes(dir + "/lp150-spread.svg"),
              read_bytes(std::string(FIXTURE_DIR) + "/../../doc/lp150-spread.svg"));
}

} // namespace

namespace {

// The number after label in text ("largest loss     1.392 dB" gives 1.392);
// -1 when label is not there.
double figure_after(const std::string& text, const std::string& label, std::size_t from = 0)
{
    const std::size_t at = text.find(label, from);
    return at == std::string::npos ? -1 : std::stod(text.substr(at + label.size()));
}

// The runs analyse the network check shows, with the finite Q of --q-l and
// --q-c: at a tolerance too small to matter, every run's pass-band loss is
// the summary's, and without the Q options it is the lossless one.
TEST_F(CheckTolerance, TheQOptionsApplyToEveryRun)
{
    for (bool with_q : {true, false}) {
        std::vector<std::string> q = {"--q-l", "50", "--q-c", "500"};
        if (!with_q)
            q.clear();
        std::vector<std::string> plain = {"check"};
        plain.insert(plain.end(), q.begin(), q.end());
        plain.push_back("lp150.ckt");
        std::vector<std::string> runs = plain;
        runs.insert(runs.begin() + 1, {"--tolerance", "0.001%", "--runs", "20", "--require", "loss<=3@band"});
        const ProgramRun summary = run(plain);
        const ProgramRun mc = run(runs);
        ASSERT_EQ(summary.status, 0) << summary.err;
        ASSERT_EQ(mc.status, 0) << mc.err;
        const double loss = figure_after(summary.out, "  largest loss     ");
        SCOPED_TRACE(with_q ? "with Q" : "lossless");
        EXPECT_NEAR(figure_after(mc.out, "\nloss<=3@band"), loss, 0.002) << mc.out; // the nominal
        const std::size_t medians = mc.out.find("\nRequirement   Median");
        ASSERT_NE(medians, std::string::npos) << mc.out;
        EXPECT_NEAR(figure_after(mc.out, "\nloss<=3@band", medians), loss, 0.002) << mc.out;
        if (with_q)
            EXPECT_GT(loss, 1.0); // the coils' Q of 50 costs more than a dB at 150 MHz
        else
            EXPECT_NEAR(loss, 0.1, 0.002); // the 0.1 dB ripple alone
    }
}

} // namespace
