// "trovex check --json": the summary of each network analysed and the
// parts list, for scripts.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "check/check_options.h"
#include "check/check_run.h"
#include "check/parts_run.h"

namespace tvx {

struct JsonColumn {
    std::string name; // "exact", "E12", "fitted", "wound"
    Network net;
};

// band: the stated pass band in Hz (from may be 0), when there is one.
std::string check_json(const CheckOptions& args, const CheckSetup& p, const std::vector<JsonColumn>& columns,
                       const std::optional<std::pair<double, double>>& band, const PartsRun& parts);

} // namespace tvx
