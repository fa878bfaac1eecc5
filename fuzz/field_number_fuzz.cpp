// Feeds any text to the field's number conversions, tvx::convert_real and
// tvx::convert_int: each gives a number or a refusal, never a value that is
// not finite and never an integer outside 16 bits, and each agrees with a
// small reference written here from the grammar the fields accept.
#include "ui/field.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace {

[[noreturn]] void fail(const char* what, std::string_view text)
{
    std::fprintf(stderr, "field number: %s for \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

int hex_digit(char c)
{
    if (digit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A real as the fields read it, split into its parts: blanks, sign, digits
// with at most one point (at least one digit), then e or E, a sign and at
// least one digit.  nullopt when the text is not of that form.
struct RealParts {
    bool negative = false;
    std::string mantissa; // digits and the point
    std::string exponent; // sign and digits, empty when none
};

std::optional<RealParts> split_real(std::string_view s)
{
    std::size_t i = s.find_first_not_of(' ');
    if (i == std::string_view::npos)
        return std::nullopt;
    RealParts p;
    if (s[i] == '+' || s[i] == '-')
        p.negative = s[i++] == '-';
    bool point = false;
    std::size_t digits = 0;
    for (; i < s.size() && (digit(s[i]) || (s[i] == '.' && !point)); ++i) {
        point = point || s[i] == '.';
        digits += digit(s[i]) ? 1 : 0;
        p.mantissa += s[i];
    }
    if (digits == 0)
        return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            p.exponent += s[i++];
        const std::size_t from = i;
        for (; i < s.size() && digit(s[i]); ++i)
            p.exponent += s[i];
        if (i == from)
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    return p;
}

// The power of ten of the first significant digit; nullopt for zero.  The
// exponent is clamped: past a few thousand the answer is the same.
std::optional<long> magnitude(const RealParts& p)
{
    long exp = 0;
    bool neg = false;
    for (char c : p.exponent) {
        if (c == '-')
            neg = true;
        if (digit(c))
            exp = std::min(exp * 10 + (c - '0'), 100000L);
    }
    if (neg)
        exp = -exp;
    const std::size_t point = std::min(p.mantissa.find('.'), p.mantissa.size());
    for (std::size_t k = 0; k < p.mantissa.size(); ++k) {
        if (p.mantissa[k] == '.' || p.mantissa[k] == '0')
            continue;
        const long place = k < point ? static_cast<long>(point - k - 1) : -static_cast<long>(k - point);
        return exp + place;
    }
    return std::nullopt;
}

void check_real(std::string_view text)
{
    const std::optional<double> v = tvx::convert_real(text);
    if (v && !std::isfinite(*v))
        fail("a real that is not finite", text);
    const std::optional<RealParts> p = split_real(text);
    if (!p) {
        if (v)
            fail("a real from a text of the wrong form", text);
        return;
    }
    // std::from_chars reads the same number without the locale or strtod.
    std::string plain = p->mantissa;
    if (!p->exponent.empty())
        plain += "e" + p->exponent;
    double ref = 0;
    const auto r = std::from_chars(plain.data(), plain.data() + plain.size(), ref);
    if (r.ptr != plain.data() + plain.size() && r.ec == std::errc{})
        fail("reference read stopped early", text);
    const std::optional<long> mag = magnitude(*p);
    if (r.ec == std::errc{}) {
        if (!v)
            fail("a real number refused", text);
        if (*v != (p->negative ? -ref : ref))
            fail("a real read as another value", text);
        return;
    }
    // Out of range: too large is refused, too small may read as 0 or a
    // value below the smallest normal number.
    if (mag && *mag > 0) {
        if (v)
            fail("a real too large for a double taken", text);
    } else {
        if (!v)
            fail("a tiny real refused", text);
        if (std::fabs(*v) > 1e-300)
            fail("a tiny real read as a larger value", text);
    }
}

void check_int(std::string_view text)
{
    const std::optional<std::int16_t> v = tvx::convert_int(text);
    std::size_t i = std::min(text.find_first_not_of(' '), text.size());
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const bool hex = i < text.size() && text[i] == '$';
    if (hex)
        ++i;
    long value = 0;
    std::size_t digits = 0;
    for (; i < text.size(); ++i) {
        const int d = hex ? hex_digit(text[i]) : (digit(text[i]) ? text[i] - '0' : -1);
        if (d < 0)
            break;
        value = std::min(value * (hex ? 16 : 10) + d, 1000000L);
        ++digits;
    }
    const bool form = digits > 0 && i == text.size();
    if (negative)
        value = -value;
    const bool fits = value >= -32768 && value <= 32767;
    if (v && !(form && fits))
        fail("an integer from a text that is no 16-bit number", text);
    if (!v && form && fits)
        fail("a 16-bit integer refused", text);
    if (v && *v != value)
        fail("an integer read as another value", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check_real(text);
    check_int(text);
    return 0;
}
