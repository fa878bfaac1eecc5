// Analysis benchmark: how far the engine is from what the core can do.
//
// In the same run it measures this core's double-precision peak (16
// independent chains of multiply-adds at the widest vector width the CPU
// has, in registers) and, for every network and number of points:
//  - ns per element per point of the analysis alone on one core, without
//    and with the group delay (medians of alternating runs);
//  - the ratio to the bound: 16 flops per lossless element and point (the
//    8 multiply-adds of its ABCD step), 32 for an element with loss, at the
//    peak;
//  - the ratio of the numpy ABCD peer (bench/abcd_peer.py, its compute
//    time) to the engine without the delay;
//  - the speed-up on 2, 4, 8 and all threads.
// Then whole processes: the default "trovex check FILE" of LC chains of 31,
// 63 and 198 sections against "ngspice -b" on the deck of "trovex spice"
// (and the slope of the check's time over the size), the default check of
// a file of each class against "trovex --version", and "--s2p" at 100k
// points against the same check without it, each pair run in alternation.
//
//   check_bench [runs [NAME]]   (build type Release for figures worth quoting;
//                               NAME: only the networks whose name has it)
//
// The single-core figures run on the first CPU this process may use; the
// threads on all of them: "taskset -c 4-11 check_bench" gives a quiet set.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <immintrin.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "analysis/engine.h"
#include "analysis/netlist_parser.h"
#include "analysis/parallel.h"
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

// An LC chain of n sections: a 50 ohm line of 250 nH and 100 pF sections.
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

struct Design {
    std::string name;
    std::string bytes;
    double f1 = 1e6; // the sweep of the analysis figures
    double f2 = 100e6;
};

// The peak: 16 chains of x = x * a + b, each a vector of the widest width,
// kept in registers; flops per ns.
constexpr int peak_chains = 16;
constexpr long peak_steps = 20000000;

__attribute__((target("avx512f"))) double peak_avx512()
{
    // Loaded and stored rather than set and reduced: GCC 12 warns on those
    // in a function of another target.
    double init[8];
    __m512d x[peak_chains];
    for (int k = 0; k < peak_chains; ++k) {
        std::fill(init, init + 8, 1.0 + k * 1e-3);
        x[k] = _mm512_loadu_pd(init);
    }
    std::fill(init, init + 8, 0.999999);
    const __m512d a = _mm512_loadu_pd(init);
    std::fill(init, init + 8, 1e-6);
    const __m512d b = _mm512_loadu_pd(init);
    const auto t0 = clock_type::now();
    for (long i = 0; i < peak_steps; ++i) {
        for (int k = 0; k < peak_chains; ++k)
            x[k] = _mm512_fmadd_pd(x[k], a, b);
    }
    const double ns = std::chrono::duration<double, std::nano>(clock_type::now() - t0).count();
    double sink = 0;
    for (int k = 0; k < peak_chains; ++k) {
        _mm512_storeu_pd(init, x[k]);
        for (double v : init)
            sink += v;
    }
    if (sink == 12345.678)
        std::printf(" ");
    return 2.0 * 8 * peak_chains * static_cast<double>(peak_steps) / ns;
}

__attribute__((target("avx2,fma"))) double peak_avx2()
{
    __m256d x[peak_chains];
    for (int k = 0; k < peak_chains; ++k)
        x[k] = _mm256_set1_pd(1.0 + k * 1e-3);
    const __m256d a = _mm256_set1_pd(0.999999);
    const __m256d b = _mm256_set1_pd(1e-6);
    const auto t0 = clock_type::now();
    for (long i = 0; i < peak_steps; ++i) {
        for (int k = 0; k < peak_chains; ++k)
            x[k] = _mm256_fmadd_pd(x[k], a, b);
    }
    const double ns = std::chrono::duration<double, std::nano>(clock_type::now() - t0).count();
    double sink = 0;
    alignas(32) double lanes[4];
    for (int k = 0; k < peak_chains; ++k) {
        _mm256_store_pd(lanes, x[k]);
        sink += lanes[0] + lanes[1] + lanes[2] + lanes[3];
    }
    if (sink == 12345.678)
        std::printf(" ");
    return 2.0 * 4 * peak_chains * static_cast<double>(peak_steps) / ns;
}

