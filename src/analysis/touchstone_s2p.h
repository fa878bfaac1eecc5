// A two-port's S-parameters as a Touchstone file: version 1 ("# MHZ S DB R
// 50") when both ports have one reference resistance, version 2.0 with a
// [Reference] line when they differ.
#pragma once

#include <string>
#include <vector>

#include "analysis/response.h"

namespace tvx {

// pts must hold S12 and S22 (analyse with_reverse).  Each comment becomes a
// "!" line before the option line.
std::vector<std::string> s2p_lines(const std::vector<ResponsePoint>& pts, const Terminations& t,
                                   const std::vector<std::string>& comments);

} // namespace tvx
