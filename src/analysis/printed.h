// One number through a printf format, for the summary, the plot and the
// SPICE deck (the C locale's decimal point: only LC_CTYPE is ever set).
#pragma once

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace tvx {

// True when text is a negative number all of whose digits before the
// exponent are 0: "-0.000", "  -0", "-0e+00".  "-nan" and "-inf" are not.
inline bool negative_zero_text(const char* text)
{
    const char* p = text;
    while (*p == ' ')
        ++p;
    if (*p != '-')
        return false;
    bool digit = false;
    for (++p; *p != '\0' && *p != 'e' && *p != 'E'; ++p) {
        if (std::isdigit(static_cast<unsigned char>(*p)) == 0)
            continue;
        if (*p != '0')
            return false;
        digit = true;
    }
    return digit;
}

// A value that rounds to zero is printed as a zero of the same format,
// never with a minus sign.
inline std::string printed(const char* fmt, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    if (negative_zero_text(buf))
        std::snprintf(buf, sizeof buf, fmt, 0.0);
    return buf;
}

// v with the given decimals, as printed("%.<decimals>f", v) writes it (the
// same digits: both round the exact binary value), many times faster: for
// the rows of a table.
inline std::string fixed(double v, int decimals)
{
    char buf[64];
    const std::to_chars_result r =
        std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
        return printed(("%." + std::to_string(decimals) + "f").c_str(), v);
    *r.ptr = '\0';
    if (negative_zero_text(buf))
        return std::string(buf + 1, r.ptr);
    return std::string(buf, r.ptr);
}

// A frequency in MHz for a column of numbers (the table, the S-parameter
// file): six decimals from 1 MHz up, below it as many as nine significant
// digits need ("0.000000159154943").
inline std::string mhz_column(double hz)
{
    const double mhz = hz / 1e6;
    const double a = std::fabs(mhz);
    if (!(a < 1) || a == 0)
        return fixed(mhz, 6);
    return fixed(mhz, std::clamp(8 - static_cast<int>(std::floor(std::log10(a))), 6, 24));
}

} // namespace tvx
