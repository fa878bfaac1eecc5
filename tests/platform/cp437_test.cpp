#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using namespace platform;

std::uint8_t code(int c)
{
    return static_cast<std::uint8_t>(c);
}

TEST(Cp437, GlyphsOfSelectedCodes)
{
    const struct {
        int c;
        char32_t u;
    } cases[] = {
        // The frame and shade characters the windows are drawn with.
        {201, U'╔'}, {205, U'═'}, {187, U'╗'}, {186, U'║'}, {188, U'╝'}, {200, U'╚'},
        {218, U'┌'}, {196, U'─'}, {191, U'┐'}, {179, U'│'}, {192, U'└'}, {217, U'┘'},
        {176, U'░'}, {177, U'▒'}, {178, U'▓'}, {219, U'█'}, {220, U'▄'}, {223, U'▀'},
        {0xC5, U'┼'}, {0xCE, U'╬'}, {0xD8, U'╪'}, {0xD7, U'╫'}, {0xB5, U'╡'}, {0xD3, U'╙'},
        // Picture characters of the control codes; NUL shows as a space.
        {0x00, U' '}, {0x01, U'☺'}, {0x07, U'•'}, {0x0A, U'◙'}, {0x10, U'►'}, {0x14, U'¶'},
        {0x15, U'§'}, {0x1B, U'←'}, {0x1F, U'▼'}, {0x7F, U'⌂'},
        // ASCII, letters, symbols and the last code.
        {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'}, {0x80, U'Ç'}, {0x98, U'ÿ'}, {0x9E, U'₧'},
        {0x9F, U'ƒ'}, {0xA9, U'⌐'}, {0xE1, U'ß'}, {0xE6, U'µ'}, {0xEA, U'Ω'}, {0xF9, U'∙'},
        {0xFA, U'·'}, {0xFC, U'ⁿ'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp437_to_unicode(code(c.c)), c.u) << "code " << c.c;
    }
}

// The whole table, sixteen codes a row, as the glyphs the PC display shows.
TEST(Cp437, WholeTableMatchesThePcGlyphs)
{
    const char* const rows[16] = {
        " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼",  // 00
        "►◄↕‼¶§▬↨↑↓→←∟↔▲▼",  // 10
        " !\"#$%&'()*+,-./",  // 20
        "0123456789:;<=>?",  // 30
        "@ABCDEFGHIJKLMNO",  // 40
        "PQRSTUVWXYZ[\\]^_",  // 50
        "`abcdefghijklmno",  // 60
        "pqrstuvwxyz{|}~⌂",  // 70
        "ÇüéâäàåçêëèïîìÄÅ",  // 80
        "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",  // 90
        "áíóúñÑªº¿⌐¬½¼¡«»",  // A0
        "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",  // B0
        "└┴┬├─┼╞╟╚╔╩╦╠═╬╧",  // C0
        "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",  // D0
        "αßΓπΣσµτΦΘΩδ∞φε∩",  // E0
        "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",  // F0
    };
    for (int r = 0; r < 16; ++r) {
        std::string codes;
        for (int i = 0; i < 16; ++i) codes.push_back(static_cast<char>(r * 16 + i));
        EXPECT_EQ(cp437_to_utf8(codes), rows[r]) << "row " << std::hex << r * 16;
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
        {U'\0', 0}, {U'\x01', 1}, {U'\n', 10}, {U'A', 'A'}, {U'\x7F', 0x7F},
        {U'é', 0x82}, {U'╔', 0xC9}, {U'▓', 0xB2}, {U'\u00A0', 0xFF},
        // Look-alikes typed for characters the code page has.
        {U'β', 0xE1}, {U'μ', 0xE6}, {U'\u2126', 0xEA}, {U'∈', 0xEE},
        // Characters the code page does not have.
        {U'€', -1}, {U'ā', -1}, {U'\uFFFD', -1}, {U'\U0001F600', -1},
        {char32_t{0x110000}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unicode_to_cp437(c.u), c.c) << "U+" << std::hex << std::uint32_t{c.u};
    }
}

TEST(Cp437, AsciiFallback)
{
    const struct {
        int c;
        char ascii;
    } cases[] = {
        {0xC9, '+'}, {0xBB, '+'}, {0xC8, '+'}, {0xBC, '+'}, {0xDA, '+'}, {0xBF, '+'},
        {0xC0, '+'}, {0xD9, '+'}, {0xC5, '+'}, {0xC3, '+'}, {0xCD, '-'}, {0xC4, '-'},
        {0xBA, '|'}, {0xB3, '|'}, {0xB0, '#'}, {0xB1, '#'}, {0xB2, '#'}, {0xDB, '#'},
        {0x80, 'C'}, {0x81, 'u'}, {0x82, 'e'}, {0x85, 'a'}, {0x8E, 'A'}, {0x8F, 'A'},
        {0x90, 'E'}, {0x94, 'o'}, {0x98, 'y'}, {0x99, 'O'}, {0x9A, 'U'}, {0xA0, 'a'},
        {0xA1, 'i'}, {0xA2, 'o'}, {0xA3, 'u'}, {0xA4, 'n'}, {0xA5, 'N'}, {0xE6, 'u'},
        {0x00, ' '}, {0xFF, ' '}, {0x18, '^'}, {0x19, 'v'}, {0x1A, '>'}, {0x1B, '<'},
        {0x01, '?'}, {0x7F, '?'}, {0xE3, '?'}, {0xEC, '?'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp437_ascii_fallback(code(c.c)), c.ascii) << "code " << c.c;
    }
    for (int c = 0; c < 256; ++c) {
        const char a = cp437_ascii_fallback(code(c));
        EXPECT_TRUE(a >= 0x20 && a <= 0x7E) << "code " << c;
        if (c >= 0x20 && c <= 0x7E) {
            EXPECT_EQ(a, static_cast<char>(c));
        }
    }
}

TEST(Cp437, LineDrawingPieces)
{
    using P = AcsPiece;
    const struct {
        int c;
        AcsPiece piece;
    } cases[] = {
        {0xDA, P::ULCorner}, {0xC9, P::ULCorner}, {0xD5, P::ULCorner}, {0xD6, P::ULCorner},
        {0xBF, P::URCorner}, {0xBB, P::URCorner}, {0xB8, P::URCorner}, {0xB7, P::URCorner},
        {0xC0, P::LLCorner}, {0xC8, P::LLCorner}, {0xD4, P::LLCorner}, {0xD3, P::LLCorner},
        {0xD9, P::LRCorner}, {0xBC, P::LRCorner}, {0xBE, P::LRCorner}, {0xBD, P::LRCorner},
        {0xC4, P::HLine}, {0xCD, P::HLine}, {0xB3, P::VLine}, {0xBA, P::VLine},
        {0xC3, P::LTee}, {0xCC, P::LTee}, {0xC6, P::LTee}, {0xC7, P::LTee},
        {0xB4, P::RTee}, {0xB9, P::RTee}, {0xB5, P::RTee}, {0xB6, P::RTee},
        {0xC2, P::TTee}, {0xCB, P::TTee}, {0xD1, P::TTee}, {0xD2, P::TTee},
        {0xC1, P::BTee}, {0xCA, P::BTee}, {0xCF, P::BTee}, {0xD0, P::BTee},
        {0xC5, P::Plus}, {0xCE, P::Plus}, {0xD7, P::Plus}, {0xD8, P::Plus},
        {0xB0, P::Board}, {0xB1, P::Board}, {0xB2, P::Board}, {0xDB, P::Block},
        {0xDC, P::None}, {0xDF, P::None}, {'+', P::None}, {'-', P::None},
        {0x00, P::None}, {0xFE, P::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp437_acs_class(code(c.c)), static_cast<int>(c.piece)) << "code " << c.c;
    }
}

// The line-drawing piece and the ASCII stand-in describe the same shape, and
// every box-drawing character is a piece.
TEST(Cp437, LineDrawingPiecesAgreeWithAsciiFallback)
{
    for (int c = 0; c < 256; ++c) {
        const auto piece = static_cast<AcsPiece>(cp437_acs_class(code(c)));
        const char a = cp437_ascii_fallback(code(c));
        SCOPED_TRACE("code " + std::to_string(c));
        if (c >= 0xB0 && c <= 0xDB) {
            EXPECT_NE(piece, AcsPiece::None);
        } else {
            EXPECT_EQ(piece, AcsPiece::None);
        }
        switch (piece) {
        case AcsPiece::None: break;
        case AcsPiece::HLine: EXPECT_EQ(a, '-'); break;
        case AcsPiece::VLine: EXPECT_EQ(a, '|'); break;
        case AcsPiece::Board: case AcsPiece::Block: EXPECT_EQ(a, '#'); break;
        default: EXPECT_EQ(a, '+'); break;
        }
    }
}

TEST(Cp437, AppendUtf8)
{
    const struct {
        char32_t u;
        std::string utf8;
    } cases[] = {
        {0x41, "A"}, {0x7F, "\x7f"}, {0x80, "\xc2\x80"}, {0xE9, "\xc3\xa9"},
        {0x7FF, "\xdf\xbf"}, {0x800, "\xe0\xa0\x80"}, {0x2554, "\xe2\x95\x94"},
        {0xFFFF, "\xef\xbf\xbf"}, {0x10000, "\xf0\x90\x80\x80"},
        {0x1F600, "\xf0\x9f\x98\x80"}, {0x10FFFF, "\xf4\x8f\xbf\xbf"},
        {0xD800, "\xef\xbf\xbd"}, {0xDFFF, "\xef\xbf\xbd"}, {0x110000, "\xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        std::string out = "x";
        append_utf8(out, c.u);
        EXPECT_EQ(out, "x" + c.utf8) << "U+" << std::hex << std::uint32_t{c.u};
    }
}

TEST(Cp437, StringToUtf8)
{
    EXPECT_EQ(cp437_to_utf8("\xc9\xcd\xbb" "Ab\xb2"), "╔═╗Ab▓");
    EXPECT_EQ(cp437_to_utf8(std::string("\x01\0\x82", 3)), "☺ é");
    EXPECT_EQ(cp437_to_utf8(""), "");
}

}  // namespace
