// The title picture as terminal symbols, rendered by libvterm from the bytes
// the picture layer makes: the frame's size against the least bytes that
// could set the same cells.

#include "support/png_image.h"
#include "support/title_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

using namespace platform;

namespace {

// The least overlap for each case, in the order of symbol_cases.  The
// rendering that filled each cell a stroke passes through (strokes pooled
// onto the symbols' sub-cell grid) scored 0.849, 0.789 and 0.588.
constexpr double min_overlap[] = {0.855, 0.82, 0.82};

// The frame comes within 1.3 times the least bytes that set its cells, and
// a run of equal cells costs one colour change: no reset at each row's
// end, no reverse-video blank at its start, each colour in its shortest
// code.
TEST(TitleSymbols, FrameWithinAThirdOfTheLeastBytes)
{
    TitleCanvas title;
    for (const SymbolCase& k : symbol_cases) {
        SCOPED_TRACE(k.name);
        vt::VtSession screen;
        const FrameFigures f = title_frame_figures(title, k, screen);
        ASSERT_GT(f.bytes, 0u);
        std::printf("[ figures  ] %s: frame %zu bytes, least %zu (%.2fx), %zu colour changes for %zu pen "
                    "changes\n",
                    k.name, f.bytes, f.least, static_cast<double>(f.bytes) / static_cast<double>(f.least),
                    f.colour_changes, f.pen_changes);
        EXPECT_LE(f.bytes * 10, f.least * 13);
        // The changes, the reset before the clear and the one at the end.
        EXPECT_LE(f.colour_changes, f.pen_changes + 2);
    }
}

// Each rendering read back as pixels (in the Linux console's font, 8 x 16 a
// cell) agrees with the canvas reduced to the same grid: the strokes of the
// name and the ladder are where the canvas has them (within 2 pixels), and
// little else is.
TEST(TitleSymbols, StrokesSurviveTheCellGrid)
{
    TitleCanvas title;
    ASSERT_TRUE(console_font_found())
        << "no console font: install console-setup-linux (scripts/deps.sh does)";
    constexpr int w = title_cells.cols * glyph_pixels, h = picture_rows * glyph_height;
    const std::vector<bool> drawn_full = canvas_on_grid(title.g.canvas, w, title_cells.rows * glyph_height);
    const std::vector<bool> drawn(drawn_full.begin(), drawn_full.begin() + w * h);
    for (std::size_t n = 0; n < std::size(symbol_cases); ++n) {
        const SymbolCase& k = symbol_cases[n];
        SCOPED_TRACE(k.name);
        vt::VtSession screen;
        ASSERT_GT(title_frame_figures(title, k, screen).bytes, 0u);
        const double overlap =
            drawing_overlap(cells_as_pixels(screen, title_cells, picture_rows), drawn, w, h, 2);
        std::printf("[ figures  ] %s: overlap %.3f\n", k.name, overlap);
        // The two drawings over each other, to look at: white where both
        // have ink, red where only the cells, blue where only the canvas; twice
        // the size.
        RgbImage both;
        both.width = 2 * w;
        both.height = 2 * h;
        const std::vector<bool> shown = cells_as_pixels(screen, title_cells, picture_rows);
        for (int y = 0; y < 2 * h; ++y)
            for (int x = 0; x < 2 * w; ++x) {
                const std::size_t i = static_cast<std::size_t>((y / 2) * w + x / 2);
                both.pixels.push_back(shown[i] && drawn[i] ? 0xFFFFFF
                                      : shown[i]           ? 0xE04040
                                      : drawn[i]           ? 0x4060FF
                                                           : 0);
            }
        std::string name = k.name, error;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return ch == '=' || ch == '-'; }, '_');
        EXPECT_TRUE(write_png(std::string(TEST_OUTPUT_DIR) + "/title_symbols_" + name + ".png", both, error))
            << error;
        EXPECT_GE(overlap, min_overlap[n]);
    }
}

} // namespace
