#include "shell/design_sheet.h"

#include <cctype>
#include <cstdint>

#include "design/design_state.h"
#include "platform/clock.h"
#include "report/netlist_text.h"
#include "version.h"

namespace tvx {

bool design_sheet_files(const DesignArgs& a, const std::vector<std::string>& words,
                        const std::vector<std::string>& netlist, SheetFiles& out, std::string& why)
{
    // The parts as the parts list has them: stock values, fit, Q, windings.
    CheckOptions opts = a.parts;
    opts.file = a.netlist.wanted && !a.netlist.to_stdout() ? a.netlist.path : "the designed netlist";
    opts.schematic = a.schematic.path;
    opts.sheet = a.sheet.path;
    opts.program = std::string("trovex ") + version_text;
    if (a.sheet.wanted && !platform::document_time(opts.date_s, why))
        return false;
    // The terminations the design is for, where the netlist does not say.
    bool states_load = false;
    for (const std::string& l : netlist)
        states_load = states_load || l.find("Load r = ") != std::string::npos;
    const bool as_designed = a.ftype == NarrowBP && !a.match && !a.rs;
    if (!as_designed && a.zsrc) {
        opts.source = a.rs ? *a.rs : *a.zsrc;
        if (!states_load)
            opts.load = a.rl ? *a.rl : a.zload ? *a.zload : *a.zsrc;
    }
    SheetRequest request;
    request.terminations = "as designed";
    request.title = a.class_name + " " + a.type_name;
    if (!request.title.empty())
        request.title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(request.title[0])));
    std::string line = "trovex design";
    for (const std::string& w : words)
        line += " " + w;
    request.requirements.push_back(line);
    out = sheet_files(opts, join_crlf(netlist), request);
    why = out.message;
    return out.message.empty();
}

} // namespace tvx
