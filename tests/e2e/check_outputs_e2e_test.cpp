// ctest-labels: pty e2e
// The files and streams of trovex check and trovex design as a hostile user
// meets them: every output file put in place together or none, an output
// onto the netlist redirected into standard input, a table of a million
// points against one of ten thousand, signals and broken pipes that leave
// no temporary file, and closed standard descriptors.

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/vt_session.h"

namespace {

std::string fixture(const std::string& name)
{
    return std::string(FIXTURE_DIR) + "/" + name;
}

std::string quoted(const std::string& s)
{
    return "'" + s + "'";
}

// The names in dir, "." and ".." left out.
std::vector<std::string> names_in(const std::string& dir)
{
    std::vector<std::string> out;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr)
        return out;
    while (const dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..")
            out.push_back(n);
    }
    ::closedir(d);
    std::sort(out.begin(), out.end());
    return out;
}

bool has_temporary(const std::string& dir)
{
    for (const std::string& n : names_in(dir))
        if (n.find(".tmp-") != std::string::npos)
            return true;
    return false;
}

class CheckOutputs : public ::testing::Test {
protected:
    std::string dir = vt::vt_make_temp_dir();
    std::string netlist = read_bytes(fixture("lowpass_bw3_10mhz.ckt"));
    void SetUp() override { std::ofstream(dir + "/f.ckt", std::ios::binary) << netlist; }
    void TearDown() override
    {
        if (!dir.empty())
            vt::vt_remove_temp_dir(dir);
    }
    ProgramRun sh(const std::string& line) { return run_without_terminal("sh", {"-c", line}, dir); }
    const std::string trovex = quoted(TROVEX_BIN);
};

// One output that cannot be written, and no file changes: the other keeps
// its old contents, or stays absent.
TEST_F(CheckOutputs, EveryFileOrNone)
{
    struct Case {
        std::string name;
        std::string line; // the check command, in dir
        std::string kept; // the file that must keep what it held
    };
    const Case cases[] = {
        {"SVG in a missing directory", trovex + " check --s2p ok.s2p --svg /nonexistent/x.svg f.ckt",
         "ok.s2p"},
        {"S2P in a missing directory", trovex + " check --svg ok.svg --s2p /nonexistent/x.s2p f.ckt",
         "ok.svg"},
        {"standard output closed", trovex + " check --s2p ok.s2p --svg ok.svg f.ckt >&-", "ok.s2p"},
        {"table into a closed standard output", trovex + " check --table --s2p ok.s2p f.ckt >&-", "ok.s2p"},
    };
    for (const Case& c : cases) {
        for (const bool existed : {false, true}) {
            SCOPED_TRACE(c.name + (existed ? ", file there" : ", no file"));
            ::unlink((dir + "/ok.s2p").c_str());
            ::unlink((dir + "/ok.svg").c_str());
            if (existed)
                std::ofstream(dir + "/" + c.kept) << "old\n";
            const ProgramRun r = sh(c.line);
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err, "");
            if (existed) {
                EXPECT_EQ(read_bytes(dir + "/" + c.kept), "old\n");
            }
            std::vector<std::string> want = {"f.ckt"};
            if (existed)
                want.push_back(c.kept);
            std::sort(want.begin(), want.end());
            EXPECT_EQ(names_in(dir), want);
        }
    }
    const ProgramRun both = sh(trovex + " check --s2p ok.s2p --svg ok.svg f.ckt");
    EXPECT_EQ(both.status, 0) << both.err;
    EXPECT_EQ(read_bytes(dir + "/ok.svg").substr(0, 5), "<?xml");
    EXPECT_NE(read_bytes(dir + "/ok.s2p").find("# MHZ S DB R 50"), std::string::npos);
}

// The netlist redirected into standard input is caught as a named one is,
// by whatever name the output gives it.
TEST_F(CheckOutputs, NoOutputOntoTheNetlistOnStandardInput)
{
    ASSERT_EQ(::link((dir + "/f.ckt").c_str(), (dir + "/linked.ckt").c_str()), 0);
    for (const std::string option : {"--svg", "--s2p"}) {
        for (const std::string name : {"f.ckt", "./linked.ckt"}) {
            SCOPED_TRACE(option + " " + name);
            const ProgramRun r = sh(trovex + " check " + option + " " + name + " - < f.ckt");
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err,
                      "trovex check: " + option + " " + name + " is the netlist standard input itself\n");
            EXPECT_EQ(read_bytes(dir + "/f.ckt"), netlist);
        }
    }
    // From a pipe there is no file to spoil.
    const ProgramRun piped = sh("cat f.ckt | " + trovex + " check --svg f.svg -");
    EXPECT_EQ(piped.status, 0) << piped.err;
}

