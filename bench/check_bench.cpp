// Analysis benchmark, every figure a ratio against a peer run side by side
// in the same run:
//  - the analysis alone (in-process analyse) against a vectorised numpy
//    ABCD cascade of the same ladder (bench/abcd_peer.py, its compute time);
//  - the whole "trovex check --table" process against a whole "ngspice -b"
//    run of the deck "trovex spice" writes, and ngspice's own analysis time;
//  at 1k, 10k and 100k points for elliptic low-passes of 3, 7, 15 and 31
//  elements, the 198-section LC chain, and the default "trovex check FILE"
//  of the largest design of each class the program saves.
//
//   check_bench [runs]     (build type Release for figures worth quoting)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "analysis/netlist_parser.h"
#include "analysis/response.h"
#include "support/file_bytes.h"
#include "support/netlist_files.h"

extern char** environ;

namespace {

using clock_type = std::chrono::steady_clock;

double ms_since(clock_type::time_point t0)
{
    return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs argv with its standard output and error into out_path; the wall time
// in ms, or a negative value when it failed.
double spawn_ms(const std::vector<std::string>& argv, const std::string& out_path)
{
    std::vector<char*> a;
    for (const std::string& s : argv)
        a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    const auto t0 = clock_type::now();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, a[0], &fa, nullptr, a.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double ms = ms_since(t0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

struct Timing {
    double ms = -1;       // median wall time
    double inner_ms = -1; // ngspice: its own analysis time; the peer: its compute time
};

Timing repeat(const std::vector<std::string>& argv, const std::string& out_path, int runs, bool ngspice)
{
    std::vector<double> wall;
    std::vector<double> inner;
    for (int i = 0; i < runs; ++i) {
        const double ms = spawn_ms(argv, out_path);
        if (ms < 0)
            return {};
        wall.push_back(ms);
        if (ngspice) {
            const std::string out = read_bytes(out_path);
            const std::string key = "Total analysis time (seconds) =";
            const std::size_t at = out.find(key);
            if (at != std::string::npos)
                inner.push_back(std::atof(out.c_str() + at + key.size()) * 1000);
        }
    }
    return {median(wall), inner.empty() ? -1 : median(inner)};
}

// The ladder from port 1 to port 2 for the ABCD peer; "" when the network
// is no ladder (each node one series element on, shunt elements to ground).
std::string ladder_text(const tvx::Network& net, const tvx::Terminations& t, double f1, double f2)
{
    std::ostringstream out;
    out.precision(17);
    out << t.source << " " << t.load << " " << f1 << " " << f2 << "\n";
    auto arm = [&](const char* place, const tvx::NetElement& e) {
        static const std::map<tvx::ElementKind, const char*> kinds = {{tvx::ElementKind::Capacitor, "C"},
                                                                      {tvx::ElementKind::Inductor, "L"},
                                                                      {tvx::ElementKind::SeriesLC, "SLC"},
                                                                      {tvx::ElementKind::ParallelLC, "PLC"}};
        const double rl = e.l.q > 0 ? 2 * 3.141592653589793 * e.l.q_hz * e.l.value / e.l.q : 0;
        const double rc = e.c.q > 0 ? 1 / (2 * 3.141592653589793 * e.c.q_hz * e.c.value * e.c.q) : 0;
        out << place << " " << kinds.at(e.kind) << " " << e.l.value << " " << e.c.value << " " << rl << " "
            << rc << "\n";
    };
    std::vector<bool> used(net.elements.size(), false);
    int node = net.port1;
    for (std::size_t step = 0; step <= net.elements.size(); ++step) {
        for (std::size_t i = 0; i < net.elements.size(); ++i) {
            const tvx::NetElement& e = net.elements[i];
            if (!used[i] && ((e.node1 == node && e.node2 == 0) || (e.node2 == node && e.node1 == 0))) {
                used[i] = true;
                arm("shunt", e);
            }
        }
        if (node == net.port2)
            break;
        int next = -1;
        for (std::size_t i = 0; i < net.elements.size() && next < 0; ++i) {
            const tvx::NetElement& e = net.elements[i];
            if (!used[i] && (e.node1 == node || e.node2 == node)) {
                used[i] = true;
                next = e.node1 == node ? e.node2 : e.node1;
                arm("series", e);
            }
        }
        if (next < 0)
            return "";
        node = next;
    }
    return std::all_of(used.begin(), used.end(), [](bool u) { return u; }) ? out.str() : "";
}

// A 198-section LC chain: 199 nodes, a 50 ohm line of 250 nH and 100 pF
// sections.
std::string chain_file()
{
    std::string s =
        "! Touchstone .CKT file\r\n!  Type: LPF  Fo:  60\r\nDIM\r\n  IND NH\r\n  CAP PF\r\nCKT\r\n";
    s += "  CAP 1 0 C=50\r\n";
    for (int k = 1; k <= 198; ++k) {
        s += "  IND " + std::to_string(k) + " " + std::to_string(k + 1) + " L=250\r\n";
        s += "  CAP " + std::to_string(k + 1) + " 0 C=" + (k == 198 ? "50" : "100") + "\r\n";
    }
    return s + "  DEF2P 1 199\r\n";
}

struct Design {
    std::string name;
    std::string bytes;
};

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    char tmpl[] = "/tmp/trovex-check-bench-XXXXXX";
    const char* dir_c = ::mkdtemp(tmpl);
    if (!dir_c)
        return 1;
    const std::string dir = dir_c;
    const std::string trovex = TROVEX_BIN;
    const std::string peer = std::string(BENCH_DIR) + "/abcd_peer.py";
    const std::string out_path = dir + "/out.txt";
    const bool have_ngspice = spawn_ms({"ngspice", "-v"}, out_path) >= 0;
    const bool have_numpy = spawn_ms({"/usr/bin/python3", "-c", "import numpy"}, out_path) >= 0;

    // Elliptic low-passes as the program saves them: 1, 3, 7 and 15 zeros.
    const Design filters[] = {
        {"3 elements", netfiles::elliptic_file(10, 20, 1, 30)},
        {"7 elements", netfiles::elliptic_file(10, 13, 3, 50)},
        {"15 elements", netfiles::elliptic_file(10, 11, 7, 60)},
        {"31 elements", netfiles::elliptic_file(10, 10.5, 15, 80)},
    };
    const tvx::Terminations t;
    const double f1 = 1e6;
    const double f2 = 100e6;
    std::printf("Medians of %d runs.  analysis: in-process analyse (S21, S11, group delay), and without the\n"
                "delay, against the numpy ABCD peer's compute time (S21 dB and phase, S11 dB): the ratio is\n"
                "numpy / no delay.  whole: trovex check --table against ngspice -b on the deck of trovex\n"
                "spice (its own analysis time in brackets), the ratio ngspice / check.\n\n",
                runs);
    std::printf("%-12s %7s | %9s %9s %9s %6s | %9s %9s %9s %6s\n", "network", "points", "analysis",
                "no delay", "numpy", "ratio", "check", "ngspice", "(own)", "ratio");
    std::map<std::string, double> analysis_ms; // name + points
    for (const Design& d : filters) {
        const tvx::NetlistRead r = tvx::read_netlist(d.bytes);
        if (!r.ok) {
            std::fprintf(stderr, "check_bench: %s: %s\n", d.name.c_str(), r.message.c_str());
            return 1;
        }
        const std::string ckt = dir + "/f.ckt";
        std::ofstream(ckt, std::ios::binary) << d.bytes;
        std::ofstream(dir + "/ladder.txt") << ladder_text(r.net, t, f1, f2);
        for (int points : {1000, 10000, 100000}) {
            const std::vector<double> hz = tvx::log_sweep(f1, f2, points);
            const int n = points >= 100000 ? std::max(1, runs / 2) : runs;
            std::vector<double> ours;
            double sink = 0;
            for (int i = 0; i < n; ++i) {
                const auto t0 = clock_type::now();
                const std::vector<tvx::ResponsePoint> pts = tvx::analyse(r.net, t, hz);
                ours.push_back(ms_since(t0));
                sink += pts[hz.size() / 2].s21_db;
            }
            // Without the group delay, the same quantities as the peer's.
            std::vector<double> plain;
            std::vector<tvx::ResponsePoint> pts(hz.size());
            tvx::NodalSolver solver(r.net, t);
            for (int i = 0; i < n; ++i) {
                const auto t0 = clock_type::now();
                std::size_t k = 0;
                for (; k + tvx::NodalSolver::lanes <= hz.size(); k += tvx::NodalSolver::lanes)
                    solver.at_lanes(&hz[k], &pts[k], false);
                for (; k < hz.size(); ++k)
                    pts[k] = solver.at(hz[k], false);
                plain.push_back(ms_since(t0));
                sink += pts[hz.size() / 2].s21_db;
            }
            const double mine = median(ours);
            const double mine_plain = median(plain);
            analysis_ms[d.name + std::to_string(points)] = mine;
            double numpy_ms = -1;
            if (have_numpy) {
                if (spawn_ms({"/usr/bin/python3", peer, dir + "/ladder.txt", std::to_string(points),
                              std::to_string(n)},
                             out_path) >= 0)
                    numpy_ms = std::atof(read_bytes(out_path).c_str());
            }
            const std::string p = std::to_string(points);
            const std::string mhz1 = "1";
            const std::string mhz2 = "100";
            const Timing check =
                repeat({trovex, "check", "--table", "--points", p, "--from", mhz1, "--to", mhz2, ckt},
                       out_path, n, false);
            Timing spice;
            if (have_ngspice && spawn_ms({trovex, "spice", "--points", p, "--from", mhz1, "--to", mhz2, ckt},
                                         dir + "/deck.cir") >= 0)
                spice = repeat({"ngspice", "-b", dir + "/deck.cir"}, out_path, n, true);
            std::printf("%-12s %7d | %7.2fms %7.2fms %7.2fms %6.2f | %7.1fms %7.1fms %7.1fms %6.2f  (%.1f)\n",
                        d.name.c_str(), points, mine, mine_plain, numpy_ms,
                        numpy_ms > 0 ? numpy_ms / mine_plain : 0.0, check.ms, spice.ms, spice.inner_ms,
                        check.ms > 0 && spice.ms > 0 ? spice.ms / check.ms : 0.0, sink / n);
        }
    }
    const double growth = analysis_ms["31 elements100000"] / analysis_ms["15 elements100000"];
    std::printf("\n31 against 15 elements at 100k points: x%.2f (aim: at most x2.2)\n", growth);

    // The chain and the default check of each class, whole processes.
    std::printf("\n%-40s %9s %9s %6s\n", "default trovex check FILE", "check", "ngspice", "ratio");
    const Design defaults[] = {
        {"198-section LC chain", chain_file()},
        {"15-pole 0.1 dB Chebychev band-pass", netfiles::ladder_file(tvx::BandPass, 15, 50, 0.1, 10)},
        {"15-zero elliptic low-pass", netfiles::elliptic_file(10, 10.5, 15, 80)},
        {"15-resonator narrow band-pass (PLCQ)",
         netfiles::fixture("analysis/nbp_bw15_10mhz_matched_q300.ckt")},
        {"7-pole Chebychev LP, --values E12", netfiles::ladder_file(tvx::LowPass, 7, 150, 0.1)},
    };
    for (const Design& d : defaults) {
        const std::string ckt = dir + "/d.ckt";
        std::ofstream(ckt, std::ios::binary) << d.bytes;
        std::vector<std::string> args = {trovex, "check", ckt};
        if (d.name.find("--values") != std::string::npos)
            args.insert(args.begin() + 2, {"--values", "E12"});
        const Timing check = repeat(args, out_path, runs * 2, false);
        Timing spice;
        if (have_ngspice && spawn_ms({trovex, "spice", ckt}, dir + "/deck.cir") >= 0)
            spice = repeat({"ngspice", "-b", dir + "/deck.cir"}, out_path, runs, true);
        std::printf("%-40s %7.1fms %7.1fms %6.2f %s\n", d.name.c_str(), check.ms, spice.ms,
                    check.ms > 0 && spice.ms > 0 ? spice.ms / check.ms : 0.0,
                    check.ms < 10 ? "(under 10 ms)" : "(10 ms or more)");
    }
    std::filesystem::remove_all(dir);
    return 0;
}
