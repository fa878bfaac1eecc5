// Threads in a check: a default check starts none, a large sweep splits
// over them and prints byte for byte what one thread prints; and the
// summary of a long chain, which refines only what it prints, against one
// that refines every extremum.

#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "analysis/engine.h"
#include "analysis/netlist_parser.h"
#include "analysis/summary.h"
#include "check/check_run.h"
#include "shell/command_args.h"
#include "support/netlist_files.h"

namespace {

std::atomic<int> threads_started{0};
std::atomic<int> most_tasks{0};

// The threads of this process now, as /proc/self/task lists them.
int tasks_now()
{
    DIR* d = ::opendir("/proc/self/task");
    if (!d)
        return -1;
    int n = 0;
    while (const dirent* e = ::readdir(d))
        n += e->d_name[0] != '.' ? 1 : 0;
    ::closedir(d);
    return n;
}

} // namespace

// Every thread this test program starts comes through here (the C++
// library's threads start with pthread_create): counted, and the tasks of
// the process seen from the new thread.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*),
                              void* arg) noexcept
{
    using Real = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static Real real = nullptr;
    if (real == nullptr) {
        void* found = ::dlsym(RTLD_NEXT, "pthread_create");
        std::memcpy(&real, &found, sizeof real);
    }
    ++threads_started;
    const int rc = real(thread, attr, start, arg);
    const int n = tasks_now();
    for (int seen = most_tasks.load(); n > seen && !most_tasks.compare_exchange_weak(seen, n);) {}
    return rc;
}

namespace {

std::string chain_file(int sections)
{
    std::string s =
        "! Touchstone .CKT file\r\n!  Type: LPF  Fo:  60\r\nDIM\r\n  IND NH\r\n  CAP PF\r\nCKT\r\n";
    s += "  CAP 1 0 C=50\r\n";
    for (int k = 1; k <= sections; ++k) {
        s += "  IND " + std::to_string(k) + " " + std::to_string(k + 1) + " L=250\r\n";
        s += "  CAP " + std::to_string(k + 1) + " 0 C=" + (k == sections ? "50" : "100") + "\r\n";
    }
    return s + "  DEF2P 1 " + std::to_string(sections + 1) + "\r\n";
}

tvx::CommandOutput check(const std::vector<std::string>& words, const std::string& bytes)
{
    const tvx::CommandArgs a = tvx::parse_command_args(words);
    EXPECT_TRUE(a.error.empty()) << a.error;
    return tvx::run_check(a, bytes, {tvx::PlotGlyphs::Ascii, 80});
}

TEST(CheckThreads, ADefaultCheckStartsNoThread)
{
    const int before = threads_started.load();
    const int tasks_before = tasks_now();
    for (const std::string& bytes :
         {chain_file(198), netfiles::fixture("analysis/nbp_bw15_10mhz_matched_q300.ckt"),
          netfiles::elliptic_file(10, 10.5, 15, 80)}) {
        const tvx::CommandOutput out = check({"check", "c.ckt"}, bytes);
        EXPECT_EQ(out.status, tvx::status_ok) << out.err;
        const tvx::CommandOutput rounded = check({"check", "--values", "E24", "--at", "70", "c.ckt"}, bytes);
        EXPECT_EQ(rounded.status, tvx::status_ok) << rounded.err;
    }
    EXPECT_EQ(threads_started.load(), before);
    EXPECT_EQ(tasks_now(), tasks_before);
}

TEST(CheckThreads, ALargeSweepPrintsTheSameOnOneThreadAndOnEight)
{
    const std::string bytes = chain_file(63);
    for (const char* what : {"--table", "--s2p"}) {
        std::vector<std::string> words = {"check", "--points", "100000", "--from", "1", "--to", "200"};
        if (std::string(what) == "--table")
            words.push_back("--table");
        else
            words.insert(words.end(), {"--s2p", "c.s2p"});
        words.push_back("c.ckt");
        std::vector<std::string> one_words = words;
        one_words.insert(one_words.begin() + 1, {"--threads", "1"});
        std::vector<std::string> eight_words = words;
        eight_words.insert(eight_words.begin() + 1, {"--threads", "8"});
        const int before = threads_started.load();
        const tvx::CommandOutput one = check(one_words, bytes);
        EXPECT_EQ(threads_started.load(), before) << what;
        const tvx::CommandOutput eight = check(eight_words, bytes);
        EXPECT_GE(threads_started.load(), before + 7) << what;
        EXPECT_GE(most_tasks.load(), 2) << what;
        EXPECT_GT(one.out.size() + one.s2p_lines.size(), 100000u) << what;
        EXPECT_TRUE(one.out == eight.out) << what;
        EXPECT_TRUE(one.s2p_lines == eight.s2p_lines) << what;
    }
}

TEST(CheckThreads, ALongChainsSummaryRefinesWhatItPrints)
{
    const tvx::NetlistRead r = tvx::read_netlist(chain_file(198));
    ASSERT_TRUE(r.ok);
    tvx::Engine e = tvx::make_engine(r.net, {});
    const tvx::FrequencyRange range = tvx::default_range(e);
    const tvx::Summary quick = tvx::summarise(e, range.from_hz, range.to_hz);
    const tvx::Summary every = tvx::summarise(e, range.from_hz, range.to_hz, 1000000);
    EXPECT_NEAR(quick.peak_db, every.peak_db, 0.001);
    EXPECT_NEAR(quick.ripple_db, every.ripple_db, 0.001);
    EXPECT_NEAR(quick.worst_return_loss_db, every.worst_return_loss_db, 0.001);
    ASSERT_GT(every.edges_hz.size(), 4u);
    ASSERT_EQ(quick.edges_hz.size(), every.edges_hz.size());
    EXPECT_NEAR(quick.edges_hz.front(), every.edges_hz.front(), every.edges_hz.front() * 1e-9);
    EXPECT_NEAR(quick.edges_hz.back(), every.edges_hz.back(), every.edges_hz.back() * 1e-9);
    const tvx::BandFigures fq = tvx::band_figures(e, 0, 60e6);
    const tvx::BandFigures fe = tvx::band_figures(e, 0, 60e6, 1000000);
    EXPECT_NEAR(fq.worst_return_loss_db, fe.worst_return_loss_db, 0.001);
    EXPECT_NEAR(fq.largest_loss_db, fe.largest_loss_db, 0.001);

    // Printed: the outermost two crossings and how many there are.
    const tvx::CommandOutput out = check({"check", "c.ckt"}, chain_file(198));
    std::smatch m;
    const std::string text = out.out;
    ASSERT_TRUE(std::regex_search(
        text, m, std::regex("-3 dB points +([0-9.]+) \\.\\.\\. ([0-9.]+) MHz \\(([0-9]+) crossings\\)\n")))
        << out.out;
    EXPECT_EQ(std::stoul(m[3].str()), every.edges_hz.size());
    EXPECT_EQ(m[1].str(), tvx::mhz_text(every.edges_hz.front()));
    EXPECT_EQ(m[2].str(), tvx::mhz_text(every.edges_hz.back()));
}

} // namespace
