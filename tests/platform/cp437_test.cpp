#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace platform;

std::uint8_t code(int c)
{
    return static_cast<std::uint8_t>(c);
}

// The whole table, sixteen codes a row, as the glyphs the PC display shows.
const char* const pc_glyph_rows[16] = {
    " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼",      // 00
    "►◄↕‼¶§▬↨↑↓→←∟↔▲▼",      // 10
    " !\"#$%&'()*+,-./",     // 20
    "0123456789:;<=>?",      // 30
    "@ABCDEFGHIJKLMNO",      // 40
    "PQRSTUVWXYZ[\\]^_",     // 50
    "`abcdefghijklmno",      // 60
    "pqrstuvwxyz{|}~⌂",      // 70
    "ÇüéâäàåçêëèïîìÄÅ",      // 80
    "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",      // 90
    "áíóúñÑªº¿⌐¬½¼¡«»",      // A0
    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",      // B0
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧",      // C0
    "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",      // D0
    "αßΓπΣσµτΦΘΩδ∞φε∩",      // E0
    "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0", // F0
};

// The code points of UTF-8 text (well-formed, as the rows above are).
std::u32string decode_utf8(std::string_view s)
{
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t u = n == 1 ? b : b & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k)
            u = (u << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
        out.push_back(u);
        i += n;
    }
    return out;
}

// The glyph of each of the 256 codes.
char32_t pc_glyph(int c)
{
    return decode_utf8(pc_glyph_rows[c / 16]).at(static_cast<std::size_t>(c % 16));
}

TEST(Cp437, WholeTableMatchesThePcGlyphs)
{
    for (int r = 0; r < 16; ++r) {
        ASSERT_EQ(decode_utf8(pc_glyph_rows[r]).size(), 16u) << "row " << r;
        std::string codes;
        for (int i = 0; i < 16; ++i)
            codes.push_back(static_cast<char>(r * 16 + i));
        EXPECT_EQ(cp437_to_utf8(codes), pc_glyph_rows[r]) << "row " << std::hex << r * 16;
    }
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(cp437_to_unicode(code(c)), pc_glyph(c)) << "code " << c;
    }
}

TEST(Cp437, EveryCodeRoundTripsThroughUnicode)
{
    for (int c = 1; c < 256; ++c) {
        EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(code(c))), c) << "code " << c;
    }
    // NUL shows as a space, and a space is code 0x20.
    EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(0)), 0x20);
}

TEST(Cp437, ReverseMapping)
{
    const struct {
        char32_t u;
        int c;
    } cases[] = {
        {U'\0', 0},
        {U'\x01', 1},
        {U'\n', 10},
        {U'A', 'A'},
        {U'\x7F', 0x7F},
        {U'é', 0x82},
        {U'╔', 0xC9},
        {U'▓', 0xB2},
        {U'\u00A0', 0xFF},
        // Look-alikes typed for characters the code page has.
        {U'β', 0xE1},
        {U'μ', 0xE6},
        {U'\u2126', 0xEA},
        {U'∈', 0xEE},
        // Characters the code page does not have.
        {U'€', -1},
        {U'ā', -1},
        {U'\uFFFD', -1},
        {U'\U0001F600', -1},
        {char32_t{0x110000}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unicode_to_cp437(c.u), c.c) << "U+" << std::hex << std::uint32_t{c.u};
    }
}

// The line-drawing piece of a glyph, from the arms it has: up, down, left,
// right; the shades and the full block are pieces of their own.
AcsPiece piece_of_glyph(char32_t u)
{
    const struct {
        std::u32string_view glyphs;
        std::string_view arms;
    } box[] = {
        {U"─═", "lr"},    {U"│║", "ud"},    {U"┌╒╓╔", "dr"},   {U"┐╕╖╗", "dl"},
        {U"└╘╙╚", "ur"},  {U"┘╛╜╝", "ul"},  {U"├╞╟╠", "udr"},  {U"┤╡╢╣", "udl"},
        {U"┬╤╥╦", "dlr"}, {U"┴╧╨╩", "ulr"}, {U"┼╪╫╬", "udlr"},
    };
    for (const auto& b : box) {
        if (b.glyphs.find(u) == std::u32string_view::npos)
            continue;
        const std::string_view a = b.arms;
        if (a == "lr")
            return AcsPiece::HLine;
        if (a == "ud")
            return AcsPiece::VLine;
        if (a == "dr")
            return AcsPiece::ULCorner;
        if (a == "dl")
            return AcsPiece::URCorner;
        if (a == "ur")
            return AcsPiece::LLCorner;
        if (a == "ul")
            return AcsPiece::LRCorner;
        if (a == "udr")
            return AcsPiece::LTee;
        if (a == "udl")
            return AcsPiece::RTee;
        if (a == "dlr")
            return AcsPiece::TTee;
        if (a == "ulr")
            return AcsPiece::BTee;
        return AcsPiece::Plus;
    }
    if (std::u32string_view(U"░▒▓").find(u) != std::u32string_view::npos)
        return AcsPiece::Board;
    if (u == U'█')
        return AcsPiece::Block;
    return AcsPiece::None;
}

