// Values as an engineering document writes them: four significant digits
// and an SI prefix (318.3 pF, 1.592 µH, 50 Ω), and the date of a sheet.
#pragma once

#include <cstdint>
#include <string>

namespace tvx {

// value in SI units (farads, henries, ohms), unit "F", "H" or "Ω".
std::string si_text(double value, const char* unit, int digits = 4);

// The UTC date of a time in seconds since 1970: "2027-01-03".
std::string date_text(std::int64_t seconds);

// Text for HTML and SVG: & < > " escaped.
std::string xml_escaped(const std::string& s);

} // namespace tvx
