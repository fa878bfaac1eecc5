#include "analysis/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tvx {

std::string json_number(double v, bool whole_as_integer)
{
    if (!std::isfinite(v))
        return "null";
    if (whole_as_integer && std::fabs(v) < 1e15 && v == std::trunc(v))
        return std::to_string(static_cast<long long>(v));
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "null";
}

std::string json_string(const std::string& s)
{
    std::string out = "\"";
    for (char ch : s) {
        const auto u = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

} // namespace tvx
