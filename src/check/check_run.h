// "trovex check" and "trovex spice" from the file's bytes to what they
// print: no files, no terminal, so that each case can be run directly.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/engine.h"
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
    // The engine of the network between its terminations, asked every
    // question of the run.
    std::shared_ptr<Engine> engine;
};

// Reads the netlist and settles the terminations (the options, else what
// the file states, else 50 ohms) and the range (the options, else the
// default range).  False with the message and status in out when it cannot.
bool setup_check(const CheckOptions& args, std::string_view bytes, const char* command, CheckSetup& setup,
                 CommandOutput& out);

// Where "trovex check" writes as it goes: standard output, and the --s2p
// file (its lines ended by CR LF), a piece at a time, each piece before the
// next chunk of the sweep is computed.  A sink gives false when its piece
// could not be written; the run then stops with status_output_failed (the
// sink has the reason).
using TextSink = std::function<bool(std::string_view text)>;
struct CheckSinks {
    TextSink out;
    TextSink s2p;
};

// bytes are the contents of args.file: run_check for "trovex check",
// run_spice for "trovex spice".  run_check writes the table, the summary and
// the S2P file through the sinks; the SVG picture comes back in svg_lines.
CommandOutput run_check(const CheckOptions& args, std::string_view bytes, const OutputLook& look,
                        const CheckSinks& sinks);
// The same with everything held: the text in out, the S2P file in s2p_lines.
CommandOutput run_check(const CheckOptions& args, std::string_view bytes, const OutputLook& look);
CommandOutput run_spice(const CheckOptions& args, std::string_view bytes);

// Point i of a logarithmic sweep of n points from f1 to f2:
// f1 exp(ln(f2 / f1) (i / (n - 1))), the last one f2.  The fraction is
// taken first, so the sweep of (n - 1) k + 1 points over the same range
// meets every point of the sweep of n exactly at each k-th point.
double sweep_point(double f1, double f2, int n, int i);

// A frequency in MHz with five significant digits: "10.000", "1.5000"
// (below 0.1 MHz two more decimals: "0.090000").
std::string mhz_text(double hz);

// A frequency with its unit: from 1 MHz up mhz_text and "MHz", below it
// five significant digits in kHz or Hz ("159.15 kHz", "0.15915 Hz").
std::string frequency_text(double hz);

// Frequencies joined by separator: all in MHz, the unit once at the end
// ("13.709, 14.709 MHz"); else each with its own.
std::string frequencies_text(const std::vector<double>& hz, const char* separator);

} // namespace tvx
