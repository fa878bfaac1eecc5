// trovex started with arguments: "design", "check", "spice", "--help" and
// "--version" run here, without a terminal; --no-title is the interactive
// program's; anything else is a usage error.
#pragma once

namespace tvx {

// False when the arguments start the interactive program (none, or
// --no-title, which clears show_title); otherwise runs the command and gives
// its exit status in status.
bool run_command_line(int argc, char** argv, int& status, bool& show_title);

} // namespace tvx
