// Turning a canvas into terminal bytes: which way a terminal gets the
// picture, where it goes, how thin lines survive the reduction, and what
// each way sends.
#include "platform/picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform;

PictureDevicePtr device_for(std::vector<std::string> env)
{
    // The pointers in this array point into the strings of `env`, which is passed by value, so
    // they stay valid only until this function returns. `env` must not grow or change once they
    // are taken.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    // A null pointer ends the array, as in the process environment; no count is passed beside it.
    envp.push_back(nullptr);
    return make_picture_device(envp.data());
}

// A 640x480 canvas on light blue with nothing drawn.
Canvas blank_canvas()
{
    Canvas c;
    c.width = 640;
    c.height = 480;
    c.bk_colour = 9;
    // Pixel value 0 means nothing drawn. The reduction test expects 9 for such pixels, so it is
    // `bk_colour` that gives them their colour, not the stored 0.
    c.pixels.assign(640 * 480, 0);
    return c;
}

TEST(Picture, ChoosesPixelsOnlyWhereTheTerminalTakesThem)
{
    struct Case {
        const char* name;
        std::vector<std::string> env;
        TerminalTraits traits;
        PictureMode mode;
        SymbolSet symbols;
    };
    // The base most cases start from: each variant below copies it and changes only what its case
    // is about, so a different outcome can be put down to that change.
    const TerminalTraits plain{"xterm-256color", true, 256, false, false, 10, 20};
    TerminalTraits sixel = plain;
    sixel.sixels = true;
    TerminalTraits sixel_no_size = sixel;
    // Sixels are measured in pixels, so without a cell size the picture cannot be fitted to cells
    // and the choice falls back to symbols, even though the terminal offers sixels.
    sixel_no_size.cell_width = sixel_no_size.cell_height = 0;
    TerminalTraits in_tmux = plain;
    in_tmux.term = "tmux-256color";
    in_tmux.multiplexer = true;
    TerminalTraits linux_console{"linux", true, 8, false, false, 0, 0};
    TerminalTraits c_locale = plain;
    c_locale.utf8 = false;
    // The environment and the traits decide together. LC_TERMINAL still names iTerm2 inside tmux,
    // but the multiplexer flag wins and symbols are sent. Symbols also depend on the traits:
    // outside UTF-8 they shrink to ASCII, and the Linux console gets half blocks.
    const Case cases[] = {
        {"plain xterm", {"TERM=xterm-256color"}, plain, PictureMode::symbols, SymbolSet::blocks},
        {"sixels in the answer", {"TERM=xterm-256color"}, sixel, PictureMode::sixels, SymbolSet::blocks},
        {"sixels but no cell size",
         {"TERM=xterm-256color"},
         sixel_no_size,
         PictureMode::symbols,
         SymbolSet::blocks},
        {"kitty", {"TERM=xterm-kitty"}, plain, PictureMode::kitty, SymbolSet::blocks},
        {"iTerm2",
         {"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app"},
         plain,
         PictureMode::iterm2,
         SymbolSet::blocks},
        {"iTerm2 through tmux",
         {"TERM=tmux-256color", "LC_TERMINAL=iTerm2"},
         in_tmux,
         PictureMode::symbols,
         SymbolSet::blocks},
        {"Linux console", {"TERM=linux"}, linux_console, PictureMode::symbols, SymbolSet::half_blocks},
        {"outside UTF-8", {"TERM=xterm-256color"}, c_locale, PictureMode::symbols, SymbolSet::ascii},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureDevicePtr d = device_for(c.env);
        ASSERT_TRUE(d);
        const PictureTarget t = choose_target(*d, c.traits);
        EXPECT_EQ(t.mode, c.mode);
        EXPECT_EQ(t.symbols, c.symbols);
        EXPECT_EQ(t.colours, c.traits.colours);
    }
}

