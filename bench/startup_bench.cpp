// Start-up benchmark: runs trovex in an 80x25 pty several times and reports
// the time from start to the first complete frame of the graphics title
// screen and the bytes it sends (symbols, as in any terminal without
// pixel graphics), the same with a terminal that never answers the device
// attributes request, the time from the key to the complete task menu, the
// time to the first complete screen with --no-title, the bytes one
// highlight move sends, and the peak resident memory of the program.  With
// --no-title the start-up and the peak memory at the first screen are set
// beside dialog --menu showing the same items, run the same way.  Last,
// the title's symbol frame for three terminals against the least bytes
// that set its cells (those figures do not depend on the machine).
//
//   trovex_bench [path-to-trovex] [runs]

#include "support/vt_session.h"

#include <cstdio>

#include "shell/title_screen.h"
#include "support/title_frame.h"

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

constexpr double aim_title_ms = 100.0;
constexpr std::size_t aim_title_bytes = 30 * 1024;
constexpr double aim_first_screen_ms = 50.0;
constexpr std::size_t aim_move_bytes = 300;
constexpr long aim_peak_kb = 10 * 1024;

// How a run starts: through the title screen (answered by libvterm, or by a
// terminal that never answers), or with --no-title.
// silent_title: a terminal that answers nothing; quiet_title: one that
// answers the cursor position but not the device attributes.
enum class Start { title, silent_title, quiet_title, no_title, dialog };

// dialog --menu with the task menu's text and items, in the same terminal.
const std::vector<std::string> dialog_args = {
    "--title",
    "TroVex -- The Filter Design System",
    "--menu",
    "Move the highlight bar with the arrow keys to choose the option, then hit return to start.",
    "25",
    "80",
    "6",
    "1",
    "Filter Design",
    "2",
    "TVX File to ARRL Radio Designer",
    "3",
    "Compute Dual of a LPF from file",
    "4",
    "Compute Dual of a HPF from file",
    "5",
    "Filter Estimation Tools",
    "6",
    "Exit"};

// dialog's menu is complete when its last item and its buttons show.
bool dialog_complete(const VtSession& s)
{
    int r = -1, c = -1;
    return vt_find_text(s, "Exit", r, c) && vt_find_text(s, "Cancel", r, c) &&
           vt_find_text(s, "Filter Design", r, c);
}

struct Run {
    double title_ms = 0;
    std::size_t title_bytes = 0;
    double first_screen_ms = 0; // from start (--no-title) or from the title's key
    std::size_t first_screen_bytes = 0;
    std::size_t move_bytes = 0;
    long peak_kb = -1;
    long first_screen_peak_kb = -1; // at the first complete screen
};

// The title frame is complete when its last text, the prompt, stands on
// its row (the frame goes out top to bottom in one write).
bool title_complete(const VtSession& s)
{
    int r = -1, c = -1;
    return vt_find_text(s, tvx::title_prompt, r, c) && r == 23;
}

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

