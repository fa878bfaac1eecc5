// Code page 437, the character set of the emulated screen, and its bridges to
// the host terminal: Unicode code points, UTF-8 text, a plain-ASCII stand-in
// and the terminal's own line-drawing pieces.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The glyph a screen cell holding `c` shows.  0x01..0x1F and 0x7F are the
// picture characters the PC display shows for them; 0x00 shows as a space.
char32_t cp437_to_unicode(std::uint8_t c);

// The code page 437 character that shows `u`, or -1 when there is none.
// Plain ASCII (U+0000..U+007F) maps to itself.
int unicode_to_cp437(char32_t u);

// A printable ASCII character that stands in for `c` on a terminal without
// UTF-8: frame corners and tees '+', horizontal lines '-', vertical lines '|',
// shades and blocks '#', accented letters their base letter, otherwise '?'.
char cp437_ascii_fallback(std::uint8_t c);

// The line-drawing piece a box-drawing character is, so that a terminal
// backend can draw it with the terminal's alternate character set.  Single
// and double lines give the same piece.
enum class AcsPiece : int {
    None,
    ULCorner,
    URCorner,
    LLCorner,
    LRCorner,
    HLine,
    VLine,
    LTee, // ├
    RTee, // ┤
    TTee, // ┬
    BTee, // ┴
    Plus,
    Board, // the three shades
    Block, // the full block
};

// An AcsPiece as int; AcsPiece::None for characters that are no
// line-drawing piece.
int cp437_acs_class(std::uint8_t c);

// Appends the UTF-8 encoding of `u`; a surrogate or a value beyond U+10FFFF
// is written as U+FFFD.
void append_utf8(std::string& out, char32_t u);

// The UTF-8 text that shows the code page 437 string `s`.
std::string cp437_to_utf8(std::string_view s);

} // namespace platform
