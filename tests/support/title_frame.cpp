
/*
 * Measures how a title picture comes through as terminal text. A TitleCanvas holds the drawing;
 * title_frame_figures turns it into escape bytes, feeds them to a VtSession and sets their number
 * beside an estimate worked out from the cells that result. For likeness, cells_as_pixels redraws
 * the cells of a screen that has already been fed, canvas_on_grid scales the drawing to a grid,
 * and drawing_overlap scores the two bitmaps, which must have the same width and height.
 */
#include "support/title_frame.h"

#include "shell/title_screen.h"

#include <zlib.h>

#include <algorithm>
#include <map>

using namespace platform;
using namespace vt;

TitleCanvas::TitleCanvas()
{
    std::string message;
    tvx::register_linked_graphics(g, linked_drivers(), linked_fonts(), message);
    int driver = 2, mode = 2; // EGA/VGA, 640x480
    init_graph(g, s.con, driver, mode, "");
    tvx::draw_title(g);
}

// The second string of each case goes to picture_device_for, the braced traits to choose_target.
// The first and last cases use the same TERM and differ in a single trait.
const SymbolCase symbol_cases[3] = {
    {"xterm-256color", "TERM=xterm-256color", {"xterm-256color", true, 256, false, false, 0, 0}},
    {"TERM=linux", "TERM=linux", {"linux", true, 8, false, false, 0, 0}},
    {"LANG=C", "TERM=xterm-256color", {"xterm-256color", false, 256, false, false, 0, 0}},
};

PictureDevicePtr picture_device_for(const char* term)
{
    // make_picture_device is handed this one entry and the closing null, nothing of the test's own
    // environment. The string gives the entry writable storage that lasts through the call.
    std::string e = term;
    char* envp[] = {e.data(), nullptr};
    return make_picture_device(envp);
}

namespace {

// The shortest SGR parameters naming a palette colour (-1: the terminal's).
std::size_t colour_length(int index, bool fg)
{
    if (index < 8)
        return 2; // 39 49 3n 4n
    if (index < 16)
        return fg ? 2 : 3;                   // 9n 10n
    // Index 208 gives 38;5;208, which is 5 + 3 = 8 characters.
    return 5 + std::to_string(index).size(); // 38;5;n
}

int colour_index(const VtColour& c)
{
    return c.is_indexed ? c.index : -1;
}

} // namespace

// Prices a plain redraw of the rectangle: one cursor move per row, the text of each cell, and an
// SGR sequence wherever a visible colour changes. The pen carries over from one row to the next,
// so a row that starts in the colours the last one ended with costs no new sequence.
std::size_t least_frame_bytes(const VtSession& s, const CellRect& where, std::size_t& pen_changes)
{
    std::size_t bytes = 0;
    pen_changes = 0;
    // -2 matches no index, not even the -1 of the terminal's own colour, so the first cell to show
    // a colour is charged for it.
    int fg = -2, bg = -2;
    for (int r = where.row; r < where.row + where.rows; ++r) {
        // Positions in the sequence count from 1: row 4, column 10 becomes ESC [5;11H, 7 bytes.
        bytes +=
            std::string("\x1b[" + std::to_string(r + 1) + ";" + std::to_string(where.col + 1) + "H").size();
        for (int c = where.col; c < where.col + where.cols; ++c) {
            const VtCell cell = vt_cell(s, r, c);
            bytes += cell.text.size();
            const int cf = colour_index(cell.attrs.reverse ? cell.bg : cell.fg);
            const int cb = colour_index(cell.attrs.reverse ? cell.fg : cell.bg);
            // A space shows no foreground and a full block no background. The hidden half is
            // neither charged nor stored in fg or bg, so it is compared again at the next cell
            // that shows it.
            const bool new_fg = cell.text != " " && cf != fg;
            const bool new_bg = cell.text != "\u2588" && cb != bg;
            if (!new_fg && !new_bg)
                continue;
            ++pen_changes;
            bytes += 3; // ESC [ ... m
            if (new_fg)
                bytes += colour_length(cf, true);
            // The extra 1 is the semicolon when both halves share a sequence: ESC [31;44m is 3 + 2
            // + 2 + 1 = 8 bytes.
            if (new_bg)
                bytes += colour_length(cb, false) + (new_fg ? 1 : 0);
            if (new_fg)
                fg = cf;
            if (new_bg)
                bg = cb;
        }
    }
    return bytes;
}

// Accepts only digits and semicolons between ESC [ and the final m. A cursor move such as ESC
// [5;11H stops at the H and adds nothing, as does a sequence cut short by the end of the text.
std::size_t sgr_count(const std::string& bytes)
{
    std::size_t n = 0;
    for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 2)) {
        std::size_t end = at + 2;
        while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';'))
            ++end;
        n += end < bytes.size() && bytes[end] == 'm';
    }
    return n;
}