double ms_since(clock_type::time_point t0)
{
    return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

// Pumps until the frame is complete (its time since t0 goes to ms), then
// until the output settles; false with why set when either never happens.
template <class Pred>
bool timed_frame(VtSession& s, Pred complete, clock_type::time_point t0, const std::string& what, double& ms,
                 std::string& why)
{
    if (!pump_until(s, complete, t0 + std::chrono::milliseconds(timeout_ms))) {
        why = "no complete " + what + ":\n" + vt_screen_text(s);
        return false;
    }
    ms = ms_since(t0);
    if (!vt_wait_quiet(s, quiet_ms, timeout_ms)) {
        why = "output did not settle after the " + what;
        return false;
    }
    return true;
}

bool run_once(const std::string& program, const std::string& dir, Start start, Run& out, std::string& why)
{
    VtSession s;
    s.keep_raw_output = false;
    if (start == Start::silent_title || start == Start::quiet_title)
        s.device_attributes = "";
    if (start == Start::silent_title)
        s.cursor_position = "";
    const std::vector<std::string> args = start == Start::no_title ? std::vector<std::string>{"--no-title"}
                                          : start == Start::dialog ? dialog_args
                                                                   : std::vector<std::string>{};
    auto t0 = clock_type::now();
    if (!vt_start(s, start == Start::dialog ? "dialog" : program, args, 80, 25, dir)) {
        why = s.error;
        return false;
    }
    if (start == Start::dialog) {
        if (!timed_frame(
                s, [&] { return dialog_complete(s); }, t0, "dialog menu", out.first_screen_ms, why))
            return false;
        out.first_screen_peak_kb = peak_resident_kb(s.pid);
        return true; // the session's end stops it
    }
    if (start != Start::no_title) {
        if (!timed_frame(
                s, [&] { return title_complete(s); }, t0, "title frame", out.title_ms, why))
            return false;
        out.title_bytes = s.bytes_received;
        if (start == Start::silent_title || start == Start::quiet_title)
            return true;
        t0 = clock_type::now();
        if (!vt_press_enter(s)) {
            why = "could not press a key at the title";
            return false;
        }
    }
    const std::size_t screen_start = s.bytes_received;
    if (!timed_frame(
            s, [&] { return first_screen_complete(s); }, t0, "first screen", out.first_screen_ms, why))
        return false;
    out.first_screen_bytes = s.bytes_received - screen_start;
    out.first_screen_peak_kb = peak_resident_kb(s.pid);

    const std::size_t before = s.bytes_received;
    if (!vt_press_down(s) ||
        !pump_until(
            s, [&] { return second_item_lit(s); },
            clock_type::now() + std::chrono::milliseconds(timeout_ms)) ||
        !vt_wait_quiet(s, quiet_ms, timeout_ms)) {
        why = "the highlight did not move:\n" + vt_screen_text(s);
        return false;
    }
    out.move_bytes = s.bytes_received - before;

    // Help open and closed, so the peak covers a window over the screen too.
    if (!vt_send(s, vt_key_f1) || !vt_wait_for_text(s, "Press Any Key to Close", timeout_ms) ||
        !vt_send(s, "q") ||
        !pump_until(
            s, [&] { return second_item_lit(s); },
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

const char* verdict(bool ok)
{
    return ok ? "ok" : "OVER";
}

// One figure over the runs: median, min and max, against its aim.
template <class Get>
void report(const char* label, const std::vector<Run>& runs, Get get, const char* unit, double aim)
{
    std::vector<double> v;
    for (const Run& r : runs)
        v.push_back(static_cast<double>(get(r)));
    const double med = median(v);
    std::printf("%-34s: median %8.1f %s (min %.1f, max %.1f)", label, med, unit,
                *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    if (aim > 0)
        std::printf("   aim < %.0f %s  %s", aim, unit, verdict(med < aim));
    std::printf("\n");
}

bool run_all(const std::string& program, const std::string& dir, Start start, int runs, std::vector<Run>& out)
{
    for (int i = 0; i < runs; ++i) {
        Run r;
        std::string why;
        if (!run_once(program, dir, start, r, why)) {
            std::fprintf(stderr, "run %d failed: %s\n", i + 1, why.c_str());
            return false;
        }
        out.push_back(r);
    }
    return true;
}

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

    std::vector<Run> titled, silent, quiet, plain, dialog;
    // trovex --no-title and dialog take turns, so both see the same machine.
    bool ok = run_all(program, dir, Start::title, runs, titled) &&
              run_all(program, dir, Start::silent_title, runs, silent) &&
              run_all(program, dir, Start::quiet_title, runs, quiet);
    for (int i = 0; ok && i < runs; ++i)
        ok = run_all(program, dir, Start::no_title, 1, plain) &&
             run_all(program, dir, Start::dialog, 1, dialog);
    vt_remove_temp_dir(dir);
    if (!ok)
        return 1;

    std::printf("trovex: %s, %d runs of each start in an 80x25 pty (TERM=xterm-256color, symbols)\n",
                program.c_str(), runs);
    report(
        "title frame from start", titled, [](const Run& r) { return r.title_ms; }, "ms", aim_title_ms);
    report(
        "title frame output (from start)", titled, [](const Run& r) { return r.title_bytes; }, "bytes",
        static_cast<double>(aim_title_bytes));
    report(
        "title frame, silent terminal", silent, [](const Run& r) { return r.title_ms; }, "ms", 0);
    report(
        "title frame, no attributes answer", quiet, [](const Run& r) { return r.title_ms; }, "ms", 0);
    report(
        "task menu from the title's key", titled, [](const Run& r) { return r.first_screen_ms; }, "ms",
        aim_first_screen_ms);
    report(
        "task menu output after the key", titled, [](const Run& r) { return r.first_screen_bytes; }, "bytes",
        0);
    report(
        "first complete screen, --no-title", plain, [](const Run& r) { return r.first_screen_ms; }, "ms",
        aim_first_screen_ms);
    report(
        "first screen output, --no-title", plain, [](const Run& r) { return r.first_screen_bytes; }, "bytes",
        0);
    report(
        "one highlight move", titled, [](const Run& r) { return r.move_bytes; }, "bytes",
        static_cast<double>(aim_move_bytes));
    long peak = -1;
    for (const Run& r : titled)
        peak = std::max(peak, r.peak_kb);
    if (peak < 0)
        std::printf("peak resident memory  : unknown (no /proc/<pid>/status)\n");
    else
        std::printf("%-34s: max %7.1f MB (VmHWM %ld kB)   aim < %.0f MB  %s\n", "peak resident memory",
                    static_cast<double>(peak) / 1024.0, peak, static_cast<double>(aim_peak_kb) / 1024.0,
                    verdict(peak < aim_peak_kb));

    // Side by side with dialog: the medians, and their ratio against 1.2.
    auto med = [](const std::vector<Run>& v, auto get) {
        std::vector<double> x;
        for (const Run& r : v)
            x.push_back(static_cast<double>(get(r)));
        return median(x);
    };
    const double t_trovex = med(plain, [](const Run& r) { return r.first_screen_ms; });
    const double t_dialog = med(dialog, [](const Run& r) { return r.first_screen_ms; });
    const double m_trovex = med(plain, [](const Run& r) { return r.first_screen_peak_kb; });
    const double m_dialog = med(dialog, [](const Run& r) { return r.first_screen_peak_kb; });
    std::printf("\n--no-title against dialog --menu with the same items, %d runs each, taking turns:\n",
                runs);
    std::printf("%-34s: trovex %6.1f ms, dialog %6.1f ms, ratio %.2f   aim <= 1.20  %s\n",
                "first complete screen", t_trovex, t_dialog, t_trovex / t_dialog,
                verdict(t_trovex <= 1.2 * t_dialog));
    std::printf("%-34s: trovex %6.0f kB, dialog %6.0f kB, ratio %.2f   aim <= 1.20  %s\n",
                "peak resident at the first screen", m_trovex, m_dialog, m_trovex / m_dialog,
                verdict(m_trovex <= 1.2 * m_dialog));

    std::printf("\nthe title's symbol frame (67x25 cells) against the least bytes that set its cells:\n");
    TitleCanvas title;
    for (const SymbolCase& k : symbol_cases) {
        VtSession screen;
        const FrameFigures f = title_frame_figures(title, k, screen);
        std::printf("%-34s: %5zu bytes, least %5zu, ratio %.2f   aim <= 1.30  %s; %zu colour changes for %zu "
                    "pen changes\n",
                    k.name, f.bytes, f.least, static_cast<double>(f.bytes) / static_cast<double>(f.least),
                    verdict(f.bytes * 10 <= f.least * 13), f.colour_changes, f.pen_changes);
    }
    return 0;
}
