// One number through a printf format, for the summary, the plot and the
// SPICE deck (the C locale's decimal point: only LC_CTYPE is ever set).
#pragma once

#include <cstdio>
#include <string>

namespace tvx {

inline std::string printed(const char* fmt, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

} // namespace tvx
