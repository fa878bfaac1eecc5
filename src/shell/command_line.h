// trovex started with arguments: "check", "spice" and "--help" run here,
// without a terminal; anything else is a usage error.
#pragma once

namespace tvx {

// False when the arguments start the interactive program (there are none);
// otherwise runs the command and gives its exit status in status.
bool run_command_line(int argc, char** argv, int& status);

} // namespace tvx
