/*
 * Matches each 8 x 16 block of a picture against a table of symbol shapes and answers with the one
 * that costs least. The shapes are built anew for each call as bit masks, put together from
 * rectangles, slanted lines and box arms, and a thickened copy of each is made beside them. A
 * cell's strokes are thickened by the same amount, so the comparison forgives small offsets both
 * ways: stray ink and missed strokes count only beyond that reach. Cells are judged one at a time
 * without regard to their neighbours, and nothing is kept between calls.
 */
#include "platform/line_art.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

namespace {

constexpr int cw = art_cell_width, ch = art_cell_height;
using Mask = std::bitset<cw * ch>;

// Bit y * cw + x of the ink is the pixel in column x of row y, so bit 0 is the top left and bit 8
// starts the second row.
struct Shape {
    char32_t symbol;
    Mask ink;
};

// The right and bottom bounds are exclusive and nothing is clipped here: an x1 beyond cw would run
// on into the next row, so callers keep the bounds inside the cell.
void fill(Mask& m, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            m.set(static_cast<std::size_t>(y * cw + x));
}

Mask rect(int x0, int y0, int x1, int y1)
{
    Mask m;
    fill(m, x0, y0, x1, y1);
    return m;
}

// A line from (x0, y0) to (x1, y1), two pixels wide across.
Mask line(double x0, double y0, double x1, double y1)
{
    Mask m;
    for (int y = 0; y < ch; ++y) {
        // Each row is sampled at its middle, and y0 and y1 must differ. For line(6.5, 2, 1.5, 14),
        // row 2 gives t = 0.5 / 12 and x = 6.29, which inks columns 5 and 6.
        const double t = (y + 0.5 - y0) / (y1 - y0);
        if (t < 0 || t > 1)
            continue;
        const int x = static_cast<int>(x0 + t * (x1 - x0));
        // Where x is 0 the clamp leaves one pixel instead of two.
        fill(m, std::max(0, x - 1), y, std::min(cw, x + 1), y + 1);
    }
    return m;
}

// The box-drawing pieces: arms from the centre to the edges.
constexpr int mid_x = cw / 2 - 1, mid_y = ch / 2 - 1; // the two-pixel centre lines start here
// Each arm covers the whole centre square (columns 3 and 4, rows 7 and 8), so two arms meet in a
// full corner without a notch.
Mask arms(bool left, bool right, bool up, bool down)
{
    Mask m;
    if (left)
        fill(m, 0, mid_y, mid_x + 2, mid_y + 2);
    if (right)
        fill(m, mid_x, mid_y, cw, mid_y + 2);
    if (up)
        fill(m, mid_x, 0, mid_x + 2, mid_y + 2);
    if (down)
        fill(m, mid_x, mid_y, mid_x + 2, ch);
    return m;
}

void add_box_lines(std::vector<Shape>& s)
{
    s.push_back({U'\u2500', arms(true, true, false, false)});
    s.push_back({U'\u2502', arms(false, false, true, true)});
    s.push_back({U'\u250C', arms(false, true, false, true)});
    s.push_back({U'\u2510', arms(true, false, false, true)});
    s.push_back({U'\u2514', arms(false, true, true, false)});
    s.push_back({U'\u2518', arms(true, false, true, false)});
    s.push_back({U'\u251C', arms(false, true, true, true)});
    s.push_back({U'\u2524', arms(true, false, true, true)});
    s.push_back({U'\u252C', arms(true, true, false, true)});
    s.push_back({U'\u2534', arms(true, true, true, false)});
    s.push_back({U'\u253C', arms(true, true, true, true)});
}

std::vector<Shape> make_shapes(ArtSymbols set)
{
    constexpr int hw = cw / 2, hh = ch / 2;
    // Order matters in this list: of shapes with equal cost, the earliest is chosen.
    std::vector<Shape> s = {{U' ', Mask{}}};
    if (set == ArtSymbols::ascii) {
        s.push_back({U'-', rect(1, 7, 7, 9)});
        s.push_back({U'_', rect(0, 13, cw, 15)});
        s.push_back({U'|', rect(3, 1, 5, 15)});
        s.push_back({U'/', line(6.5, 2, 1.5, 14)});
        s.push_back({U'\\', line(1.5, 2, 6.5, 14)});
        s.push_back({U'+', rect(0, 7, cw, 9) | rect(3, 2, 5, 14)});
        s.push_back({U'=', rect(1, 5, 7, 7) | rect(1, 9, 7, 11)});
        s.push_back({U'\'', rect(3, 1, 5, 5)});
        s.push_back({U'.', rect(3, 12, 5, 14)});
        s.push_back({U'#', rect(0, 2, cw, 14)});
        return s;
    }
    s.push_back({U'\u2588', rect(0, 0, cw, ch)});
    s.push_back({U'\u2580', rect(0, 0, cw, hh)});
    s.push_back({U'\u2584', rect(0, hh, cw, ch)});
    s.push_back({U'\u258C', rect(0, 0, hw, ch)});
    s.push_back({U'\u2590', rect(hw, 0, cw, ch)});
    add_box_lines(s);
    if (set == ArtSymbols::quadrants) {
        const Mask ul = rect(0, 0, hw, hh), ur = rect(hw, 0, cw, hh), ll = rect(0, hh, hw, ch),
                   lr = rect(hw, hh, cw, ch);
        s.push_back({U'\u2596', ll});
        s.push_back({U'\u2597', lr});
        s.push_back({U'\u2598', ul});
        s.push_back({U'\u2599', ul | ll | lr});
        s.push_back({U'\u259A', ul | lr});
        s.push_back({U'\u259B', ul | ur | ll});
        s.push_back({U'\u259C', ul | ur | lr});
        s.push_back({U'\u259D', ur});
        s.push_back({U'\u259E', ur | ll});
        s.push_back({U'\u259F', ur | ll | lr});
        s.push_back({U'\u2571', line(cw - 0.5, 0, 0.5, ch)});
        s.push_back({U'\u2572', line(0.5, 0, cw - 0.5, ch)});
    }
    return s;
}

// The mask grown by one pixel across and `down` pixels up and down: a
// stroke counts as shown by a symbol that far off, more so up and down,
// where a cell has twice the pixels.
Mask grown(const Mask& m, int down)
{
    Mask out = m;
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x)
            if (m.test(static_cast<std::size_t>(y * cw + x)))
                for (int dy = -down; dy <= down; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        // Neighbours outside the cell are dropped; without the test on xx, a pixel
                        // in column 7 would spread into column 0 of the row below.
                        const int xx = x + dx, yy = y + dy;
                        if (xx >= 0 && yy >= 0 && xx < cw && yy < ch)
                            out.set(static_cast<std::size_t>(yy * cw + xx));
                    }
    return out;
}

} // namespace

