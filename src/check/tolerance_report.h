// What "trovex check" adds for --tolerance and --require: the requirements'
// figures on the values to be built, the Monte Carlo yield and spread, the
// sensitivities and the corner case, as text, table columns and plot
// curves.
#pragma once

#include <string>
#include <vector>

#include "analysis/network.h"
#include "analysis/plot.h"
#include "analysis/response.h"
#include "analysis/summary.h"
#include "check/check_options.h"
#include "tolerance/monte_carlo.h"

namespace tvx {

struct ToleranceRun {
    bool active = false;      // --tolerance or --require given
    bool monte_carlo = false; // --tolerance given
    std::vector<TolerancePart> parts;
    FigurePlan plan; // its requirements with band made a range
    std::vector<FigureResult> exact;
    MonteCarloResult mc;
    std::vector<RequirementSensitivity> sens;
};

// The range widened to hold every frequency a requirement names (each end
// only where the options do not set it).
void widen_for_requirements(const CheckOptions& args, FrequencyRange& range);

// Runs what args ask of the tolerances on net (the values to be built) at
// the sweep hz; band_known with lo_hz to hi_hz is the stated pass band;
// split names the parts of net's pairs, each drawn on its own.  False with
// the message (one line) when a part or the band named is not there.
bool run_tolerance(const CheckOptions& args, const Network& net, const Terminations& t,
                   const std::vector<double>& hz, bool band_known, double lo_hz, double hi_hz,
                   ToleranceRun& run, std::string& why, const std::vector<PartShare>& split = {});

// The lines of the summary: tolerances, draws, the table of requirements
// and the sensitivities.  values_name names the values ("exact", "E12").
std::string tolerance_text(const CheckOptions& args, const ToleranceRun& run, const std::string& values_name);

// The spread as plot curves (5 % to 95 % of |S21| and |S11|) and the
// requirements as limit lines.
std::vector<PlotCurve> spread_curves(const ToleranceRun& run);
std::vector<PlotLimit> requirement_limits(const ToleranceRun& run);

// The whole of it as one JSON object (the parts and their tolerances, the
// draws, each requirement's figure, yield, interval, percentiles, worst run,
// sensitivities and corner, the yield of all), for --json to hold under
// "tolerance"; figures in their own units, frequencies in Hz.
std::string tolerance_json(const CheckOptions& args, const ToleranceRun& run);

// --table: the header cells and those of point i ("" when no spread).
std::string spread_head(const ToleranceRun& run);
std::string spread_cells(const ToleranceRun& run, std::size_t i);

} // namespace tvx
