#include "coilwind/number_text.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

namespace coilwind {

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The first token of the line: from the first non-blank to the next blank.
std::string_view leading_token(std::string_view line)
{
    std::size_t start = 0;
    while (start < line.size() && is_blank(line[start])) {
        ++start;
    }
    std::size_t end = start;
    while (end < line.size() && !is_blank(line[end])) {
        ++end;
    }
    return line.substr(start, end - start);
}

// from_chars takes no leading '+'; drop one that starts a number.
std::string_view without_plus(std::string_view token)
{
    if (token.size() > 1 && token[0] == '+' && (is_digit(token[1]) || token[1] == '.')) {
        return token.substr(1);
    }
    return token;
}

} // namespace

std::optional<double> parse_leading_real(std::string_view line)
{
    const std::string_view token = without_plus(leading_token(line));
    if (token.empty()) {
        return std::nullopt;
    }
    double value = 0.0;
    const char* first = token.data();
    const char* last = first + token.size();
    const std::from_chars_result res = std::from_chars(first, last, value);
    // The whole token must be the number; "inf" and "nan" are no numbers here.
    if (res.ec != std::errc() || res.ptr != last || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

WholeNumber parse_leading_whole(std::string_view line)
{
    WholeNumber result;
    if (!parse_leading_real(line)) {
        return result;
    }
    const std::string_view token = without_plus(leading_token(line));
    const bool negative = token[0] == '-';
    const std::string_view digits = negative ? token.substr(1) : token;
    bool all_digits = !digits.empty();
    for (const char c : digits) {
        all_digits = all_digits && is_digit(c);
    }
    if (!all_digits) {
        result.status = WholeStatus::not_whole;
        return result;
    }
    result.status = WholeStatus::whole;
    const char* first = token.data();
    const char* last = first + token.size();
    const std::from_chars_result res = std::from_chars(first, last, result.value);
    if (res.ec == std::errc::result_out_of_range) {
        // LLONG_MAX is odd and LLONG_MIN even; step one inward for the other parity.
        const bool odd = (digits.back() - '0') % 2 != 0;
        if (negative) {
            result.value = odd ? LLONG_MIN + 1 : LLONG_MIN;
        } else {
            result.value = odd ? LLONG_MAX : LLONG_MAX - 1;
        }
    }
    return result;
}

} // namespace coilwind
