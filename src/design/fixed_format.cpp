#include "design/fixed_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace tvx {

namespace {

// True when |v| * 10^d has a fractional part of exactly one half.  With
// |v| = M / 2^k, M odd, that happens exactly when k = d + 1.
bool is_exact_tie(double v, int d)
{
    if (v == 0) {
        return false;
    }
    int e = 0;
    const double m = std::frexp(std::fabs(v), &e);
    auto mant = static_cast<std::uint64_t>(std::ldexp(m, 53));
    int k = 53 - e;
    while ((mant & 1U) == 0) {
        mant >>= 1U;
        --k;
    }
    return k == d + 1;
}

// printf's %.*f: correctly rounded from the exact binary value.
std::string printf_fixed(double v, int d)
{
    const int len = std::snprintf(nullptr, 0, "%.*f", d, v);
    std::string s(static_cast<std::size_t>(len) + 1, '\0');
    std::snprintf(s.data(), s.size(), "%.*f", d, v);
    s.resize(static_cast<std::size_t>(len));
    return s;
}

// Adds one unit in the last place to the magnitude of a decimal text.
void increment_magnitude(std::string& s)
{
    for (std::size_t i = s.size(); i-- > 0;) {
        char& c = s[i];
        if (c == '.') {
            continue;
        }
        if (c == '-') {
            s.insert(i + 1, 1, '1');
            return;
        }
        if (c != '9') {
            ++c;
            return;
        }
        c = '0';
    }
    s.insert(0, 1, '1');
}

} // namespace

std::string fixed_format(double v, int w, int d)
{
    w = std::max(w, 0);
    d = std::max(d, 0);
    if (!std::isfinite(v)) {
        return std::string(static_cast<std::size_t>(std::max(w, 1)), '*');
    }

    std::string s;
    if (is_exact_tie(v, d)) {
        // d + 1 decimals are exact here; drop the final 5 and round up.
        s = printf_fixed(v, d + 1);
        s.pop_back();
        if (d == 0) {
            s.pop_back(); // the decimal point
        }
        increment_magnitude(s);
    } else {
        s = printf_fixed(v, d);
    }

    if (!s.empty() && s[0] == '-' && s.find_first_of("123456789") == std::string::npos) {
        s.erase(0, 1);
    }
    if (s.size() < static_cast<std::size_t>(w)) {
        s.insert(0, static_cast<std::size_t>(w) - s.size(), ' ');
    }
    return s;
}

std::string int_text(long v)
{
    return std::to_string(v);
}

} // namespace tvx