TEST(Picture, FourByThreeAsLargeAsTheAreaAllowsCentred)
{
    struct Case {
        CellRect area;
        double aspect;
        CellRect want;
    };
    // Cells are `aspect` times as tall as wide, so 25 rows at 2.0 want 25 * 2 * 4 / 3 = 66.7,
    // rounded to 67 columns, starting at (80 - 67) / 2 = 6. With only 40 columns the width
    // decides: 40 * 3 / 4 / 2 = 15 rows, starting at row 5. A tiny area still gets one cell; an
    // area without columns gives an all-zero rectangle.
    const Case cases[] = {
        {{0, 0, 80, 25}, 2.0, {6, 0, 67, 25}}, {{10, 2, 80, 25}, 2.0, {16, 2, 67, 25}},
        {{0, 0, 60, 20}, 2.0, {3, 0, 53, 20}}, {{0, 0, 80, 25}, 2.4, {0, 0, 80, 25}},
        {{0, 0, 40, 25}, 2.0, {0, 5, 40, 15}}, // narrow: full width, centred down
        {{0, 0, 1, 1}, 2.0, {0, 0, 1, 1}},     {{0, 0, 0, 25}, 2.0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const CellRect got = fit_picture(c.area, c.aspect);
        EXPECT_EQ(got, c.want) << c.area.cols << "x" << c.area.rows << " -> " << got.col << "," << got.row
                               << " " << got.cols << "x" << got.rows;
    }
    // Pixel images keep off the area's last row.
    PictureTarget sixels;
    sixels.mode = PictureMode::sixels;
    sixels.cell_width = 10;
    sixels.cell_height = 20;
    // One row is held back, leaving 24. The aspect is 20 / 10 = 2, so the width is 24 * 2 * 4 / 3
    // = 64 columns and the left edge (80 - 64) / 2 = 8.
    EXPECT_EQ(picture_rect(sixels, {0, 0, 80, 25}), (CellRect{8, 0, 64, 24}));
}

TEST(Picture, ReductionKeepsThinLinesAndTheBackground)
{
    Canvas c = blank_canvas();
    for (int x = 0; x < 640; ++x)
        c.pixels[static_cast<std::size_t>(100 * 640 + x)] = 15; // one pixel high
    for (int y = 0; y < 480; ++y)
        c.pixels[static_cast<std::size_t>(y * 640 + 333)] = 14; // one pixel wide
    // Each target pixel covers 8 by 9.6 canvas pixels, so averaging or picking one sample could
    // lose a line one pixel thick. Row 100 must land in row 10 and column 333 in column 41.
    const std::vector<std::uint8_t> small = pool_canvas(c, 80, 50);
    auto at = [&](int x, int y) { return small[static_cast<std::size_t>(y * 80 + x)]; };
    EXPECT_EQ(at(0, 100 * 50 / 480), 15);
    EXPECT_EQ(at(79, 100 * 50 / 480), 15);
    EXPECT_EQ(at(333 * 80 / 640, 0), 14);
    EXPECT_EQ(at(333 * 80 / 640, 49), 14);
    EXPECT_EQ(at(0, 0), 9); // background shows its colour
    EXPECT_EQ(at(79, 49), 9);
    int drawn = 0;
    for (std::uint8_t v : small)
        drawn += v != 9;
    // The row and the column share the pixel where they cross, hence one less than the sum: 129.
    EXPECT_EQ(drawn, 80 + 50 - 1); // one row and one column, nothing smeared
    // Enlarging repeats pixels.
    const std::vector<std::uint8_t> big = pool_canvas(c, 1280, 960);
    // The scale is exactly 2, so canvas row 100 fills rows 200 and 201, and row 202 already shows
    // the background of row 101.
    EXPECT_EQ(big[static_cast<std::size_t>(200 * 1280 + 5)], 15);
    EXPECT_EQ(big[static_cast<std::size_t>(201 * 1280 + 5)], 15);
    EXPECT_EQ(big[static_cast<std::size_t>(202 * 1280 + 5)], 9);
}

// A canvas with a line, a big and a small text run, in every way of showing.
TEST(Picture, BytesOfEachWay)
{
    Canvas c = blank_canvas();
    for (int x = 100; x < 500; ++x)
        c.pixels[static_cast<std::size_t>(240 * 640 + x)] = 15;
    // At 25 rows for 480 pixels a terminal row stands for 19.2 pixels, so a run 16 pixels high
    // fits one row and can be written as real characters.
    c.texts.push_back(TextRun{"Small words", 200, 450, 400, 466, 15, 16});
    c.texts.push_back(TextRun{"BIG", 50, 0, 300, 96, 14, 96});       // tall enough to stay symbols
    c.texts.push_back(TextRun{"Below", 200, 500, 260, 516, 15, 16}); // off the canvas
    // The rectangle counts from 0 while cursor addresses count from 1, so column 6 appears as 7 in
    // the sequences below, and the 25 rows run from 1 to 25.
    const CellRect where{6, 0, 67, 25};

    const PictureDevicePtr xterm = device_for({"TERM=xterm-256color"});
    ASSERT_TRUE(xterm);
    PictureTarget symbols;
    const std::string s = picture_bytes(*xterm, c, symbols, where);
    // Searching backwards from position 0 can match only at the very start, so this checks a
    // prefix.
    EXPECT_EQ(s.rfind("\x1b[0m\x1b[2J", 0), 0u);       // from a clean screen
    EXPECT_NE(s.find("\x1b[1;7H"), std::string::npos); // rows placed one by one
    EXPECT_NE(s.find("\x1b[25;7H"), std::string::npos);
    EXPECT_EQ(s.find("\x1b[26;"), std::string::npos);
    // In the 256-colour palette the colour cube starts at 16, and its brightest corner is 16 + 5 *
    // 36 + 5 * 6 + 5 = 231.
    EXPECT_NE(s.find("38;5;231"), std::string::npos); // white as the text screen numbers it
    EXPECT_NE(s.find("Small words"), std::string::npos);
    EXPECT_EQ(s.find("BIG"), std::string::npos);
    EXPECT_EQ(s.find("Below"), std::string::npos);
    // The picture has 67 * 25 = 1675 cells, so the limit leaves under five bytes for each. A
    // colour sequence in every cell would go well past it.
    EXPECT_LT(s.size(), 8000u); // equal cells in a row share their colours

    symbols.symbols = SymbolSet::ascii;
    symbols.colours = 0;
    const std::string a = picture_bytes(*xterm, c, symbols, where);
    // The type must be unsigned: where plain char is signed, bytes from 0x80 up would turn
    // negative and pass the comparison.
    for (unsigned char ch : a)
        ASSERT_LT(ch, 0x80);
    EXPECT_NE(a.find("-----"), std::string::npos); // the line, in the terminal's own colours
    EXPECT_NE(a.find("Small words"), std::string::npos);

    struct Pixels {
        const char* name;
        std::vector<std::string> env;
        PictureMode mode;
        const char* start;
        const char* end;
    };
    // Each protocol has its own opening and closing: sixels are a device control string and kitty
    // uses an application command, both closed by Esc and a backslash, while the iTerm2 sequence
    // is closed by BEL. The cursor move in front of each puts the image at the rectangle's corner.
    const Pixels pixels[] = {
        {"sixels", {"TERM=xterm-256color"}, PictureMode::sixels, "\x1b[1;7H\x1bP", "\x1b\\"},
        {"kitty", {"TERM=xterm-kitty"}, PictureMode::kitty, "\x1b[1;7H\x1b_G", "\x1b\\"},
        {"iTerm2",
         {"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app"},
         PictureMode::iterm2,
         "\x1b[1;7H\x1b]1337;File=",
         "\a"},
    };
    for (const Pixels& p : pixels) {
        SCOPED_TRACE(p.name);
        const PictureDevicePtr d = device_for(p.env);
        ASSERT_TRUE(d);
        PictureTarget t;
        t.mode = p.mode;
        t.cell_width = 8;
        t.cell_height = 16;
        const std::string b = picture_bytes(*d, c, t, where);
        const std::size_t at = b.find(p.start);
        ASSERT_NE(at, std::string::npos);
        // The search begins at the opening found above, so an ending belonging to something
        // earlier cannot satisfy it.
        EXPECT_NE(b.find(p.end, at), std::string::npos);
        EXPECT_EQ(b.find("Small words"), std::string::npos);
        const std::string clear = picture_clear_bytes(*d, t);
        EXPECT_NE(clear.find("\x1b[2J"), std::string::npos);
        // Clearing the screen's text is not enough for kitty, whose images are deleted by a
        // command of their own. Comparing the two truths also checks that the other modes do not
        // send it.
        EXPECT_EQ(clear.find("\x1b_Ga=d") != std::string::npos, p.mode == PictureMode::kitty);
    }
}

} // namespace
