// The conversions of a typed number, as the entry fields and the netlist
// reader use them; plain text to number, no screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tvx {

// Leading blanks are skipped; anything left over, an empty text or a value
// out of range is an error (nullopt).  convert_int also takes $ and hex
// digits, as the fields do.
std::optional<double> convert_real(std::string_view text);
std::optional<std::int16_t> convert_int(std::string_view text);

} // namespace tvx
