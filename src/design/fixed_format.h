// Number-to-text in the fixed-point form used on screen, on the printer and
// in netlist files.
#pragma once

#include <string>

namespace tvx {

// v with exactly d decimals (no decimal point when d is 0), rounded to the
// nearest, right-aligned in a field of at least w characters and never cut.
// - A value exactly half-way between two results (possible only when the
//   binary value has exactly d + 1 decimals, e.g. 0.125 to 2 decimals) is
//   rounded away from zero: 0.125 -> "0.13", -2.5 -> "-3".
// - A value that rounds to zero is written without a minus sign.
// - NaN or an infinity is written as a field of max(w, 1) '*' characters.
// Negative w or d count as 0.
std::string fixed_format(double v, int w, int d);

// Plain decimal, no padding.
std::string int_text(long v);

} // namespace tvx
