// Stroked fonts in the Hershey ".jhf" form: one glyph per line, for the
// characters from the space on.  A glyph line holds a 5-column glyph number,
// a 3-column count of coordinate pairs, then the pairs, each coordinate a
// character whose distance from 'R' is the value; the first pair gives the
// glyph's left and right edges, and " R" lifts the pen.  Long glyphs may go
// on over the following lines.  y grows downwards.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct StrokePoint {
    int x = 0, y = 0;
};

struct Glyph {
    int left = 0, right = 0;
    std::vector<std::vector<StrokePoint>> strokes; // each drawn as one polyline
};

struct StrokeFont {
    std::string name;
    std::vector<Glyph> glyphs; // glyphs[0] is the space, glyphs[i] character 32 + i
    int top = 0, bottom = 0;   // the highest and lowest y of any glyph
};

// The characters every font must have: the printable ASCII ones.
constexpr int first_font_char = 32;
constexpr int last_font_char = 126;

// Parses the text of a .jhf file into `out`.  False, with `out` untouched,
// when the text is damaged: a malformed line, a coordinate out of range, a
// count that does not match its pairs, or glyphs missing.
bool parse_jhf(std::string_view text, StrokeFont& out);

// The glyph of a character; the space's for characters the font lacks.
const Glyph& glyph_for(const StrokeFont& f, char ch);

} // namespace platform