double peak_flops_per_ns(const char*& width)
{
    std::vector<double> v;
    const bool wide = __builtin_cpu_supports("avx512f");
    width = wide ? "AVX-512, 8 doubles" : "AVX2, 4 doubles";
    for (int i = 0; i < 5; ++i)
        v.push_back(wide ? peak_avx512() : peak_avx2());
    return median(v);
}

cpu_set_t affinity_now()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    return set;
}

// Pins the calling thread to the first CPU of set.
void pin_first(const cpu_set_t& set)
{
    for (int c = 0; c < CPU_SETSIZE; ++c) {
        if (CPU_ISSET(c, &set)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(c, &one);
            sched_setaffinity(0, sizeof one, &one);
            return;
        }
    }
}

double sweep_ms(tvx::Engine& e, const std::vector<double>& hz, std::vector<tvx::ResponsePoint>& out,
                bool delay)
{
    const auto t0 = clock_type::now();
    tvx::engine_sweep(e, hz.data(), hz.size(), out.data(), delay, false);
    return ms_since(t0);
}

// |S21| and |S11| dB alone (what the plots ask).
double sweep_db_ms(tvx::Engine& e, const std::vector<double>& hz, std::vector<double>& s21,
                   std::vector<double>& s11)
{
    const auto t0 = clock_type::now();
    tvx::engine_sweep_db(e, hz.data(), hz.size(), s21.data(), s11.data());
    return ms_since(t0);
}

