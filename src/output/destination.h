// The save / print / continue question, the output-file dialogue, and the
// lines sent to the printer channel (which the platform layer keeps, in
// platform/files.h).
#pragma once

#include "design/design_state.h"
#include "design/ladder.h"
#include "platform/files.h"
#include "ui/window.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tvx {

enum class OutputChoice { Save, Print, Continue };

using platform::default_netlist_name;

OutputChoice output_choice(Ui& ui, const char* prompt = "(S)ave to file (P)rint or (C)ont?");

// The longest file name a name prompt takes.
constexpr std::size_t max_file_name_length = 255;
// Reads a file name typed as a whole line and gives it as the file system
// takes it (the locale's encoding).  False when more was typed than the line
// takes or a character has no form in that encoding: such a name is
// refused, never saved under another name.
bool read_file_name(Ui& ui, std::string& name);

// Asks for the name of the netlist file until one may be written and
// returns it.  An empty answer is the default name, replaced without a
// question; an existing file needs Y; a missing directory or a name that is
// no regular file is refused before any question.
std::string openfile(Ui& ui);
// Sends lines to the printer channel.
void print_lines(Ui& ui, const std::vector<std::string>& lines);

// The whole save of a design: the file-name dialogue, then the file
// replaced by the netlist lines (the old file stays whole if that fails).
void save_netlist(Ui& ui, const std::vector<std::string>& lines);

// The save / print / continue question of a result screen: Save writes
// the ladder's netlist (for freq of the design state), Print its printed
// table.
void save_or_print(Ui& ui, DesignState& ds, const Ladder& d);
// The same with the netlist lines the design gave.
void save_or_print(Ui& ui, const Ladder& d, const std::vector<std::string>& netlist);

} // namespace tvx
