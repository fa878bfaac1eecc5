#include "convert/netlist_tokens.h"

#include "ui/number_entry.h"

#include <algorithm>
#include <cmath>

namespace tvx {

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// At s[i] an exponent letter that follows a digit or '.' and is followed
// by an optional sign and a digit.
bool exponent_at(std::string_view s, std::size_t i)
{
    if (s[i] != 'E' && s[i] != 'e')
        return false;
    if (i == 0 || !(is_digit(s[i - 1]) || s[i - 1] == '.'))
        return false;
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-'))
        ++j;
    return j < s.size() && is_digit(s[j]);
}

} // namespace

void clear_tokens(TokenTable& slots)
{
    for (std::string& s : slots)
        s = " ";
}

TokenTable blank_tokens()
{
    TokenTable t;
    clear_tokens(t);
    return t;
}

void split_tokens(std::string_view line, TokenTable& slots)
{
    std::size_t k = 0; // next slot to fill, counted from 0
    std::string token;
    bool previous_space = true;
    auto store = [&] {
        if (k < token_slots)
            slots[k] = token;
        ++k;
        token.clear();
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c != ' ')
            token += c;
        else if (!previous_space)
            store();
        if (i + 1 == line.size())
            store();
        previous_space = c == ' ';
    }
}

std::string value_after_equals(std::string_view slot_text)
{
    std::size_t eq = slot_text.find('=');
    std::string_view rest = eq == std::string_view::npos ? slot_text : slot_text.substr(eq + 1);
    std::string out = " ";
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const auto code = static_cast<unsigned char>(rest[i]);
        if (code < ':' || exponent_at(rest, i))
            out += rest[i];
    }
    return out;
}

double text_real(std::string_view text)
{
    return convert_real(text).value_or(0.0);
}

int text_int(std::string_view text)
{
    return convert_int(text).value_or(0);
}

std::string write_tokens(const TokenTable& slots)
{
    std::string out;
    for (const std::string& s : slots) {
        out += s;
        out += ' ';
    }
    return out;
}

std::string_view cut_line(std::string_view line)
{
    return line.substr(0, std::min(line.size(), max_netlist_line));
}

} // namespace tvx
