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

// What the command line asks for: no arguments run the dialogue; --toroid
// the winding of a toroid core.
enum class Start { dialogue, version, help, toroid, usage };

// args: the arguments after the program name.
Start start_from_arguments(const std::vector<std::string>& args);

// coilwind --toroid CORE --nh L [--wire GAUGE] [--mhz F]: the whole turns
// nearest sqrt(L / AL) on the core, the inductance they give, and whether
// they fit in one layer of the wire (26 AWG unless given) and the frequency
// lies in the mix's range.
struct ToroidRun {
    int status = 0; // 0, or 2 for a wrong command line
    std::string out;
    std::string err;
};
ToroidRun run_toroid(const std::vector<std::string>& args);

// The texts of --version, --help and of a wrong command line.
std::string version_line();
std::string help_text();
std::string usage_text(const std::vector<std::string>& args);

} // namespace coilwind
