// One number through a printf format, for the summary, the plot and the
// SPICE deck (the C locale's decimal point: only LC_CTYPE is ever set).
#pragma once

#include <cctype>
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

} // namespace tvx
