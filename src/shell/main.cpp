// trovex: passive LC filter synthesis in a text terminal.
#include "design/design_state.h"
#include "platform/failure.h"
#include "platform/terminal_backend.h"
#include "shell/command_line.h"
#include "shell/task_loop.h"
#include "shell/title_screen.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>

namespace {

// Reports a failure that ended the program: in its window, then, once the
// terminal is given back, on standard error.
int report_failure(tvx::Ui& ui, platform::TerminalBackend& term, int code, const std::string& address,
                   const std::string& detail)
{
    try {
        tvx::error_trap(ui, code, address);
    } catch (...) {
        // The report window could not be shown; standard error still gets it.
    }
    platform::terminal_stop(term);
    for (const std::string& line : tvx::error_report_lines(code, address))
        std::fprintf(stderr, "%s\n", line.c_str());
    if (!detail.empty())
        std::fprintf(stderr, "(%s)\n", detail.c_str());
    return code == 0 ? 1 : code;
}

} // namespace

int main(int argc, char** argv)
{
    bool show_title = true;
    if (int status = 0; tvx::run_command_line(argc, argv, status, show_title))
        return status;
    if (!platform::have_terminal()) {
        std::fprintf(
            stderr,
            "trovex needs a terminal: run it in a terminal window, not with redirected input or output.\n");
        return 2;
    }
    platform::TerminalBackend term;
    platform::Console con;
    con.backend = &term;
    tvx::Ui ui{con};
    tvx::DesignState ds;
    platform::Graphics graphics;
    // The linked-in drivers and fonts are registered before the terminal is
    // taken over, so a failure is told on the plain terminal.
    std::string message;
    if (const int failed = tvx::register_linked_graphics(graphics, platform::linked_drivers(),
                                                         platform::linked_fonts(), message)) {
        std::fputs(message.c_str(), stdout);
        return failed;
    }
    terminal_start(term);
    int status = 0;
    try {
        if (const int failed = show_title ? tvx::title_screen(ui, graphics, message) : 0) {
            platform::terminal_stop(term);
            std::fputs(message.c_str(), stdout);
            platform::printer_close(ui.printer);
            return failed;
        }
        status = tvx::task_loop(ui, ds);
        platform::norm_video(con);
        platform::clr_scr(con);
        platform::terminal_stop(term);
        std::printf("%s\n", tvx::farewell_line);
    } catch (const platform::RuntimeFailure& f) {
        status = report_failure(ui, term, f.code, f.address, f.what());
    } catch (const std::bad_alloc&) {
        status = report_failure(ui, term, platform::fail_heap_overflow, "0:0", "out of memory");
    } catch (const std::exception& e) {
        status = report_failure(ui, term, 1, "0:0", e.what());
    }
    platform::printer_close(ui.printer);
    return status;
}
