// The command line of trovex: no arguments (or --no-title) starts the
// interactive program; "check" and "spice" work on a netlist file without a
// terminal.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/eseries.h"

namespace tvx {

enum class Command { Interactive, Help, Version, CheckHelp, SpiceHelp, Check, Spice, Usage };

struct CommandArgs {
    Command command = Command::Interactive;
    bool no_title = false; // Interactive: start at the task menu
    std::string file;
    std::optional<double> source; // ohms
    std::optional<double> load;   // ohms
    std::optional<double> from_mhz;
    std::optional<double> to_mhz;
    int points = 401;
    std::vector<double> at_mhz;
    std::optional<ESeries> values;
    std::string svg;
    std::string s2p; // Touchstone S-parameter file to write
    // The pass band as stated, MHz (from may be 0).
    std::optional<double> band_from_mhz;
    std::optional<double> band_to_mhz;
    bool table = false;
    std::string error; // Usage: what was wrong
};

// args: the arguments after the program name.
CommandArgs parse_command_args(const std::vector<std::string>& args);

// "--help" of trovex, of "trovex check" and of "trovex spice".
std::string main_help_text();
// "--version": the name and the version number.
std::string version_line();
std::string check_help_text();
std::string spice_help_text();
// The short usage lines shown with a command-line error.
std::string usage_text();

} // namespace tvx
