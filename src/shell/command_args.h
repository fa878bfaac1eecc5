// The command line of trovex: no arguments (or --no-title) starts the
// interactive program; "check" and "spice" work on a netlist file without a
// terminal.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "check/check_options.h"

namespace tvx {

// A number given as an argument: decimal or with an exponent, an optional
// leading '+', finite, and nothing after it.
bool argument_number(const std::string& text, double& v);

enum class Command { Interactive, Help, Version, CheckHelp, SpiceHelp, Check, Spice, Usage };

// The command line: which command, and for check and spice the netlist and
// their options.
struct CommandArgs : CheckOptions {
    Command command = Command::Interactive;
    bool no_title = false;   // Interactive: start at the task menu
    std::string error;       // Usage: what was wrong
    bool show_usage = false; // Usage: the short usage lines follow the error (not for a refused value)
};

// args: the arguments after the program name.
CommandArgs parse_command_args(const std::vector<std::string>& args);

// The options of stock values, Q, windings and the parts list, which check
// takes (spice only --q-l, --q-c and --q-at) and design passes on.
enum class PartsArg { None, Flag, Value, OptionalValue };
PartsArg parts_arg_kind(const std::string& name, bool check);
// One option and its value into a; "" or the one line that says what is
// wrong.  wire: --wire's gauge, kept until the coil is known.
std::string read_parts_option(const std::string& name, const std::string& value, CheckOptions& a, int& wire);
// What the options need of each other, once all are read (wire applied).
std::string check_parts_options(CheckOptions& a, int wire);

// "--help" of trovex, of "trovex check" and of "trovex spice".
std::string main_help_text();
// "--version": the name and the version number.
std::string version_line();
std::string check_help_text();
std::string spice_help_text();
// The short usage lines shown with a command-line error.
std::string usage_text();

} // namespace tvx
