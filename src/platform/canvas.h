// A picture as the platform shows it: a canvas of PC colour numbers, with
// the texts written on it, which the console's backend puts on the display
// (in the terminal: as pixels or as symbols).  Plain data; the graphics
// layer draws into it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The 16 PC colours as 0xRRGGBB, by colour number.
constexpr std::array<std::uint32_t, 16> pc_colour_rgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Text written on the canvas, kept with the canvas so that a display too
// coarse for small stroked letters can write them as text instead.
struct TextRun {
    std::string text;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // bounding box in pixels, inclusive
    int colour = 15;
    double char_height = 0; // height of a line of this text, pixels
};

// The pixels: one colour number per pixel; 0 shows the background colour.
struct Canvas {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    int bk_colour = 0;
    std::vector<TextRun> texts;
    unsigned version = 0; // changes with every drawing, so a display knows to redraw
};

// The colour number a pixel shows (the background colour for 0); -1 outside.
inline int shown_colour(const Canvas& c, int x, int y)
{
    if (x < 0 || y < 0 || x >= c.width || y >= c.height)
        return -1;
    const int v = c.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(c.width) +
                           static_cast<std::size_t>(x)];
    return v == 0 ? c.bk_colour : v;
}

} // namespace platform
