// PNG files of graphics canvases, for reference-picture tests: a canvas is
// written as it shows (background colour for pixel 0), and a PNG file read
// back as 0xRRGGBB pixels.
#pragma once

#include "graphics/graphics.h"

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // row by row, 0xRRGGBB
};

// The canvas as it shows, in the 16 PC colours.
RgbImage canvas_image(const platform::Canvas& c);

// False with `error` set when the file cannot be written or read.
bool write_png(const std::string& path, const RgbImage& image, std::string& error);
bool read_png(const std::string& path, RgbImage& image, std::string& error);
