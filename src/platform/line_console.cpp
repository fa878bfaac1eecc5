#include "platform/line_console.h"

#include <cstdio>
#include <istream>
#include <ostream>

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace platform {

bool read_typed_line(std::istream& in, std::string& line)
{
    line.clear();
    if (!std::getline(in, line)) {
        return false;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

void write_prompt(std::ostream& out, std::string_view text)
{
    out << text;
    out.flush();
}

void write_out_line(std::ostream& out, std::string_view text)
{
    out << text << '\n';
}

bool stdout_is_terminal()
{
    return isatty(STDOUT_FILENO) == 1;
}

void clear_terminal(std::ostream& out, bool is_terminal)
{
    if (!is_terminal) {
        return;
    }
    // Whatever was written before must reach the screen before it is cleared.
    out.flush();
    int status = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
        return;
    }
    char name[] = "clear";
    const char* seq = tigetstr(name);
    if (seq != nullptr && seq != reinterpret_cast<const char*>(-1)) {
        putp(seq);
        std::fflush(stdout);
    }
    // The terminal description is loaded afresh for each clear; drop it again.
    del_curterm(cur_term);
}

} // namespace platform
