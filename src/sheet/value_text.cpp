#include "sheet/value_text.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace tvx {

std::string si_text(double value, const char* unit, int digits)
{
    if (!std::isfinite(value))
        return "?";
    static const struct {
        double scale;
        const char* prefix;
    } prefixes[] = {{1e-15, "f"}, {1e-12, "p"}, {1e-9, "n"}, {1e-6, "µ"}, {1e-3, "m"},
                    {1, ""},      {1e3, "k"},   {1e6, "M"},  {1e9, "G"}};
    if (value == 0)
        return std::string("0 ") + (unit[0] == 'F' ? "p" : unit[0] == 'H' ? "n" : "") + unit;
    const double a = std::fabs(value);
    // The largest prefix that leaves at least 1 before the point once
    // rounded to the digits shown.
    std::size_t k = 0;
    for (std::size_t i = 0; i < sizeof prefixes / sizeof prefixes[0]; ++i) {
        char probe[64];
        std::snprintf(probe, sizeof probe, "%.*g", digits, a / prefixes[i].scale);
        if (std::strtod(probe, nullptr) >= 1)
            k = i;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value / prefixes[k].scale);
    return std::string(text) + " " + prefixes[k].prefix + unit;
}

std::string date_text(std::int64_t seconds)
{
    // Days since 1970-01-01 to a civil date (proleptic Gregorian).
    std::int64_t z = (seconds >= 0 ? seconds : seconds - 86399) / 86400 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char text[80];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(y),
                  static_cast<long long>(m), static_cast<long long>(d));
    return text;
}

std::string xml_escaped(const std::string& s)
{
    std::string out;
    for (char ch : s) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += ch;
        }
    }
    return out;
}

} // namespace tvx
