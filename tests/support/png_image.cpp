/*
 * Turns a canvas into packed RGB pixels and moves such images to and from PNG files through
 * libpng's simplified API. Both file functions go through a byte buffer of three bytes for each
 * pixel, and copy libpng's message into error on failure.
 */
#include "support/png_image.h"

#include <png.h>

RgbImage canvas_image(const platform::Canvas& c)
{
    RgbImage img;
    img.width = c.width;
    img.height = c.height;
    img.pixels.reserve(c.pixels.size());
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            img.pixels.push_back(
                platform::pc_colour_rgb[static_cast<std::size_t>(platform::shown_colour(c, x, y))]);
    return img;
}

bool write_png(const std::string& path, const RgbImage& image, std::string& error)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb;
    rgb.reserve(image.pixels.size() * 3);
    for (std::uint32_t p : image.pixels) {
        // The casts keep the low 8 bits, so 0x12AB34 is stored as 0x12, 0xAB, 0x34.
        rgb.push_back(static_cast<png_byte>(p >> 16));
        rgb.push_back(static_cast<png_byte>(p >> 8));
        rgb.push_back(static_cast<png_byte>(p));
    }
    if (png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr) == 0) {
        error = png.message;
        return false;
    }
    return true;
}

bool read_png(const std::string& path, RgbImage& image, std::string& error)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        error = png.message;
        return false;
    }
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it. libpng then converts other formats to RGB.
    png.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr) == 0) {
        error = png.message;
        png_image_free(&png);
        return false;
    }
    // The caller's image is changed from here on, so a failed read leaves it as it was.
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.clear();
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        image.pixels.push_back(static_cast<std::uint32_t>(rgb[i]) << 16 |
                               static_cast<std::uint32_t>(rgb[i + 1]) << 8 | rgb[i + 2]);
    return true;
}
