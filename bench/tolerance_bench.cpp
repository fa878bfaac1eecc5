// Monte Carlo benchmark, each figure against a peer timed in the same run:
//  - trovex's Monte Carlo (monte_carlo(): draws, sweep, requirement figures
//    with their refinement, the spread) against the engine's own time for
//    the sweeps of the same drawn values (analyse_many, no group delay, as
//    the Monte Carlo asks), on the same threads;
//    with the spread of the response and without it (the runs and their
//    figures alone);
//  - the same at 1 and 8 threads: the parallel efficiency;
//  - an ngspice Monte Carlo of the same network and points: a .control loop
//    that alters every part to a uniform draw, runs the AC analysis and
//    takes the worst |S11| and |S21|, timed for a few hundred runs and
//    scaled to the Monte Carlo's runs.
// The network is a 15-element Chebychev low-pass (15 poles, 0.1 dB, 100
// MHz), 1000 points from 10 to 400 MHz, 5 % on every part.
//
//   tolerance_bench [runs [spice_runs]]   (defaults 10000 and 200; build type
//                                          Release for figures worth quoting)

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "analysis/engine.h"
#include "analysis/netlist_parser.h"
#include "analysis/parallel.h"
#include "analysis/response.h"
#include "parts/designators.h"
#include "support/netlist_files.h"
#include "tolerance/monte_carlo.h"

extern char** environ;

namespace {

using clock_type = std::chrono::steady_clock;

double ms_since(clock_type::time_point t0)
{
    return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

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

// The best of three: the least disturbed.
template <class F>
double best_ms(F f)
{
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = clock_type::now();
        f();
        best = std::min(best, ms_since(t0));
    }
    return best;
}

// The ngspice deck: the ladder (the parts named by their designators), the
// ports as trovex spice writes them, and a loop of runs draws.
std::string spice_mc_deck(const tvx::Network& net, const std::vector<tvx::TolerancePart>& parts, double f1,
                          double f2, int points, int runs)
{
    std::ostringstream d;
    d.precision(12);
    d << "* Monte Carlo of a ladder: alter every part, AC, the worst |S11| and |S21|\n";
    d << "Vsource src 0 DC 0 AC 2\nRsource src 1 50\n";
    for (const tvx::TolerancePart& p : parts) {
        const tvx::NetElement& e = net.elements[static_cast<std::size_t>(p.element)];
        d << (p.inductor ? "L" : "C") << p.name.substr(1) << "x " << e.node1 << " " << e.node2 << " "
          << (p.inductor ? e.l.value : e.c.value) << "\n";
    }
    d << "Rload " << net.port2 << " 0 50\n";
    d << "Es21 s21 0 " << net.port2 << " 0 1\nEs11 s11 ref 1 0 1\nVref ref 0 DC 0 AC 1 180\n";
    const double decades = std::log10(f2 / f1);
    const int per_decade = static_cast<int>(std::ceil((points - 1) / decades));
    d << ".control\nset noaskquit\nrepeat " << runs << "\n";
    for (const tvx::TolerancePart& p : parts) {
        const tvx::NetElement& e = net.elements[static_cast<std::size_t>(p.element)];
        const std::string name = std::string(p.inductor ? "L" : "C") + p.name.substr(1) + "x";
        d << "  let v = " << (p.inductor ? e.l.value : e.c.value) << " * (1 + " << p.tolerance
          << " * sunif(0))\n  alter " << name << " = $&v\n";
    }
    d << "  ac dec " << per_decade << " " << f1 << " " << f2 << "\n";
    d << "  let w11 = vecmax(vdb(s11))\n  let w21 = vecmax(vdb(s21))\n  destroy "
         "all\nend\nquit\n.endc\n.end\n";
    return d.str();
}

} // namespace

