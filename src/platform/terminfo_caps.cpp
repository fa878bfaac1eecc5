#define NCURSES_WIDECHAR 1
#include "platform/terminfo_caps.h"

#include <curses.h>
#include <term.h>

namespace platform {

std::string terminfo_string(const char* name)
{
    char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1))
        return {};
    return s;
}

} // namespace platform
