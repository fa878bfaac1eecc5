// The three conversion tasks of the task menu and the file dialogues they
// share: ts2ard rewrites a .CKT netlist for ARRL Radio Designer, lpdual and
// hpdual write the dual network of a low-pass or high-pass ladder.
#pragma once

#include "platform/files.h"
#include "ui/window.h"

#include <string>
#include <string_view>

namespace tvx {

void ts2ard(Ui& ui);
void lpdual(Ui& ui);
void hpdual(Ui& ui);

// At every name prompt of a conversion "quit" (or "QUIT") leaves it and
// "help" (or "HELP") shows the help of its topic and asks again.

// Asks until a netlist is open for reading in file; name may change (an
// empty name takes the default input).  usable is false for a typed name
// that cannot be a file name (too long, or not in the locale's encoding).
// False when the user quit.
bool open_input_netlist(Ui& ui, std::string_view topic, platform::TextIn& file, std::string& name,
                        bool usable = true);

// The file the conversion is to write, and whether a file of that name was
// there when it was chosen.
struct OutputTarget {
    std::string path;
    bool existed = false;
};

// Asks until name leads to a file that may be written: a new file in an
// existing directory, the default output, or an existing regular file the
// user allowed to be replaced.  input_path is the file being converted,
// which is never the output.  An empty name takes the default output.
// False when the user quit.
bool open_output_netlist(Ui& ui, std::string_view topic, std::string& name, const std::string& input_path,
                         OutputTarget& target, bool usable = true);

// The impedance question of the dual conversions: asks until the answer is
// a number of ohms above 0 (the rest of the line after it is ignored).
double ask_impedance(Ui& ui);

} // namespace tvx
