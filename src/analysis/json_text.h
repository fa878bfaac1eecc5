// The text of JSON values, shared by every JSON document the program writes.
#pragma once

#include <string>

namespace tvx {

// The shortest text that reads back as v; null when v is not finite.
// whole_as_integer: whole numbers below 1e15 as scripts and people write
// them (10000000, not 1e+07).
std::string json_number(double v, bool whole_as_integer = true);

// s in quotes, with '"', '\' and the control characters escaped.
std::string json_string(const std::string& s);

} // namespace tvx
