// Analysis benchmark: the response of a 15-element ladder at 1000
// frequencies, timed in-process, beside ngspice running the deck that
// "trovex spice" writes for the same netlist and points.
//
//   check_bench [runs]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "analysis/netlist_reader.h"
#include "analysis/response.h"
#include "analysis/spice_deck.h"
#include "ladder/describe.h"
#include "ladder/scaling.h"
#include "netlist/netlist_text.h"

namespace {

using clock_type = std::chrono::steady_clock;

constexpr double aim_ms = 10.0;
constexpr int points = 1000;

double ms_since(clock_type::time_point t0)
{
    return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A 15-pole 0.1 dB Chebychev band-pass as the program saves it: 15 PLC and
// SLC elements, 8 nodes.
std::string netlist()
{
    tvx::DesignState ds;
    ds.ftype = tvx::BandPass;
    ds.poles = 15;
    ds.freq = 50e6;
    ds.bw = 10e6;
    ds.ripple = 0.1;
    ds.ripple_bw = true;
    ds.zsrc = 50;
    ds.zload = 50;
    tvx::compute_ladder(ds);
    return tvx::join_crlf(tvx::netlist_lines(ds, tvx::describe_ladder(ds), ds.freq));
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const tvx::NetlistRead r = tvx::read_netlist(netlist());
    if (!r.ok) {
        std::fprintf(stderr, "check_bench: %s\n", r.message.c_str());
        return 1;
    }
    const tvx::Terminations t;
    const double from = 15e6;
    const double to = 150e6;
    const std::vector<double> hz = tvx::log_sweep(from, to, points);

    std::vector<double> ours;
    double sink = 0;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = clock_type::now();
        const std::vector<tvx::ResponsePoint> pts = tvx::analyse(r.net, t, hz);
        ours.push_back(ms_since(t0));
        sink += pts[points / 2].s21_db;
    }

    // ngspice on the same deck, whole runs of the program as a user makes them.
    char path[] = "/tmp/trovex-bench-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0)
        return 1;
    std::string deck;
    for (const std::string& l : tvx::spice_deck(r.net, t, from, to, points, {"check_bench"}))
        deck += l + "\n";
    const bool written = ::write(fd, deck.data(), deck.size()) == static_cast<ssize_t>(deck.size());
    ::close(fd);
    std::vector<double> spice;
    std::vector<double> spice_analysis; // what ngspice reports for its analysis alone
    const std::string cmd = std::string("ngspice -b ") + path + " 2>&1";
    for (int i = 0; written && i < std::min(runs, 10); ++i) {
        const auto t0 = clock_type::now();
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p)
            break;
        std::string out;
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        if (::pclose(p) != 0) {
            spice.clear();
            break;
        }
        spice.push_back(ms_since(t0));
        const std::string key = "Total analysis time (seconds) =";
        const std::size_t at = out.find(key);
        if (at != std::string::npos)
            spice_analysis.push_back(std::atof(out.c_str() + at + key.size()) * 1000);
    }
    ::unlink(path);

    const double m = median(ours);
    std::printf("15-element band-pass, %d points, %d runs (checksum %.3f)\n", points, runs, sink);
    std::printf("trovex analysis: median %.3f ms, best %.3f ms (aim: under %.0f ms) %s\n", m,
                *std::min_element(ours.begin(), ours.end()), aim_ms, m < aim_ms ? "ok" : "SLOW");
    if (spice.empty()) {
        std::printf("ngspice: not run (is it installed?)\n");
    } else {
        const double s = median(spice);
        std::printf("ngspice -b on the same deck: median %.1f ms for the whole run", s);
        if (!spice_analysis.empty())
            std::printf(", %.1f ms of it its own analysis time", median(spice_analysis));
        std::printf("\nratio ngspice / trovex: %.1f for the whole run", s / m);
        if (!spice_analysis.empty() && median(spice_analysis) > 0)
            std::printf(", %.1f for the analysis alone", median(spice_analysis) / m);
        std::printf("\n");
    }
    return m < aim_ms ? 0 : 1;
}
