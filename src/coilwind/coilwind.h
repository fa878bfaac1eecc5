// The coil turns dialogue: asks gauge, inductance and inside diameter, shows
// the turns, and repeats while the user asks for another.
#pragma once

#include <iosfwd>

namespace coilwind {

// Runs calculations until the answer to "another?" is not Y or y, or the
// input ends.  is_terminal tells that out is standard output on a terminal,
// the only case in which the screen is cleared.
void run_coilwind(std::istream& in, std::ostream& out, bool is_terminal);

} // namespace coilwind