// Without a device or an 80 x 25 screen the figures come back as default-constructed. The frame
// must be fed before least_frame_bytes runs, because that reads the cells it left; screen keeps
// them for the caller.
FrameFigures title_frame_figures(const TitleCanvas& title, const SymbolCase& k, VtSession& screen)
{
    FrameFigures f;
    const PictureDevicePtr device = picture_device_for(k.term);
    if (!device || !vt_open_screen(screen, 80, 25))
        return f;
    const PictureTarget target = choose_target(*device, k.traits);
    const std::string frame = picture_bytes(*device, title.g.canvas, target, title_cells);
    vt_feed(screen, frame);
    f.bytes = frame.size();
    f.least = least_frame_bytes(screen, title_cells, f.pen_changes);
    f.colour_changes = sgr_count(frame);
    return f;
}

namespace {

// The Linux console's VGA font (8 x 16, with its Unicode table), the face
// the cells are drawn back in.
constexpr const char* console_font = "/usr/share/consolefonts/Uni2-VGA16.psf.gz";

struct ConsoleFont {
    bool loaded = false;
    std::vector<std::uint8_t> glyphs;         // 16 bytes each, a bit a pixel
    std::map<char32_t, std::size_t> glyph_of; // code point to glyph
};

// Reads a PSF 1 font with its Unicode table.
ConsoleFont read_console_font()
{
    ConsoleFont f;
    gzFile in = gzopen(console_font, "rb");
    if (in == nullptr)
        return f;
    std::vector<std::uint8_t> data;
    std::uint8_t buf[4096];
    for (int n; (n = gzread(in, buf, sizeof buf)) > 0;)
        data.insert(data.end(), buf, buf + n);
    gzclose(in);
    // Byte 3 is the glyph height. Another height is refused because all offsets below assume
    // glyph_height bytes per glyph.
    if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04 || data[3] != glyph_height)
        return f;
    // The low bit of the mode byte selects 512 glyphs. With 256 glyphs of 16 bytes, the Unicode
    // table starts at 4 + 4096 = 4100.
    const std::size_t count = (data[2] & 1) ? 512 : 256;
    const std::size_t table = 4 + count * glyph_height;
    if (data.size() < table)
        return f;
    f.glyphs.assign(data.begin() + 4, data.begin() + static_cast<std::ptrdiff_t>(table));
    std::size_t glyph = 0;
    bool in_sequence = false;
    // The table holds little-endian 16-bit units, glyph by glyph. 0xFFFF ends a glyph's list;
    // 0xFFFE starts combining sequences, which are skipped up to that end. emplace keeps the first
    // glyph when a code point appears twice.
    for (std::size_t i = table; i + 1 < data.size() && glyph < count; i += 2) {
        const char32_t u = data[i] | data[i + 1] << 8;
        if (u == 0xFFFF) {
            ++glyph;
            in_sequence = false;
        } else if (u == 0xFFFE) {
            in_sequence = true;
        } else if (!in_sequence) {
            f.glyph_of.emplace(u, glyph);
        }
    }
    f.loaded = true;
    return f;
}

// The file is read once, on first use. A failed read is kept too, with an empty map, so lookups
// then find no glyph.
const ConsoleFont& the_font()
{
    static const ConsoleFont font = read_console_font();
    return font;
}

// A character's ink, glyph_pixels x glyph_height: the block elements as
// their shapes say (quadrants are not in the console's font), everything
// else from the font; nothing for a character it lacks.
std::vector<bool> glyph_ink(char32_t ch)
{
    std::vector<bool> ink(glyph_pixels * glyph_height, false);
    auto fill = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                ink[static_cast<std::size_t>(y * glyph_pixels + x)] = true;
    };
    constexpr int hw = glyph_pixels / 2, hh = glyph_height / 2;
    if (ch >= 0x2596 && ch <= 0x259F) {
        // Quadrants: which of upper left, upper right, lower left, lower right.
        static constexpr int quads[10] = {0b0010, 0b0001, 0b1000, 0b1011, 0b1001,
                                          0b1110, 0b1101, 0b0100, 0b0110, 0b0111};
        const int q = quads[ch - 0x2596];
        if (q & 0b1000)
            fill(0, 0, hw, hh);
        if (q & 0b0100)
            fill(hw, 0, glyph_pixels, hh);
        if (q & 0b0010)
            fill(0, hh, hw, glyph_height);
        if (q & 0b0001)
            fill(hw, hh, glyph_pixels, glyph_height);
        return ink;
    }
    switch (ch) {
    case U' ': return ink;
    case U'\u2580': fill(0, 0, glyph_pixels, hh); return ink;
    case U'\u2584': fill(0, hh, glyph_pixels, glyph_height); return ink;
    case U'\u2588': fill(0, 0, glyph_pixels, glyph_height); return ink;
    case U'\u258C': fill(0, 0, hw, glyph_height); return ink;
    case U'\u2590': fill(hw, 0, glyph_pixels, glyph_height); return ink;
    default: break;
    }
    const ConsoleFont& font = the_font();
    const auto it = font.glyph_of.find(ch);
    if (it == font.glyph_of.end())
        return ink;
    for (int y = 0; y < glyph_height; ++y) {
        const std::uint8_t row = font.glyphs[it->second * glyph_height + static_cast<std::size_t>(y)];
        // The highest bit is the leftmost pixel: a row of 0x80 inks only x = 0.
        for (int x = 0; x < glyph_pixels; ++x)
            ink[static_cast<std::size_t>(y * glyph_pixels + x)] = (row >> (7 - x)) & 1;
    }
    return ink;
}