TEST(Cp437, LineDrawingPieceOfEveryCode)
{
    int pieces = 0;
    for (int c = 0; c < 256; ++c) {
        const AcsPiece want = piece_of_glyph(pc_glyph(c));
        EXPECT_EQ(cp437_acs_class(code(c)), static_cast<int>(want)) << "code " << c;
        pieces += want != AcsPiece::None ? 1 : 0;
    }
    EXPECT_EQ(pieces, 0xDB - 0xB0 + 1); // every box-drawing code from 0xB0 to 0xDB
}

// The ASCII stand-in of a glyph: ASCII itself; a line-drawing piece its
// line ('-', '|', '+' for corners, tees and crosses, '#' for shades and
// blocks); a half block '#'; a Latin letter its base letter; a sign that
// looks like an ASCII character that character; anything else '?'.
char ascii_of_glyph(char32_t u)
{
    if (u >= 0x20 && u <= 0x7E)
        return static_cast<char>(u);
    switch (piece_of_glyph(u)) {
    case AcsPiece::None: break;
    case AcsPiece::HLine: return '-';
    case AcsPiece::VLine: return '|';
    case AcsPiece::Board:
    case AcsPiece::Block: return '#';
    default: return '+';
    }
    if (std::u32string_view(U"▄▌▐▀").find(u) != std::u32string_view::npos)
        return '#';
    // Base letters of U+00C0..U+00FF; '*' marks the signs among them.
    constexpr std::string_view latin1_base =
        "AAAAAAACEEEEIIIIDNOOOOO*OUUUUY*saaaaaaaceeeeiiiidnooooo*ouuuuy*y";
    if (u >= 0xC0 && u <= 0xFF && latin1_base[u - 0xC0] != '*')
        return latin1_base[u - 0xC0];
    const struct {
        char32_t glyph;
        char ascii;
    } look_alikes[] = {
        {U'•', '*'}, {U'○', 'o'}, {U'☼', '*'}, {U'►', '>'}, {U'◄', '<'}, {U'↕', '|'}, {U'‼', '!'},
        {U'▬', '-'}, {U'↨', '|'}, {U'↑', '^'}, {U'↓', 'v'}, {U'→', '>'}, {U'←', '<'}, {U'↔', '-'},
        {U'▲', '^'}, {U'▼', 'v'}, {U'¢', 'c'}, {U'£', 'L'}, {U'¥', 'Y'}, {U'₧', 'P'}, {U'ƒ', 'f'},
        {U'ª', 'a'}, {U'º', 'o'}, {U'⌐', '-'}, {U'¬', '-'}, {U'¡', '!'}, {U'«', '<'}, {U'»', '>'},
        {U'α', 'a'}, {U'µ', 'u'}, {U'≡', '='}, {U'≥', '>'}, {U'≤', '<'}, {U'÷', '/'}, {U'≈', '~'},
        {U'°', 'o'}, {U'∙', '.'}, {U'·', '.'}, {U'ⁿ', 'n'}, {U'²', '2'}, {U'■', '#'}, {U'\u00A0', ' '},
    };
    for (const auto& l : look_alikes) {
        if (l.glyph == u)
            return l.ascii;
    }
    return '?';
}

TEST(Cp437, AsciiFallbackOfEveryCode)
{
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(cp437_ascii_fallback(code(c)), ascii_of_glyph(pc_glyph(c))) << "code " << c;
    }
}

TEST(Cp437, AppendUtf8)
{
    const struct {
        char32_t u;
        std::string utf8;
    } cases[] = {
        {0x41, "A"},
        {0x7F, "\x7f"},
        {0x80, "\xc2\x80"},
        {0xE9, "\xc3\xa9"},
        {0x7FF, "\xdf\xbf"},
        {0x800, "\xe0\xa0\x80"},
        {0x2554, "\xe2\x95\x94"},
        {0xFFFF, "\xef\xbf\xbf"},
        {0x10000, "\xf0\x90\x80\x80"},
        {0x1F600, "\xf0\x9f\x98\x80"},
        {0x10FFFF, "\xf4\x8f\xbf\xbf"},
        {0xD800, "\xef\xbf\xbd"},
        {0xDFFF, "\xef\xbf\xbd"},
        {0x110000, "\xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        std::string out = "x";
        append_utf8(out, c.u);
        EXPECT_EQ(out, "x" + c.utf8) << "U+" << std::hex << std::uint32_t{c.u};
    }
}

TEST(Cp437, StringToUtf8)
{
    EXPECT_EQ(cp437_to_utf8("\xc9\xcd\xbb"
                            "Ab\xb2"),
              "╔═╗Ab▓");
    EXPECT_EQ(cp437_to_utf8(std::string("\x01\0\x82", 3)), "☺ é");
    EXPECT_EQ(cp437_to_utf8(""), "");
}

} // namespace
