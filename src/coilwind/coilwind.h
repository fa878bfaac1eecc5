// The coil turns dialogue: asks gauge, inductance and inside diameter, shows
// the turns, and repeats while the user asks for another.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace coilwind {

// Runs calculations until the answer to "another?" is not Y or y, or the
// input ends.  is_terminal tells that out is standard output on a terminal,
// the only case in which the screen is cleared.
void run_coilwind(std::istream& in, std::ostream& out, bool is_terminal);

// What the command line asks for: no arguments run the dialogue.
enum class Start { dialogue, version, help, usage };

// args: the arguments after the program name.
Start start_from_arguments(const std::vector<std::string>& args);

// The texts of --version, --help and of a wrong command line.
std::string version_line();
std::string help_text();
std::string usage_text(const std::vector<std::string>& args);

} // namespace coilwind
