// Shows a graphics canvas in a terminal with chafa: as pixels where the
// terminal takes sixel, kitty or iTerm2 images, otherwise as Unicode (or
// ASCII) symbols in the terminal's colours.  Turning the canvas into bytes is
// done here; writing them is the terminal backend's business.
#pragma once

#include "platform/canvas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class PictureMode { symbols, sixels, kitty, iterm2 };
// blocks: quadrants and halves; half_blocks: what the Linux console's font
// has; ascii: for terminals outside a UTF-8 locale.
enum class SymbolSet { blocks, half_blocks, ascii };
constexpr int direct_colours = 1 << 24;

// What is known of the terminal.
struct TerminalTraits {
    std::string term; // TERM
    bool utf8 = true;
    int colours = 256;                   // 0 (none), 8, 16, 256 or direct_colours
    bool sixels = false;                 // its device attributes list sixel graphics
    bool multiplexer = false;            // tmux or screen, which pass no kitty or iTerm2 images
    int cell_width = 0, cell_height = 0; // pixels per cell, 0 when unknown
};

struct PictureTarget {
    PictureMode mode = PictureMode::symbols;
    SymbolSet symbols = SymbolSet::blocks;
    int colours = 256;
    int cell_width = 0, cell_height = 0;
};

// A rectangle of terminal cells; col and row 0-based.
struct CellRect {
    int col = 0, row = 0, cols = 0, rows = 0;
    bool operator==(const CellRect&) const = default;
};

// chafa's table of the terminal's control sequences, from the environment.
struct PictureDevice;
struct PictureDeviceFree {
    void operator()(PictureDevice* d) const;
};
using PictureDevicePtr = std::unique_ptr<PictureDevice, PictureDeviceFree>;
// The picture library, loaded by make_picture_device when a picture is
// first drawn (and never before).
#ifndef TROVEX_CHAFA_LIBRARY
#define TROVEX_CHAFA_LIBRARY "libchafa.so.0"
#endif
constexpr const char* chafa_library = TROVEX_CHAFA_LIBRARY;
enum class PictureLoad { ok, no_library, failed };
// Loads chafa and reads the terminal's table from the environment.  Null
// when that cannot be done; `load` then says whether the library is
// missing (or lacks a routine) or chafa failed.
PictureDevicePtr make_picture_device(char** envp, PictureLoad* load = nullptr);

PictureTarget choose_target(const PictureDevice& device, const TerminalTraits& traits);

// The cells a 4:3 picture takes: as large as `area` allows, centred in it.
// cell_aspect is a cell's height over its width.
CellRect fit_picture(const CellRect& area, double cell_aspect);
// Where the target shows the picture within `area`.  Pixel images keep off
// the area's last row, so that the cursor after them never scrolls it.
CellRect picture_rect(const PictureTarget& target, const CellRect& area);

// The canvas brought to w x h pixels of shown colour numbers: each pixel
// takes the commonest drawn colour among the canvas pixels it covers, and
// the background only where nothing is drawn, so thin lines never vanish.
std::vector<std::uint8_t> pool_canvas(const Canvas& canvas, int w, int h);

// Text runs lower than this many picture rows are written as text cells in
// symbol mode: as symbols they would be unreadable.
constexpr double min_symbol_text_rows = 3.0;

// The bytes that clear the screen and draw the canvas into `where`.
std::string picture_bytes(const PictureDevice& device, const Canvas& canvas, const PictureTarget& target,
                          const CellRect& where);
// The bytes that remove a picture: kitty images deleted, the screen cleared.
std::string picture_clear_bytes(const PictureDevice& device, const PictureTarget& target);

} // namespace platform
