// Line art as terminal symbols: each cell of a picture takes the symbol
// whose shape best fits the strokes under it, so that a one-pixel line stays
// a line (a box-drawing or ASCII line character, or the half or quarter
// block it passes through) instead of filling its cell.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Pixels of a cell the shapes are drawn in: 8 x 16, a terminal cell's
// proportion.
constexpr int art_cell_width = 8;
constexpr int art_cell_height = 16;

// quadrants: blocks, quadrants, box lines and diagonals; console: what the
// Linux console's font has (blocks, halves, box lines); ascii: printable
// ASCII that draws lines.
enum class ArtSymbols { quadrants, console, ascii };

struct ArtCell {
    char32_t ch = U' ';
    std::uint8_t colour = 0; // the strokes' colour; the rest is the background
    bool operator==(const ArtCell&) const = default;
};

// The cells for `pixels`, colour numbers of cols x art_cell_width by rows x
// art_cell_height pixels, background `bk`: a blank where nothing is drawn,
// else the symbol of the set with the fewest pixels off the strokes (by
// more than one pixel) plus stroke pixels it misses, in the commonest drawn
// colour of the cell.
std::vector<ArtCell> line_art_cells(const std::vector<std::uint8_t>& pixels, int cols, int rows, int bk,
                                    ArtSymbols set);

} // namespace platform
