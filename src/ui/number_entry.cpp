#include "ui/number_entry.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace tvx {

namespace {

bool is_digit(char ch)
{
    return ch >= '0' && ch <= '9';
}

std::size_t skip_blanks(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return i;
}

} // namespace

std::optional<double> convert_real(std::string_view text)
{
    std::size_t i = skip_blanks(text);
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && is_digit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_digit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t exp_digits = 0;
        while (i < text.size() && is_digit(text[i])) {
            ++i;
            ++exp_digits;
        }
        if (exp_digits == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    std::string number(text.substr(start, i - start));
    double v = std::strtod(number.c_str(), nullptr);
    // A number too large for a real is not a number the program can use.
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<std::int16_t> convert_int(std::string_view text)
{
    std::size_t i = skip_blanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    }
    long value = 0;
    std::size_t digits = 0;
    for (; i < text.size(); ++i) {
        int d = -1;
        char ch = text[i];
        if (is_digit(ch))
            d = ch - '0';
        else if (base == 16 && std::isxdigit(static_cast<unsigned char>(ch)))
            d = std::toupper(static_cast<unsigned char>(ch)) - 'A' + 10;
        if (d < 0)
            return std::nullopt;
        value = value * base + d;
        if (value > 65536)
            return std::nullopt;
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (negative)
        value = -value;
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

} // namespace tvx