int main(int argc, char** argv)
{
    const long runs = argc > 1 ? std::max(1L, std::atol(argv[1])) : 10000;
    const int spice_runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    const tvx::NetlistRead read = tvx::read_netlist(netfiles::ladder_file(tvx::LowPass, 15, 100, 0.1));
    if (!read.ok)
        return 1;
    const tvx::Network net = read.net;
    const tvx::Terminations t;
    const double f1 = 10e6;
    const double f2 = 400e6;
    const int points = 1000;
    const std::vector<double> hz = tvx::log_sweep(f1, f2, points);
    tvx::ToleranceAsked asked;
    asked.all = 0.05;
    std::vector<tvx::TolerancePart> parts;
    std::string why;
    if (!tvx::tolerance_parts(net, asked, parts, why))
        return 1;
    std::vector<tvx::Requirement> reqs;
    if (!tvx::parse_requirements("swr<=1.5@0:100,s21<=-60@200", 1e-9, 1e9, reqs, why))
        return 1;
    const tvx::FigurePlan plan = tvx::figure_plan(t, hz, reqs);

    std::printf("Monte Carlo of a %zu-element ladder, %d points, %ld runs, 5 %% uniform, requirements "
                "swr<=1.5@0:100,s21<=-60@200 (best of 3)\n\n",
                net.elements.size(), points, runs);
    std::printf("%8s %12s %12s %12s %7s %7s %14s\n", "threads", "Monte Carlo", "no spread", "engine", "ratio",
                "(all)", "element-points/s");
    double mc1 = 0;
    for (int threads : {1, 8, tvx::default_thread_count()}) {
        tvx::MonteCarloSetup setup;
        setup.parts = parts;
        setup.runs = runs;
        setup.threads = threads;
        const double mc = best_ms([&] { tvx::monte_carlo(net, plan, setup); });
        // The same without the spread of the response (its percentiles at
        // every point over the first 2000 runs): the runs and their figures.
        tvx::MonteCarloSetup bare = setup;
        bare.spread_runs = 0;
        const double mc_bare = best_ms([&] { tvx::monte_carlo(net, plan, bare); });
        // The engine alone: its entry for many value sets of one network,
        // on the same drawn values and threads.
        std::vector<tvx::ElementValues> sets;
        const tvx::ElementValues nominal = tvx::values_of(net);
        for (long i = 0; i < runs; ++i) {
            tvx::ElementValues v = nominal;
            tvx::apply_deviations(
                nominal, parts,
                tvx::run_deviations(parts, setup.distribution, setup.seed, static_cast<std::uint64_t>(i)), v);
            sets.push_back(v);
        }
        tvx::ManyOptions many;
        many.threads = threads;
        const double engine = best_ms([&] {
            tvx::analyse_many(net, t, sets, hz, many,
                              [](std::size_t, const std::vector<tvx::ResponsePoint>& p) {
                                  volatile double sink = p[0].s21_db;
                                  (void)sink;
                              });
        });
        if (threads == 1)
            mc1 = mc;
        std::printf("%8d %10.1f ms %10.1f ms %10.1f ms %7.2f %7.2f %14.3g", threads, mc, mc_bare, engine,
                    mc_bare / engine, mc / engine,
                    static_cast<double>(runs) * points * static_cast<double>(net.elements.size()) /
                        (mc / 1000));
        if (threads > 1)
            std::printf("   parallel efficiency %.2f", mc1 / (threads * mc));
        std::printf("\n");
    }

    char tmpl[] = "/tmp/trovex-tolerance-bench-XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    if (!dir)
        return 1;
    const std::string deck = std::string(dir) + "/mc.cir";
    const std::string out = std::string(dir) + "/out.txt";
    {
        std::ofstream f(deck);
        f << spice_mc_deck(net, parts, f1, f2, points, spice_runs);
    }
    const double one = spawn_ms({"ngspice", "-b", deck}, out);
    if (one < 0) {
        std::printf("\nngspice: not run (not installed, or the deck failed: %s)\n", out.c_str());
        return 0;
    }
    // Its start-up, from a loop of one run, taken off.
    {
        std::ofstream f(deck);
        f << spice_mc_deck(net, parts, f1, f2, points, 1);
    }
    const double start = spawn_ms({"ngspice", "-b", deck}, out);
    const double per_run = (one - start) / (spice_runs - 1 > 0 ? spice_runs - 1 : 1);
    tvx::MonteCarloSetup setup;
    setup.parts = parts;
    setup.runs = runs;
    setup.threads = tvx::default_thread_count();
    const double mc = best_ms([&] { tvx::monte_carlo(net, plan, setup); });
    std::printf(
        "\nngspice .control loop over alter: %d runs in %.0f ms (%.0f ms of it start-up and one run): "
        "%.3f ms a run,\nscaled to %ld runs %.0f ms; trovex on %d threads %.1f ms: %.0fx faster "
        "(%.0fx on one thread)\n",
        spice_runs, one, start, per_run, runs, per_run * static_cast<double>(runs), setup.threads, mc,
        per_run * static_cast<double>(runs) / mc, per_run * static_cast<double>(runs) / mc1);
    std::remove(deck.c_str());
    std::remove(out.c_str());
    ::rmdir(dir);
    return 0;
}
