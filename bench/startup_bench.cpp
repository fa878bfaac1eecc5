// Start-up benchmark: runs trovex in an 80x25 pty several times and reports
// the time to its first complete screen, the bytes one highlight move sends
// to the terminal, and the peak resident memory of the program.
//
//   trovex_bench [path-to-trovex] [runs]

#include "support/vt_session.h"

#include <cstdio>

#ifdef TROVEX_HAVE_VTERM

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace vt;
using clock_type = std::chrono::steady_clock;

constexpr int timeout_ms = 10000;
constexpr int quiet_ms = 200;

constexpr double aim_first_screen_ms = 50.0;
constexpr std::size_t aim_move_bytes = 300;
constexpr long aim_peak_kb = 10 * 1024;

struct Run {
    double first_screen_ms = 0;
    std::size_t first_screen_bytes = 0;
    std::size_t move_bytes = 0;
    long peak_kb = -1;
};

// The task menu's first item is lit while the second is not: the screen
// paints in one refresh, so its last row and this show it is complete.
bool first_screen_complete(const VtSession& s)
{
    int r = -1, c = -1;
    if (!vt_find_text(s, "F1 for Help", r, c) || r != 24)
        return false;
    if (!vt_find_text(s, " Exit ", r, c) || r != 19)
        return false;
    return vt_cell_bg(s, 14, 8).index == 248 && vt_cell_bg(s, 15, 8).index == 19;
}

bool second_item_lit(const VtSession& s)
{
    return vt_cell_bg(s, 14, 8).index == 19 && vt_cell_bg(s, 15, 8).index == 248;
}

template <class Pred>
bool pump_until(VtSession& s, Pred ok, clock_type::time_point deadline)
{
    while (!ok()) {
        if (s.eof || clock_type::now() >= deadline)
            return false;
        vt_pump(s, 5);
    }
    return true;
}

// Peak resident set (VmHWM) of a running process, in kB; -1 if unknown.
long peak_resident_kb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

bool run_once(const std::string& program, const std::string& dir, Run& out, std::string& why)
{
    VtSession s;
    s.keep_raw_output = false;
    const auto t0 = clock_type::now();
    if (!vt_start(s, program, {}, 80, 25, dir)) {
        why = s.error;
        return false;
    }
    if (!pump_until(s, [&] { return first_screen_complete(s); }, t0 + std::chrono::milliseconds(timeout_ms))) {
        why = "no complete first screen:\n" + vt_screen_text(s);
        return false;
    }
    out.first_screen_ms = std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
    if (!vt_wait_quiet(s, quiet_ms, timeout_ms)) {
        why = "output did not settle after the first screen";
        return false;
    }
    out.first_screen_bytes = s.bytes_received;

    const std::size_t before = s.bytes_received;
    if (!vt_press_down(s) ||
        !pump_until(s, [&] { return second_item_lit(s); }, clock_type::now() + std::chrono::milliseconds(timeout_ms)) ||
        !vt_wait_quiet(s, quiet_ms, timeout_ms)) {
        why = "the highlight did not move:\n" + vt_screen_text(s);
        return false;
    }
    out.move_bytes = s.bytes_received - before;

    // Help open and closed, so the peak covers a window over the screen too.
    if (!vt_send(s, vt_key_f1) || !vt_wait_for_text(s, "Press Any Key to Close", timeout_ms) ||
        !vt_send(s, "q") || !pump_until(s, [&] { return second_item_lit(s); },
                                        clock_type::now() + std::chrono::milliseconds(timeout_ms)) ||
        !vt_wait_quiet(s, quiet_ms, timeout_ms)) {
        why = "help did not open and close:\n" + vt_screen_text(s);
        return false;
    }
    out.peak_kb = peak_resident_kb(s.pid);

    // Exit, then "n" to the exit question.
    int status = -1;
    if (!vt_press_up(s) || !vt_press_up(s) || !vt_press_enter(s) ||
        !vt_wait_for_text(s, "Do you want to continue?", timeout_ms) || !vt_send(s, "n") ||
        !vt_wait_exit(s, timeout_ms, status) || status != 0) {
        why = "trovex did not end normally (status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

const char* verdict(bool ok) { return ok ? "ok" : "OVER"; }

} // namespace

int main(int argc, char** argv)
{
    const std::string program = argc > 1 ? argv[1] : TROVEX_BIN;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 11;
    const std::string dir = vt_make_temp_dir();
    if (dir.empty()) {
        std::fprintf(stderr, "cannot make a working directory\n");
        return 1;
    }

    std::vector<Run> results;
    for (int i = 0; i < runs; ++i) {
        Run r;
        std::string why;
        if (!run_once(program, dir, r, why)) {
            std::fprintf(stderr, "run %d failed: %s\n", i + 1, why.c_str());
            vt_remove_temp_dir(dir);
            return 1;
        }
        results.push_back(r);
    }
    vt_remove_temp_dir(dir);

    std::vector<double> times, moves;
    long peak = 0;
    std::size_t screen_bytes = 0;
    for (const Run& r : results) {
        times.push_back(r.first_screen_ms);
        moves.push_back(static_cast<double>(r.move_bytes));
        peak = std::max(peak, r.peak_kb);
        screen_bytes = std::max(screen_bytes, r.first_screen_bytes);
    }
    const double t_med = median(times);
    const double move_med = median(moves);
    std::printf("trovex: %s, %d runs in an 80x25 pty\n", program.c_str(), runs);
    std::printf("first complete screen : median %7.1f ms (min %.1f, max %.1f)   aim < %.0f ms  %s\n", t_med,
                *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()),
                aim_first_screen_ms, verdict(t_med < aim_first_screen_ms));
    std::printf("first screen output   : %zu bytes\n", screen_bytes);
    std::printf("one highlight move    : median %7.0f bytes (min %.0f, max %.0f)   aim < %zu bytes  %s\n",
                move_med, *std::min_element(moves.begin(), moves.end()),
                *std::max_element(moves.begin(), moves.end()), aim_move_bytes,
                verdict(move_med < static_cast<double>(aim_move_bytes)));
    if (peak < 0)
        std::printf("peak resident memory  : unknown (no /proc/<pid>/status)\n");
    else
        std::printf("peak resident memory  : max %7.1f MB (VmHWM %ld kB)   aim < %.0f MB  %s\n",
                    static_cast<double>(peak) / 1024.0, peak, static_cast<double>(aim_peak_kb) / 1024.0,
                    verdict(peak < aim_peak_kb));
    return 0;
}

#else

int main()
{
    std::fprintf(stderr, "trovex_bench needs libvterm, which this build did not find\n");
    return 1;
}

#endif // TROVEX_HAVE_VTERM
