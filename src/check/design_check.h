// What "trovex design" tells of the netlist it designed: check's default
// summary of it between the terminations it was designed for, and the
// check command line that gives them where the netlist cannot (it holds no
// source, and a load only in the "Load r" comment of a Chebychev low- or
// high-pass).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/check_run.h"
#include "design/ladder.h"

namespace tvx {

// The terminations a design was made for, from what was asked: the source
// impedance, the load asked for an odd order, the matched ends of a narrow
// band-pass (--rs/--rl, or both at the source impedance with --match).
struct DesignEnds {
    double source = 50;
    double load = 50;
};
DesignEnds designed_ends(const Ladder& d, double zsrc, std::optional<double> zload, std::optional<double> rs,
                         std::optional<double> rl);

// Check's default summary of the netlist lines between ends.
CommandOutput check_designed(const std::vector<std::string>& netlist, const DesignEnds& ends,
                             const OutputLook& look);

// The parts list ("trovex check --bom") of the netlist lines between ends,
// with the options of its stock values, Q and windings in parts: one CSV
// line each, the first naming the columns.
std::vector<std::string> designed_parts_list(const std::vector<std::string>& netlist, const DesignEnds& ends,
                                             const CheckOptions& parts);

// "trovex check --source R --load R FILE" with the options that the file
// does not state itself; empty when check takes both from the file.
std::string check_command_for(const std::vector<std::string>& netlist, const DesignEnds& ends,
                              const std::string& file);

} // namespace tvx
