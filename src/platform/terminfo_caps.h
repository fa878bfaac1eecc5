// Terminfo look-ups kept in a file of their own: <term.h> defines every
// capability name as a macro, which would clash with ordinary names.
#pragma once

#include <string>

namespace platform {

// The string capability of the current terminal, empty when it has none.
std::string terminfo_string(const char* name);
// The boolean and numeric capabilities: false, or -1, when it has none.
bool terminfo_flag(const char* name);
int terminfo_number(const char* name);

// True when the terminal type of standard output is known and can move the
// cursor anywhere (has "cup").  Leaves no terminal description loaded.
bool terminal_can_address();

} // namespace platform
