// Which symbol a cell of line art takes: the one that fits its strokes,
// never a blank where something is drawn, in the strokes' colour.
#include "platform/line_art.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace platform;

constexpr int bk = 9, white = 15, yellow = 14;
constexpr char32_t any_symbol = 0;

// One cell of 8 x 16 pixels, drawn where `ink` says.
std::vector<std::uint8_t> cell(const std::function<bool(int x, int y)>& ink, int colour = white)
{
    std::vector<std::uint8_t> px(art_cell_width * art_cell_height, bk);
    for (int y = 0; y < art_cell_height; ++y)
        for (int x = 0; x < art_cell_width; ++x)
            if (ink(x, y))
                px[static_cast<std::size_t>(y * art_cell_width + x)] = static_cast<std::uint8_t>(colour);
    return px;
}

TEST(LineArt, EachCellTakesTheSymbolOfItsStrokes)
{
    struct Case {
        const char* name;
        std::function<bool(int, int)> ink;
        char32_t quadrants, console, ascii; // any_symbol: any but a blank
    };
    const Case cases[] = {
        {"nothing", [](int, int) { return false; }, U' ', U' ', U' '},
        {"horizontal line across the middle", [](int, int y) { return y == 8; }, U'\u2500', U'\u2500', U'-'},
        {"vertical line down the middle", [](int x, int) { return x == 4; }, U'\u2502', U'\u2502', U'|'},
        {"cross", [](int x, int y) { return x == 4 || y == 8; }, U'\u253C', U'\u253C', U'+'},
        {"all", [](int, int) { return true; }, U'\u2588', U'\u2588', U'#'},
        {"upper half", [](int, int y) { return y < 8; }, U'\u2580', U'\u2580', U'#'},
        {"upper left quarter", [](int x, int y) { return x < 4 && y < 8; }, U'\u2598', any_symbol,
         any_symbol},
        // A one-pixel line on the cell's top edge stays whole: no blank,
        // no quarter of it.
        {"line on the top edge", [](int, int y) { return y == 0; }, U'\u2580', U'\u2580', U'\''},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> px = cell(c.ink);
        const ArtSymbols sets[] = {ArtSymbols::quadrants, ArtSymbols::console, ArtSymbols::ascii};
        const char32_t want[] = {c.quadrants, c.console, c.ascii};
        for (int k = 0; k < 3; ++k) {
            const std::vector<ArtCell> got = line_art_cells(px, 1, 1, bk, sets[k]);
            ASSERT_EQ(got.size(), 1u);
            if (want[k] == any_symbol) {
                EXPECT_NE(got[0].ch, U' ') << "set " << k;
            } else {
                EXPECT_EQ(static_cast<std::uint32_t>(got[0].ch), static_cast<std::uint32_t>(want[k]))
                    << "set " << k;
            }
            if (want[k] != U' ') {
                EXPECT_EQ(got[0].colour, white);
            }
        }
    }
    // The commonest drawn colour is the cell's; cells are row by row.
    std::vector<std::uint8_t> two(2 * art_cell_width * art_cell_height, bk);
    for (int y = 0; y < art_cell_height; ++y)
        for (int x = art_cell_width; x < 2 * art_cell_width; ++x)
            two[static_cast<std::size_t>(y * 2 * art_cell_width + x)] = x % 3 == 0 ? white : yellow;
    const std::vector<ArtCell> got = line_art_cells(two, 2, 1, bk, ArtSymbols::quadrants);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (ArtCell{U' ', 0}));
    EXPECT_EQ(got[1], (ArtCell{U'\u2588', yellow}));
    // Too few pixels for the cells asked: blanks, no reading past the end.
    EXPECT_EQ(line_art_cells(std::vector<std::uint8_t>(10, white), 2, 2, bk, ArtSymbols::ascii),
              std::vector<ArtCell>(4));
}

} // namespace
