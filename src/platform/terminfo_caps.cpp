// Turns the two failure values of the terminfo queries into one plain "has none" answer, and
// probes the terminal type by loading its description briefly.
#define NCURSES_WIDECHAR 1
#include "platform/terminfo_caps.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace platform {

std::string terminfo_string(const char* name)
{
    char* s = tigetstr(name);
    // tigetstr gives null for a capability the terminal lacks and (char*)-1 for a name that is no
    // string capability.
    if (s == nullptr || s == reinterpret_cast<char*>(-1))
        return {};
    return s;
}

bool terminfo_flag(const char* name)
{
    return tigetflag(name) > 0;
}

int terminfo_number(const char* name)
{
    const int n = tigetnum(name);
    return n < 0 ? -1 : n;
}

bool terminal_can_address()
{
    // With a null status pointer, setupterm would print a message and exit the program instead of
    // returning an error.
    int status = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK)
        return false;
    const bool can = !terminfo_string("cup").empty();
    del_curterm(cur_term);
    return can;
}

} // namespace platform
