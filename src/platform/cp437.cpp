#include "platform/cp437.h"

#include <array>

namespace platform {

namespace {

// Glyphs of the 256 codes.  0x20..0x7E are ASCII and filled in below.
constexpr std::array<char32_t, 256> make_unicode_table()
{
    std::array<char32_t, 256> t{};
    constexpr char32_t low[32] = {
        0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, // 00
        0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C, // 08
        0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, // 10
        0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, // 18
    };
    constexpr char32_t high[128] = {
        0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 80
        0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 88
        0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 90
        0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, // 98
        0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // A0
        0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // A8
        0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0
        0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // B8
        0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0
        0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // C8
        0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0
        0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // D8
        0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // E0
        0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, // E8
        0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // F0
        0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0, // F8
    };
    // The four steps together cover every index once: 0x00 to 0x1F, 0x20 to 0x7E, 0x7F alone, and
    // 0x80 to 0xFF. A gap would leave a zero entry, since the array starts out zeroed.
    for (std::size_t i = 0; i < 32; ++i)
        t[i] = low[i];
    for (std::size_t i = 0x20; i < 0x7F; ++i)
        t[i] = static_cast<char32_t>(i);
    t[0x7F] = 0x2302;
    for (std::size_t i = 0; i < 128; ++i)
        t[0x80 + i] = high[i];
    return t;
}

// Being constexpr, the table is computed by the compiler and needs no set-up at run time, so it
// can be used even while other static objects are being initialised.
constexpr std::array<char32_t, 256> unicode_table = make_unicode_table();

// Code points that are not in the table but that people type or paste for
// a character the code page has: Greek beta, mu, the ohm sign, element-of
// and the empty set.
struct Alias {
    char32_t u;
    std::uint8_t c;
};
// These work in one direction only: U+03BC gives 0xE6, but 0xE6 turns back into U+00B5, the code
// point in the table.
constexpr Alias aliases[] = {
    {0x03B2, 0xE1}, {0x03BC, 0xE6}, {0x2126, 0xEA}, {0x2208, 0xEE}, {0x2205, 0xED}, {0x03D5, 0xED},
};

// Plain-ASCII stand-ins, sixteen codes a row ("\?" keeps "??" from
// reading as a trigraph).
constexpr char ascii_table[] = " ??????*?o?????*"  // 00  ☺☻♥♦♣♠•◘○◙♂♀♪♫☼
                               "><|!?\?-|^v><?-^v" // 10  ►◄↕‼¶§▬↨↑↓→←∟↔▲▼
                               " !\"#$%&'()*+,-./" // 20
                               "0123456789:;<=>?"  // 30
                               "@ABCDEFGHIJKLMNO"  // 40
                               "PQRSTUVWXYZ[\\]^_" // 50
                               "`abcdefghijklmno"  // 60
                               "pqrstuvwxyz{|}~?"  // 70  ⌂
                               "CueaaaaceeeiiiAA"  // 80  ÇüéâäàåçêëèïîìÄÅ
                               "EaAooouuyOUcLYPf"  // 90  ÉæÆôöòûùÿÖÜ¢£¥₧ƒ
                               "aiounNao?--?\?!<>" // A0  áíóúñÑªº¿⌐¬½¼¡«»
                               "###|++++++|+++++"  // B0  ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
                               "++++-++++++++-++"  // C0  └┴┬├─┼╞╟╚╔╩╦╠═╬╧
                               "+++++++++++#####"  // D0  ╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
                               "as????u?????????"  // E0  αßΓπΣσµτΦΘΩδ∞φε∩
                               "=?><?\?/~o..?n2# "; // F0  ≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ and no-break space
// The rows join into one string of 256 characters plus the closing null. A row with a character
// too many or too few would shift all later codes, and this stops the build unless another row
// makes up for it.
static_assert(sizeof(ascii_table) == 257);

} // namespace

char32_t cp437_to_unicode(std::uint8_t c)
{
    return unicode_table[c];
}

int unicode_to_cp437(char32_t u)
{
    // ASCII returns before the search, control codes included, so U+000A gives 10 although the
    // glyph table holds a picture character at that index. Those pictures are found by the search
    // below: U+263A gives 1.
    if (u < 0x80)
        return static_cast<int>(u);
    for (std::size_t c = 1; c < unicode_table.size(); ++c) {
        if (unicode_table[c] == u)
            return static_cast<int>(c);
    }
    // Tried only after the table, so an exact glyph wins over a look-alike.
    for (const Alias& a : aliases) {
        if (a.u == u)
            return a.c;
    }
    return -1;
}

char cp437_ascii_fallback(std::uint8_t c)
{
    return ascii_table[c];
}

// AcsPiece is a scoped enum and does not convert to int by itself.
constexpr int piece(AcsPiece p)
{
    return static_cast<int>(p);
}

// Groups the single, double and mixed forms of a shape, four codes for each corner, tee and
// crossing. The half blocks 0xDC to 0xDF have no piece of their own and fall through to None.
int cp437_acs_class(std::uint8_t c)
{
    switch (c) {
    case 0xB0:
    case 0xB1:
    case 0xB2: return piece(AcsPiece::Board);
    case 0xDB: return piece(AcsPiece::Block);
    case 0xB3:
    case 0xBA: return piece(AcsPiece::VLine);
    case 0xC4:
    case 0xCD: return piece(AcsPiece::HLine);
    case 0xDA:
    case 0xC9:
    case 0xD5:
    case 0xD6: return piece(AcsPiece::ULCorner);
    case 0xBF:
    case 0xBB:
    case 0xB8:
    case 0xB7: return piece(AcsPiece::URCorner);
    case 0xC0:
    case 0xC8:
    case 0xD4:
    case 0xD3: return piece(AcsPiece::LLCorner);
    case 0xD9:
    case 0xBC:
    case 0xBE:
    case 0xBD: return piece(AcsPiece::LRCorner);
    case 0xC3:
    case 0xCC:
    case 0xC6:
    case 0xC7: return piece(AcsPiece::LTee);
    case 0xB4:
    case 0xB9:
    case 0xB5:
    case 0xB6: return piece(AcsPiece::RTee);
    case 0xC2:
    case 0xCB:
    case 0xD1:
    case 0xD2: return piece(AcsPiece::TTee);
    case 0xC1:
    case 0xCA:
    case 0xCF:
    case 0xD0: return piece(AcsPiece::BTee);
    case 0xC5:
    case 0xCE:
    case 0xD7:
    case 0xD8: return piece(AcsPiece::Plus);
    default: return piece(AcsPiece::None);
    }
}

void append_utf8(std::string& out, char32_t u)
{
    // Replaced before the length is chosen, so an invalid value takes the three-byte branch as
    // U+FFFD.
    if ((u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF)
        u = 0xFFFD;
    auto put = [&out](char32_t byte) { out.push_back(static_cast<char>(byte)); };
    if (u < 0x80) {
        put(u);
    } else if (u < 0x800) {
        // The lead byte holds the bits above the low six, and each following byte carries six bits
        // under the 0x80 marker: U+00E9 becomes C3 A9.
        put(0xC0 | (u >> 6));
        put(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        // For example U+2502 becomes E2 94 82: 0x2 from the top bits, 0x14 from the middle six and
        // 0x02 from the last six.
        put(0xE0 | (u >> 12));
        put(0x80 | ((u >> 6) & 0x3F));
        put(0x80 | (u & 0x3F));
    } else {
        put(0xF0 | (u >> 18));
        put(0x80 | ((u >> 12) & 0x3F));
        put(0x80 | ((u >> 6) & 0x3F));
        put(0x80 | (u & 0x3F));
    }
}

// Control codes come out as their picture characters, not as controls: byte 0x0A becomes U+25D9
// and no line break. Text with line ends must be split before it is converted.
std::string cp437_to_utf8(std::string_view s)
{
    std::string out;
    // Only a lower bound, since each code gives at least one byte; accented letters take two and
    // line-drawing characters three, and the string then grows as needed.
    out.reserve(s.size());
    for (char ch : s)
        append_utf8(out, cp437_to_unicode(static_cast<std::uint8_t>(ch)));
    return out;
}

} // namespace platform
