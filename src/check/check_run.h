// "trovex check" and "trovex spice" from the file's bytes to what they
// print: no files, no terminal, so that each case can be run directly.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/network.h"
#include "analysis/plot.h"
#include "analysis/response.h"
#include "analysis/summary.h"
#include "check/check_options.h"

namespace tvx {

struct CommandOutput {
    int status = 0;
    std::string out;                       // for standard output
    std::string err;                       // for standard error
    std::vector<std::string> svg_lines;    // to be written to args.svg when it is named
    std::vector<std::string> s2p_lines;    // to be written to args.s2p when it is named
    std::vector<std::string> fitted_lines; // to be written to args.fitted when it is named
    std::vector<std::string> bom_lines;    // to be written to args.bom_file when it is named
    std::string json_text;                 // to be written to args.json_file when it is named
};

struct OutputLook {
    PlotGlyphs glyphs = PlotGlyphs::Ascii;
    int width = 80;
};

constexpr int status_ok = 0;
constexpr int status_output_failed = 1;
constexpr int status_bad_input = 2;

// What both commands work on: the network, its terminations (each with
// where it came from) and the frequency range.
struct CheckSetup {
    Network net;
    Terminations t;
    std::string source_note;
    std::string load_note;
    FrequencyRange range;
};

// Reads the netlist and settles the terminations (the options, else what
// the file states, else 50 ohms) and the range (the options, else the
// default range).  False with the message and status in out when it cannot.
bool setup_check(const CheckOptions& args, std::string_view bytes, const char* command, CheckSetup& setup,
                 CommandOutput& out);

// bytes are the contents of args.file: run_check for "trovex check",
// run_spice for "trovex spice".
CommandOutput run_check(const CheckOptions& args, std::string_view bytes, const OutputLook& look);
CommandOutput run_spice(const CheckOptions& args, std::string_view bytes);

// A frequency in MHz with five significant digits: "10.000", "1.5000"
// (below 0.1 MHz two more decimals: "0.090000").
std::string mhz_text(double hz);

} // namespace tvx