// The sweep of 1,000,001 points meets the sweep of 10,001 points over the
// same range exactly at each 100th point, and each of those rows is the
// same, byte for byte: the table is computed and written a chunk at a time
// without a row depending on where its chunk starts.
TEST_F(CheckOutputs, MillionPointTableMeetsTheTenThousandPointTable)
{
    auto table = [&](const std::string& points) {
        const ProgramRun r = run_without_terminal(
            TROVEX_BIN, {"check", "--table", "--from", "1", "--to", "40", "--points", points, "f.ckt"}, dir);
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::string> rows;
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);)
            rows.push_back(line);
        return rows;
    };
    const std::vector<std::string> big = table("1000001");
    const std::vector<std::string> small = table("10001");
    ASSERT_EQ(big.size(), 1000002u);
    ASSERT_EQ(small.size(), 10002u);
    EXPECT_EQ(big[0], small[0]);
    int differ = 0;
    for (std::size_t i = 0; i < 10001; ++i)
        if (big[1 + 100 * i] != small[1 + i] && ++differ < 5)
            ADD_FAILURE() << "row " << i << ": " << big[1 + 100 * i] << " against " << small[1 + i];
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(big[1].substr(0, 9), "1.000000,");
    EXPECT_EQ(big.back().substr(0, 10), "40.000000,");
    const ProgramRun over = run_without_terminal(TROVEX_BIN, {"check", "--points", "1000002", "f.ckt"}, dir);
    EXPECT_EQ(over.status, 2);
    EXPECT_EQ(over.err.substr(0, 60), "trovex: --points takes a whole number from 2 to 1000001, not");
}

// A broken pipe ends the run with SIGPIPE, and the staged file goes with it.
// (The design's netlist is small: when the pipe takes it before "true" has
// gone, the design is done and its JSON file whole.)
TEST_F(CheckOutputs, BrokenPipeLeavesNoTemporaryFile)
{
    sh(trovex + " check --table --points 1000000 --s2p x.s2p f.ckt | head -c 100 > /dev/null");
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"f.ckt"});
    for (int i = 0; i < 5; ++i) {
        sh(trovex + " design butterworth lowpass --freq 10 --poles 3 --z 50 -o - --json=j.json | true");
        EXPECT_FALSE(has_temporary(dir));
        if (names_in(dir).size() > 1) {
            const std::string json = read_bytes(dir + "/j.json");
            EXPECT_EQ(json.substr(json.size() - 2), "}\n");
            ::unlink((dir + "/j.json").c_str());
        }
    }
}

// TERM once the temporary file exists: the run ends by TERM, the file is
// gone and nothing replaced the old one.
TEST_F(CheckOutputs, TermRemovesTheTemporaryFile)
{
    for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(sig);
        std::ofstream(dir + "/x.s2p") << "old\n";
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The table goes into a pipe nobody reads: the run waits in its
            // write with the S2P file half made.
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 2);
            ::signal(sig, SIG_DFL);
            if (::chdir(dir.c_str()) != 0)
                ::_exit(98);
            ::execl(TROVEX_BIN, TROVEX_BIN, "check", "--table", "--points", "1000000", "--s2p", "x.s2p",
                    "f.ckt", static_cast<char*>(nullptr));
            ::_exit(99);
        }
        ::close(out[1]);
        bool seen = false;
        for (int i = 0; i < 500 && !seen; ++i) {
            seen = has_temporary(dir);
            if (!seen)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(seen) << "no temporary file appeared";
        ::kill(pid, sig);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(out[0]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_FALSE(has_temporary(dir));
        EXPECT_EQ(read_bytes(dir + "/x.s2p"), "old\n");
    }
}

// Closed standard descriptors: no file takes their numbers, and a closed
// standard output is a write that failed.
TEST_F(CheckOutputs, ClosedStandardDescriptors)
{
    const ProgramRun design =
        sh(trovex + " design butterworth lowpass --freq 10 --poles 3 --z 50 --json=j.json -o - >&-");
    EXPECT_EQ(design.status, 1);
    EXPECT_EQ(design.err, "trovex design: cannot write to standard output\n");
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"f.ckt"});

    const ProgramRun check = sh(trovex + " check f.ckt >&-");
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.err, "trovex: cannot write to standard output\n");

    const ProgramRun input = sh(trovex + " check - <&-");
    EXPECT_EQ(input.status, 2);
    EXPECT_EQ(input.err, "trovex check: standard input: it is a device, not a netlist file\n");

    // Standard error closed too: the status still says it.
    const ProgramRun silent = sh(trovex + " check f.ckt >&- 2>&-");
    EXPECT_EQ(silent.status, 1);
    EXPECT_EQ(silent.err, "");
}

} // namespace
