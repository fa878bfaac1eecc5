/*
 * Reads a stroked font in the Hershey text format and looks up its glyphs by character. parse_jhf
 * splits the text into lines, joins the lines of each glyph and decodes its character pairs into
 * strokes, then measures the font's height. It fills the result only after every glyph has passed,
 * and glyph_for relies on the glyph list that leaves.
 */
#include "graphics/stroke_font.h"

#include <algorithm>
#include <climits>
#include <cstddef>

namespace platform {

namespace {

constexpr std::size_t number_columns = 5;
constexpr std::size_t count_columns = 3;
// A glyph's first line holds its number, then its count of pairs, then the pairs from column 8 on.
constexpr std::size_t header_columns = number_columns + count_columns;

// The file's lines without their line ends (LF or CR LF).
std::vector<std::string_view> split_lines(std::string_view text)
{
    // The views point into the caller's text and are valid only as long as it is.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// A right-aligned number field: blanks, then at least one digit.
bool parse_field(std::string_view field, int& value)
{
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    if (i == field.size())
        return false;
    value = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9')
            return false;
        // Fields are at most five columns wide, so the value stays within 99999 and cannot
        // overflow.
        value = value * 10 + (field[i] - '0');
    }
    return true;
}

bool coordinate(char ch, int& value)
{
    if (ch < ' ' || ch > '~')
        return false;
    // The letter R is zero: M gives -5 and W gives 5, and the accepted characters span -50 to 44.
    value = ch - 'R';
    return true;
}

// One glyph from its pairs (the edges first).
bool parse_glyph(std::string_view pairs, Glyph& g)
{
    // The first pair holds the left and right edges. Refusing crossed edges keeps a glyph's
    // advance from being negative.
    if (pairs.size() < 2 || !coordinate(pairs[0], g.left) || !coordinate(pairs[1], g.right) ||
        g.left > g.right)
        return false;
    std::vector<StrokePoint> stroke;
    for (std::size_t i = 2; i + 1 < pairs.size(); i += 2) {
        // A blank and R lift the pen. This must be tested before decoding, which would accept the
        // pair as the point (-50, 0). Repeated lifts add no empty strokes.
        if (pairs[i] == ' ' && pairs[i + 1] == 'R') {
            if (!stroke.empty())
                g.strokes.push_back(std::move(stroke));
            stroke.clear();
            continue;
        }
        StrokePoint p;
        if (!coordinate(pairs[i], p.x) || !coordinate(pairs[i + 1], p.y))
            return false;
        stroke.push_back(p);
    }
    if (!stroke.empty())
        g.strokes.push_back(std::move(stroke));
    return true;
}

} // namespace

bool parse_jhf(std::string_view text, StrokeFont& out)
{
    const std::vector<std::string_view> lines = split_lines(text);
    std::vector<Glyph> glyphs;
    std::size_t li = 0;
    while (li < lines.size()) {
        std::string_view line = lines[li++];
        if (line.find_first_not_of(' ') == std::string_view::npos)
            continue; // blank lines between or after glyphs
        int number = 0, count = 0;
        if (line.size() < header_columns || !parse_field(line.substr(0, number_columns), number) ||
            !parse_field(line.substr(number_columns, count_columns), count) || count < 1)
            return false;
        // The count includes the edge pair, so a count of 9 needs 18 characters.
        const std::size_t need = 2 * static_cast<std::size_t>(count);
        std::string pairs(line.substr(header_columns));
        // Long glyphs continue on following lines, which are taken whole, without a header;
        // anything but blanks beyond the needed length fails the font.
        while (pairs.size() < need && li < lines.size())
            pairs += lines[li++];
        if (pairs.size() < need || pairs.find_first_not_of(' ', need) != std::string::npos)
            return false;
        pairs.resize(need);
        Glyph g;
        if (!parse_glyph(pairs, g))
            return false;
        glyphs.push_back(std::move(g));
    }
    // The glyph numbers are not kept: position alone ties a glyph to its character, so a full run
    // from first_font_char is required.
    if (glyphs.size() < static_cast<std::size_t>(last_font_char - first_font_char + 1))
        return false;

    // Crossed start values stay crossed when no point is found, which the check below detects.
    int top = INT_MAX, bottom = INT_MIN;
    for (const Glyph& g : glyphs)
        for (const auto& stroke : g.strokes)
            for (const StrokePoint& p : stroke) {
                top = std::min(top, p.y);
                bottom = std::max(bottom, p.y);
            }
    if (top > bottom)
        return false; // not a single stroke in the whole font
    out.glyphs = std::move(glyphs);
    out.top = top;
    out.bottom = bottom;
    return true;
}

const Glyph& glyph_for(const StrokeFont& f, char ch)
{
    // Without the unsigned cast, characters above 127 could turn negative. Characters outside the
    // font get its first glyph, so the list must not be empty.
    const int i = static_cast<unsigned char>(ch) - first_font_char;
    if (i < 0 || static_cast<std::size_t>(i) >= f.glyphs.size())
        return f.glyphs.front();
    return f.glyphs[static_cast<std::size_t>(i)];
}

} // namespace platform
