// The schematic and the build sheet of a netlist, for "trovex check" and
// "trovex design": the network read as a ladder and drawn, with its parts,
// its response and its summary.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/check_options.h"

namespace tvx {

// What the sheet says the filter is: its name and its requirements (from
// the design; empty: from the netlist's header).
struct SheetRequest {
    std::string title;
    std::vector<std::string> requirements;
    std::string terminations; // where the source and load come from; "": as check says
};

struct SheetFiles {
    std::string message;                // why there are none ("not a ladder: no schematic"); "" when made
    std::vector<std::string> schematic; // the SVG file's lines, when args.schematic is named
    std::vector<std::string> sheet;     // the HTML file's lines, when args.sheet is named
};

// bytes are the netlist, as run_check reads them.
SheetFiles sheet_files(const CheckOptions& args, std::string_view bytes, const SheetRequest& request);

} // namespace tvx
