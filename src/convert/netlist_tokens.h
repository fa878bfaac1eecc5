// Reading a netlist line as tokens: the 20-slot token table, the split of a
// line into it, the number after "=", and the output line made of all 20
// slots.  Plain functions over text, with no file or screen.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tvx {

constexpr std::size_t token_slots = 20;
// Lines are read up to this length; the rest of a longer line is skipped.
constexpr std::size_t max_netlist_line = 255;

// A slot holding a single space is "blank"; a slot can also hold the empty
// string.  Slots are numbered from 1, as slot() takes them.
using TokenTable = std::array<std::string, token_slots>;
inline std::string& slot(TokenTable& t, std::size_t n)
{
    return t[n - 1];
}
inline const std::string& slot(const TokenTable& t, std::size_t n)
{
    return t[n - 1];
}

// All 20 slots blank.
void clear_tokens(TokenTable& slots);
TokenTable blank_tokens();

// Fills slots 1, 2, ... with the tokens of the line, separated by spaces
// (only the space separates; a tab belongs to its token).  A line that ends
// in a space adds one empty slot; a line of spaces gives an empty slot 1; an
// empty line fills nothing.  Tokens after the 20th are dropped.  Slots past
// the last one filled keep their contents.
void split_tokens(std::string_view line, TokenTable& slots);

// The number text after the first "=" of a slot (the whole slot when it
// has none): a space, then every character below ':' (digits, sign, '.',
// blanks, punctuation and control characters) in order, other characters
// left out.  An exponent ("E" or "e" right after a digit or '.', followed by
// an optional sign and a digit) is kept: "C=1.5E3" gives " 1.5E3".
std::string value_after_equals(std::string_view slot);

// A slot's number text as a real: leading blanks skipped, the whole rest
// must be a number; anything else, and a value too large for a real, is 0.
double text_real(std::string_view text);
// A node number: an integer, or 0 when the text does not convert.
int text_int(std::string_view text);

// The output line of a token table: every slot followed by one space.
std::string write_tokens(const TokenTable& slots);

// The line as the reader takes it: at most max_netlist_line characters.
std::string_view cut_line(std::string_view line);

} // namespace tvx