// Keeps the three kinds of colour apart in one number: palette indexes as they are, -1 for the
// default, and RGB from 1000 up, so RGB black is 1000 and not palette entry 0.
int shown_index(const VtColour& c)
{
    return c.is_indexed ? c.index : (c.is_default ? -1 : (c.r << 16 | c.g << 8 | c.b) + 1000);
}

} // namespace

bool console_font_found()
{
    return the_font().loaded;
}

std::vector<bool> cells_as_pixels(const VtSession& s, const CellRect& where, int rows)
{
    const int w = where.cols * glyph_pixels, h = rows * glyph_height;
    const VtCell corner = vt_cell(s, where.row + where.rows - 1, where.col);
    // The bottom left cell of the whole rectangle decides which colour counts as empty, even when
    // rows is smaller and leaves that cell out of the result.
    const int background = shown_index(corner.attrs.reverse ? corner.fg : corner.bg);
    std::vector<bool> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), false);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < where.cols; ++c) {
            const VtCell cell = vt_cell(s, where.row + r, where.col + c);
            const int fg = shown_index(cell.attrs.reverse ? cell.bg : cell.fg);
            const int bg = shown_index(cell.attrs.reverse ? cell.fg : cell.bg);
            // Only the first code point of a cell is drawn; an empty cell counts as a space, which
            // still sets all its pixels if its background differs from the corner's.
            const std::vector<bool> ink = glyph_ink(cell.chars.empty() ? U' ' : cell.chars[0]);
            for (int y = 0; y < glyph_height; ++y)
                for (int x = 0; x < glyph_pixels; ++x) {
                    const int colour = ink[static_cast<std::size_t>(y * glyph_pixels + x)] ? fg : bg;
                    out[static_cast<std::size_t>((r * glyph_height + y) * w + c * glyph_pixels + x)] =
                        colour != background;
                }
        }
    return out;
}

std::vector<bool> canvas_on_grid(const Canvas& canvas, int w, int h)
{
    std::vector<bool> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), false);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            if (shown_colour(canvas, x, y) != canvas.bk_colour) {
                // Integer division keeps gx below w: with a width of 640 and w = 320, x = 639
                // lands on 319. Where several canvas pixels share a grid pixel, one that is not
                // background is enough to set it.
                const int gx = x * w / canvas.width, gy = y * h / canvas.height;
                out[static_cast<std::size_t>(gy * w + gx)] = true;
            }
    return out;
}

namespace {

// Each set pixel's share of set pixels of `other` within t (Chebyshev).
double matched_share(const std::vector<bool>& from, const std::vector<bool>& other, int w, int h, int t)
{
    std::size_t set = 0, matched = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!from[static_cast<std::size_t>(y * w + x)])
                continue;
            ++set;
            bool near = false;
            // The window is clipped to the bitmap, and the search stops at the first hit. With t =
            // 1, pixel (0, 0) looks at (0, 0) to (1, 1).
            for (int yy = std::max(0, y - t); yy <= std::min(h - 1, y + t) && !near; ++yy)
                for (int xx = std::max(0, x - t); xx <= std::min(w - 1, x + t) && !near; ++xx)
                    near = other[static_cast<std::size_t>(yy * w + xx)];
            matched += near;
        }
    return set == 0 ? 0.0 : static_cast<double>(matched) / static_cast<double>(set);
}

} // namespace

// Harmonic mean of both directions: precision drops for shown pixels the drawing lacks, recall for
// drawn pixels not shown. Shares of 0.5 and 1.0 give 1.0 / 1.5, about 0.67. An empty bitmap makes
// both shares 0, and the result is 0 without dividing.
double drawing_overlap(const std::vector<bool>& shown, const std::vector<bool>& drawn, int w, int h,
                       int tolerance)
{
    const double precision = matched_share(shown, drawn, w, h, tolerance);
    const double recall = matched_share(drawn, shown, w, h, tolerance);
    return precision + recall == 0.0 ? 0.0 : 2.0 * precision * recall / (precision + recall);
}
