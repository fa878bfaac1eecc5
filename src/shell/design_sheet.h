// The schematic and the build sheet of "trovex design": the netlist it
// designed, drawn and described as "trovex check" does, under the name and
// the arguments of the design.
#pragma once

#include <string>
#include <vector>

#include "check/check_sheet.h"
#include "shell/design_args.h"

namespace tvx {

// words are the arguments after "design"; false with why (one line, no
// line end) when there is no sheet to be had.
bool design_sheet_files(const DesignArgs& a, const std::vector<std::string>& words,
                        const std::vector<std::string>& netlist, SheetFiles& out, std::string& why);

} // namespace tvx
