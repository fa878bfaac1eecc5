// Terminfo look-ups kept in a file of their own: <term.h> defines every
// capability name as a macro, which would clash with ordinary names.
#pragma once

#include <string>

namespace platform {

// The string capability of the current terminal, empty when it has none.
std::string terminfo_string(const char* name);

} // namespace platform
