// What "trovex check" adds on the way from the exact values to parts on the
// bench: the stock values a fit chooses, the windings of the inductors, the
// networks they give (beside the exact and the rounded one), the parts list
// and the built netlist.
#pragma once

#include <string>
#include <vector>

#include "analysis/network.h"
#include "analysis/response.h"
#include "check/check_options.h"
#include "parts/fit.h"
#include "parts/parts_list.h"

namespace tvx {

// The pass band the figures are for (--band, or a low- or high-pass file's
// Fo); known false when there is none.
struct BandOfCheck {
    bool known = false;
    double lo_hz = 0;
    double hi_hz = 0;
    std::string text; // "0 to 150.00 MHz"
};

struct PartsColumn {
    std::string heading; // "Fitted", "As wound"
    Network net;
};

struct PartsRun {
    std::vector<PartsColumn>
        columns;                  // after the exact and the rounded: fitted (--fit), as wound (--as-wound)
    std::string text;             // printed before the summaries: the fit and the windings
    std::vector<BuiltPart> built; // how each L and C is built
    PartsList list;
    std::vector<std::string> netlist_lines; // --fitted
    bool fitted = false;
    // The fit chose the capacitors around the wound inductors (--coil with
    // no series for the inductors): its network holds the windings.
    bool fit_to_windings = false;
    FitResult fit;
    FitGoal goal;
};

// The series of each kind: --values-c or --values-l, else --values; empty
// when the kind is not rounded.
std::optional<ESeries> capacitor_series(const CheckOptions& args);
std::optional<ESeries> inductor_series(const CheckOptions& args);
// "E12", or "C E24, L E12" when they differ ("exact" for a kind not rounded).
std::string series_label(const CheckOptions& args);

// net is the network as read with the Q of --q-l and --q-c on its parts;
// from_hz to to_hz the range of the check.  design_hz: where a toroid's mix
// range is checked.
PartsRun run_parts(const CheckOptions& args, const Network& net, const Terminations& t, double from_hz,
                   double to_hz, const BandOfCheck& band, double design_hz, int threads);

} // namespace tvx