// Least-squares slope of log t over log n.
double slope(const std::vector<double>& n, const std::vector<double>& t)
{
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const double k = static_cast<double>(n.size());
    for (std::size_t i = 0; i < n.size(); ++i) {
        const double x = std::log(n[i]);
        const double y = std::log(t[i]);
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    return (k * sxy - sx * sy) / (k * sxx - sx * sx);
}

// Two commands in alternation, runs times each: their median wall times.
std::pair<Timing, Timing> alternate(const std::vector<std::string>& a, const std::vector<std::string>& b,
                                    const std::string& out_path, int runs, bool b_is_ngspice)
{
    std::vector<double> ta;
    std::vector<double> tb;
    std::vector<double> inner;
    for (int i = 0; i < runs; ++i) {
        const double x = spawn_ms(a, out_path);
        const double y = spawn_ms(b, out_path);
        if (x < 0 || y < 0)
            return {};
        ta.push_back(x);
        tb.push_back(y);
        if (b_is_ngspice) {
            const std::string out = read_bytes(out_path);
            const std::string key = "Total analysis time (seconds) =";
            const std::size_t at = out.find(key);
            if (at != std::string::npos)
                inner.push_back(std::atof(out.c_str() + at + key.size()) * 1000);
        }
    }
    return {{median(ta), -1}, {median(tb), inner.empty() ? -1 : median(inner)}};
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string only = argc > 2 ? argv[2] : "";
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
    const cpu_set_t all_cpus = affinity_now();
    const int all_threads = tvx::default_thread_count();
    pin_first(all_cpus);

    const char* width = "";
    const double peak = peak_flops_per_ns(width);
    tvx::Engine probe = tvx::make_engine(tvx::read_netlist(chain_file(3)).net, {});
    std::printf(
        "Peak of this core: %.1f GFLOP/s (%s, 16 chains of multiply-adds); the engine's path: %s.\n"
        "Bound: 16 flops per lossless element and point, 32 with loss: %.3f ns per lossless element.\n"
        "Medians of %d runs, one core (the first this process may use) but for the threads; %d CPUs.\n\n",
        peak, width, tvx::path_name(probe.path), 16 / peak, runs, all_threads);

    const Design nets[] = {
        {"elliptic 3", netfiles::elliptic_file(10, 20, 1, 30)},
        {"elliptic 7", netfiles::elliptic_file(10, 13, 3, 50)},
        {"elliptic 15", netfiles::elliptic_file(10, 11, 7, 60)},
        {"elliptic 31", netfiles::elliptic_file(10, 10.5, 15, 80)},
        {"15-pole BP", netfiles::ladder_file(tvx::BandPass, 15, 50, 0.1, 10), 10e6, 250e6},
        {"15-res NBP Q", netfiles::fixture("analysis/nbp_bw15_10mhz_matched_q300.ckt"), 5e6, 20e6},
        {"chain 31", chain_file(31), 1e6, 200e6},
        {"chain 63", chain_file(63), 1e6, 200e6},
        {"chain 198", chain_file(198), 1e6, 200e6},
    };
    std::printf("%-13s %5s %8s | %8s %8s %5s | %6s %6s | %7s %5s | %8s %6s | %5s %5s %5s %5s\n", "network",
                "elems", "points", "ns/el/pt", "+delay", "x", "bound", "x", "dB only", "x", "numpy", "x",
                "2 thr", "4 thr", "8 thr", "all");
    std::printf("%-13s %5s %8s | %8s %8s %5s | %6s %6s | %7s %5s | %8s %6s | %5s %5s %5s %5s\n", "", "", "",
                "no delay", "delay", "delay", "ns", "bound", "ns/el/pt", "bound", "ns/el/pt", "faster", "",
                "", "", "");
    double sink = 0;
    for (const Design& d : nets) {
        if (d.name.find(only) == std::string::npos)
            continue;
        const tvx::NetlistRead r = tvx::read_netlist(d.bytes);
        if (!r.ok) {
            std::fprintf(stderr, "check_bench: %s: %s\n", d.name.c_str(), r.message.c_str());
            return 1;
        }
        const tvx::Terminations t;
        double flops = 0;
        for (const tvx::NetElement& e : r.net.elements)
            flops += e.l.q > 0 || e.c.q > 0 ? 32 : 16;
        const double elems = static_cast<double>(r.net.elements.size());
        const double bound = flops / elems / peak; // ns per element per point
        std::ofstream(dir + "/ladder.txt") << ladder_text(r.net, t, d.f1, d.f2);
        tvx::Engine one = tvx::make_engine(r.net, t);
        for (int points : {1000, 10000, 100000, 1000000}) {
            const std::vector<double> hz = tvx::log_sweep(d.f1, d.f2, points);
            std::vector<tvx::ResponsePoint> out(hz.size());
            const double work = static_cast<double>(points) * elems;
            const int n = std::clamp(static_cast<int>(4e8 / work), 3, 4 * runs);
            std::vector<double> plain;
            std::vector<double> delay;
            std::vector<double> db_only;
            std::vector<double> s21(hz.size());
            std::vector<double> s11(hz.size());
            pin_first(all_cpus);
            sweep_ms(one, hz, out, false); // warm
            for (int i = 0; i < n; ++i) {
                plain.push_back(sweep_ms(one, hz, out, false));
                delay.push_back(sweep_ms(one, hz, out, true));
                db_only.push_back(sweep_db_ms(one, hz, s21, s11));
                sink += out[hz.size() / 2].s21_db + s21[hz.size() / 2];
            }
            const double ns_plain = median(plain) * 1e6 / work;
            const double ns_delay = median(delay) * 1e6 / work;
            const double ns_db = median(db_only) * 1e6 / work;
            // Threads: all CPUs again.
            sched_setaffinity(0, sizeof all_cpus, &all_cpus);
            std::vector<double> speedup;
            for (int threads : {2, 4, 8, all_threads}) {
                tvx::Engine e = tvx::make_engine(r.net, t, {threads});
                std::vector<double> base;
                std::vector<double> many;
                for (int i = 0; i < n; ++i) {
                    base.push_back(sweep_ms(one, hz, out, false));
                    many.push_back(sweep_ms(e, hz, out, false));
                }
                speedup.push_back(median(base) / median(many));
            }
            pin_first(all_cpus);
            double numpy_ns = -1;
            const bool peer_too = have_numpy && work <= 4.5e8;
            if (peer_too &&
                spawn_ms({"taskset", "-c", std::to_string(sched_getcpu()), "/usr/bin/python3", peer,
                          dir + "/ladder.txt", std::to_string(points), std::to_string(std::min(n, 3))},
                         out_path) >= 0)
                numpy_ns = std::atof(read_bytes(out_path).c_str()) * 1e6 / work;
            char numpy_text[32] = "-";
            char numpy_ratio[32] = "-";
            if (numpy_ns > 0) {
                std::snprintf(numpy_text, sizeof numpy_text, "%.3f", numpy_ns);
                std::snprintf(numpy_ratio, sizeof numpy_ratio, "%.1f", numpy_ns / ns_plain);
            }
            std::printf(
                "%-13s %5d %8d | %8.3f %8.3f %5.2f | %6.3f %6.2f | %7.3f %5.2f | %8s %6s | %5.2f %5.2f "
                "%5.2f %5.2f\n",
                d.name.c_str(), static_cast<int>(elems), points, ns_plain, ns_delay, ns_delay / ns_plain,
                bound, ns_plain / bound, ns_db, ns_db / bound, numpy_text, numpy_ratio, speedup[0],
                speedup[1], speedup[2], speedup[3]);
            std::fflush(stdout);
        }
    }
    sched_setaffinity(0, sizeof all_cpus, &all_cpus);

    // Whole processes, each on the first CPU.
    const std::string cpu = std::to_string([&] {
        for (int c = 0; c < CPU_SETSIZE; ++c) {
            if (CPU_ISSET(c, &all_cpus))
                return c;
        }
        return 0;
    }());
    auto pinned = [&](std::vector<std::string> words) {
        words.insert(words.begin(), {"taskset", "-c", cpu});
        return words;
    };
    std::printf("\nWhole processes on CPU %s, medians of %d alternating runs.\n", cpu.c_str(), 2 * runs);
    std::printf("%-34s %9s %9s %9s %7s\n", "default trovex check FILE", "check", "ngspice", "(own)", "ratio");
    std::vector<double> sizes;
    std::vector<double> times;
    for (int sections : {31, 63, 198}) {
        const std::string ckt = dir + "/chain.ckt";
        std::ofstream(ckt, std::ios::binary) << chain_file(sections);
        if (have_ngspice)
            spawn_ms({trovex, "spice", ckt}, dir + "/deck.cir");
        const auto [check, spice] =
            have_ngspice ? alternate(pinned({trovex, "check", ckt}),
                                     pinned({"ngspice", "-b", dir + "/deck.cir"}), out_path, 2 * runs, true)
                         : alternate(pinned({trovex, "check", ckt}), pinned({trovex, "--version"}), out_path,
                                     2 * runs, false);
        sizes.push_back(sections);
        times.push_back(check.ms);
        std::printf("%-34s %7.2fms %7.1fms %7.1fms %7.2f\n",
                    (std::to_string(sections) + "-section LC chain").c_str(), check.ms,
                    have_ngspice ? spice.ms : -1.0, have_ngspice ? spice.inner_ms : -1.0,
                    have_ngspice ? check.ms / spice.ms : 0.0);
    }
    std::printf("log-log slope of the check over 31, 63, 198 sections: %.2f\n\n", slope(sizes, times));

    std::printf("%-34s %9s %9s %7s\n", "default trovex check FILE", "check", "--version", "ratio");
    const Design classes[] = {
        {"Butterworth low-pass, 3", netfiles::fixture("lowpass_bw3_10mhz.ckt")},
        {"Chebychev low-pass, 7", netfiles::ladder_file(tvx::LowPass, 7, 150, 0.1)},
        {"Chebychev high-pass, 5", netfiles::ladder_file(tvx::HighPass, 5, 20, 0.1)},
        {"Chebychev band-pass, 15", netfiles::ladder_file(tvx::BandPass, 15, 50, 0.1, 10)},
        {"Chebychev band-reject, 5", netfiles::ladder_file(tvx::BandReject, 5, 50, 0.5, 10)},
        {"Bessel low-pass, 5", netfiles::fixture("bessel_lowpass_n5_10mhz.ckt")},
        {"Gaussian band-pass, 4", netfiles::fixture("gaussian6_bandpass_n4_14mhz_2mhz.ckt")},
        {"elliptic low-pass, 15 zeros", netfiles::elliptic_file(10, 10.5, 15, 80)},
        {"narrow band-pass, 15 (PLCQ)", netfiles::fixture("analysis/nbp_bw15_10mhz_matched_q300.ckt")},
    };
    for (const Design& d : classes) {
        const std::string ckt = dir + "/class.ckt";
        std::ofstream(ckt, std::ios::binary) << d.bytes;
        const auto [check, version] = alternate(pinned({trovex, "check", ckt}), pinned({trovex, "--version"}),
                                                out_path, 2 * runs, false);
        std::printf("%-34s %7.2fms %7.2fms %7.2f\n", d.name.c_str(), check.ms, version.ms,
                    check.ms / version.ms);
    }

    std::printf("\n%-34s %9s %9s %7s\n", "check --points 100000", "--s2p", "without", "ratio");
    for (const Design& d : {Design{"elliptic low-pass, 15 zeros", netfiles::elliptic_file(10, 10.5, 15, 80)},
                            Design{"198-section LC chain", chain_file(198)}}) {
        const std::string ckt = dir + "/s2p.ckt";
        std::ofstream(ckt, std::ios::binary) << d.bytes;
        const auto [with, without] = alternate(
            pinned({trovex, "check", "--threads", "1", "--points", "100000", "--s2p", dir + "/f.s2p", ckt}),
            pinned({trovex, "check", "--threads", "1", "--points", "100000", ckt}), out_path, 2 * runs,
            false);
        std::printf("%-34s %7.1fms %7.1fms %7.2f\n", d.name.c_str(), with.ms, without.ms,
                    with.ms / without.ms);
    }
    // The stock-value fit: every combination of the candidates (pairs on
    // the 7-pole low-pass: 6^7 = 279936), on all CPUs and on one, beside
    // the same check with the nearest values alone.
    std::printf("\n%-34s %9s %9s %9s %7s\n", "check --values E12 --at 300 --fit", "all CPUs", "one",
                "--values", "ratio");
    const std::string lp150 = netfiles::ladder_file(tvx::LowPass, 7, 150, 0.1);
    const std::string lp15 = netfiles::ladder_file(tvx::LowPass, 15, 10, 0.1);
    const struct {
        const char* name;
        const std::string* bytes;
        bool single;
    } fits[] = {{"Chebychev low-pass, 7, pairs", &lp150, false},
                {"Chebychev low-pass, 7, --single", &lp150, true},
                {"Chebychev low-pass, 15, --single", &lp15, true}};
    for (const auto& f : fits) {
        const std::string ckt = dir + "/fit.ckt";
        std::ofstream(ckt, std::ios::binary) << *f.bytes;
        std::vector<std::string> fit = {trovex, "check", "--values", "E12", "--at", "300", "--fit"};
        if (f.single)
            fit.push_back("--single");
        std::vector<std::string> one = fit;
        one.insert(one.end(), {"--threads", "1", ckt});
        fit.push_back(ckt);
        const auto [all, nearest] = alternate(fit, {trovex, "check", "--values", "E12", "--at", "300", ckt},
                                              out_path, 2 * runs, false);
        const Timing single_cpu =
            alternate(pinned(one), pinned({trovex, "--version"}), out_path, 2, false).first;
        std::printf("%-34s %7.1fms %7.1fms %7.1fms %7.1f\n", f.name, all.ms, single_cpu.ms, nearest.ms,
                    all.ms / nearest.ms);
    }
    if (sink == 12345.678)
        std::printf(" ");
    std::filesystem::remove_all(dir);
    return 0;
}