std::vector<ArtCell> line_art_cells(const std::vector<std::uint8_t>& pixels, int cols, int rows, int bk,
                                    ArtSymbols set)
{
    std::vector<Shape> shapes = make_shapes(set);
    // Blocks and box lines may stand three pixels off a stroke up or down
    // (so a line stays whole, not broken into quarters); ASCII's thinner
    // shapes must keep closer.
    const int slack = set == ArtSymbols::ascii ? 1 : 3;
    std::vector<Mask> shapes_grown;
    for (const Shape& s : shapes)
        shapes_grown.push_back(grown(s.ink, slack));
    std::vector<ArtCell> out(static_cast<std::size_t>(std::max(0, cols)) *
                             static_cast<std::size_t>(std::max(0, rows)));
    const int width = cols * cw;
    // With too few pixels for the stated size, the cells are returned as blanks rather than read
    // past the end.
    if (pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(rows * ch))
        return out;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            Mask drawn;
            std::array<int, 16> count{};
            for (int y = 0; y < ch; ++y)
                for (int x = 0; x < cw; ++x) {
                    const std::uint8_t v =
                        pixels[static_cast<std::size_t>((r * ch + y) * width + c * cw + x)];
                    if (v != bk) {
                        drawn.set(static_cast<std::size_t>(y * cw + x));
                        ++count[v & 15];
                    }
                }
            if (drawn.none())
                continue;
            const Mask near = grown(drawn, slack);
            std::size_t best = 0, best_cost = SIZE_MAX;
            for (std::size_t k = 0; k < shapes.size(); ++k) {
                // A stroke pixel missed weighs as much as six stray ink pixels. With slack 3, a
                // full-width line on row 4 reaches rows 1 to 7: the upper half block strays only
                // on row 0 and the horizontal box line only on row 8, so both cost 8 and the half
                // block, listed first, wins. A lone pixel costs the blank 6 and the other block
                // and box shapes more, so outside the ASCII set it disappears.
                const std::size_t cost =
                    (shapes[k].ink & ~near).count() + 6 * (drawn & ~shapes_grown[k]).count();
                if (cost < best_cost) {
                    best = k;
                    best_cost = cost;
                }
            }
            int colour = 0;
            // On equal counts the lowest colour number stays.
            for (int v = 1; v < 16; ++v)
                if (count[static_cast<std::size_t>(v)] > count[static_cast<std::size_t>(colour)])
                    colour = v;
            out[static_cast<std::size_t>(r * cols + c)] =
                ArtCell{shapes[best].symbol, static_cast<std::uint8_t>(colour)};
        }
    return out;
}

} // namespace platform
