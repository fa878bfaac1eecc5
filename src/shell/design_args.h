// The command line of "trovex design CLASS [TYPE] [options]": a filter of
// any class of the Filter Design menu from arguments, with no terminal.
// Parsing only, by the class table (shell/design_classes.h): each option's
// own limits are those of the field that asks it on the screens; what
// depends on the design (matching below the filter's impedance, an odd
// order for a load) is checked when it is designed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/check_options.h"

namespace tvx {

enum class DesignWhat { Run, Help, ClassHelp, Refused };

// Where an output goes: nowhere, standard output ("-"), or a file.
struct DesignOutput {
    bool wanted = false;
    std::string path; // "-" for standard output
    bool to_stdout() const { return wanted && path == "-"; }
};

struct DesignArgs {
    DesignWhat what = DesignWhat::Run;
    std::string message;    // Refused: the one line that says why
    int fclass = 0;         // FilterClass
    bool chebychev = false; // class 1 named chebychev: a ripple is needed
    bool butterworth = false;
    int ftype = 0;          // ResponseType; elliptic: 0 when not named
    std::string class_name; // as the help and the JSON name it
    std::string type_name;

    std::optional<double> freq_mhz;
    std::optional<int> poles;
    std::optional<double> ripple_db;
    bool ripple_edge = false; // --edge ripple
    bool edge_given = false;
    std::optional<double> bandwidth_mhz;
    std::optional<double> zsrc;
    std::optional<double> zload;
    // The order calculation.
    std::optional<double> rejection_mhz;
    std::optional<double> attenuation_db;
    bool odd = false; // an even order found is raised by one
    // Narrow band-pass.
    std::optional<double> inductor_nh;
    bool match = false;
    std::optional<double> rs, rl;
    std::optional<double> unloaded_q;
    // Elliptic.
    std::optional<double> pass_mhz, stop_mhz;
    std::optional<int> zeros;
    std::optional<double> rejection_db;

    DesignOutput netlist, table, json;
    DesignOutput schematic, sheet; // files only: the SVG schematic and the HTML build sheet
    // --bom[=FILE]: the parts list as "trovex check --bom" writes it, with
    // the options of its stock values, Q and windings (parts.values ...).
    DesignOutput bom;
    CheckOptions parts;
    bool check = false; // --check: check's summary of the design on standard output
};

// args: the arguments after "design".
DesignArgs parse_design_args(const std::vector<std::string>& args);

// "trovex design --help", and the help of one class (fclass as parsed; 0
// for narrow band-pass named as a class of its own).
std::string design_help_text();
std::string design_class_help_text(const DesignArgs& a);

} // namespace tvx
