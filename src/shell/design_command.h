// "trovex design": the arguments mapped to the requirements of their class,
// designed by the class's design function (the one the screens call), and
// the outputs written, with no terminal.
#pragma once

#include "check/design_check.h"
#include "design/ladder.h"
#include "shell/design_args.h"

#include <string>
#include <vector>

namespace tvx {

constexpr int status_design_refused = 2;
constexpr int status_cannot_compute = 3;

// A design done, or why not.  Nothing is in the outputs unless status is 0.
struct DesignOutcome {
    int status = 0;
    std::string message;            // the one line on standard error when status is not 0
    std::vector<std::string> notes; // lines for standard error with a design done
    std::vector<std::string> netlist;
    std::vector<std::string> table; // the printout, its lines without their line ends
    std::string json;
    DesignEnds ends; // the terminations it was designed for
};

// The design the arguments ask for (a.what must be Run).
DesignOutcome design_from_args(const DesignArgs& a);

// The JSON text of a designed ladder: class and type names, the requirement
// (name, value) pairs, the results, and every element with its kind, nodes
// and values in SI units (and its Q where the design states one).
struct JsonField {
    std::string name;
    std::string value; // JSON text: a number, a string in quotes, true or false
};
std::string design_json(const std::string& class_name, const std::string& type_name,
                        const std::vector<JsonField>& requirements, const std::vector<JsonField>& results,
                        const Ladder& d);

// The shortest text that reads back as v, as the JSON and the refusals
// write a number.
std::string number_text(double v);

// The whole command: args are those after "design"; writes the outputs and
// messages and returns the exit status.
int run_design_command(const std::vector<std::string>& args);

} // namespace tvx
