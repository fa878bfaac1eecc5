// Numbers typed on a line: leading blanks are skipped, the number must be
// followed by the end of the line or a blank, and the rest of the line after
// it is ignored ("20 gauge" reads 20, "20x" is no number).
#pragma once

#include <optional>
#include <string_view>

namespace coilwind {

// A finite real; empty when the line does not start with one.
std::optional<double> parse_leading_real(std::string_view line);

enum class WholeStatus { whole, not_a_number, not_whole };

struct WholeNumber {
    WholeStatus status = WholeStatus::not_a_number;
    // Saturated to the long long range when the typed value is beyond it,
    // keeping the sign and whether it is odd or even.
    long long value = 0;
};

// A whole number written without decimals or exponent ("20", "-7").  A real
// such as "20.5" or "2e1" is reported as not_whole.
WholeNumber parse_leading_whole(std::string_view line);

} // namespace coilwind
