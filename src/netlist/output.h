// The save / print / continue question, the output-file dialogue and the
// printer channel.
#pragma once

#include "platform/files.h"
#include "design/design_state.h"
#include "ui/window.h"

#include <string>
#include <vector>

namespace tvx {

enum class OutputChoice { Save, Print, Continue };

constexpr const char* default_netlist_name = "trovex.ckt";

OutputChoice output_choice(Ui& ui, const char* prompt = "(S)ave to file (P)rint or (C)ont?");
// Asks for the file name until a file is open for writing in f.
void openfile(Ui& ui, DesignState& ds, platform::TextOut& f);
void close_netlist(platform::TextOut& f);
// Writes lines to the open netlist, each ended by CR LF.
void write_netlist_lines(platform::TextOut& f, const std::vector<std::string>& lines);
// Sends lines to the printer channel.
void print_lines(Ui& ui, const std::vector<std::string>& lines);

// The whole save of a design: the file-name dialogue, then every line of
// the netlist written to the chosen file.
void save_netlist(Ui& ui, DesignState& ds, const std::vector<std::string>& lines);

} // namespace tvx
