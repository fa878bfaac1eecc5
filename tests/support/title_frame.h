// The graphics title as the symbol picture the terminal gets: its canvas,
// the three terminals a symbol picture is made for, and what its frame
// costs against the least bytes that set the same cells.  Shared by the
// tests and the start-up benchmark.
#pragma once

#include "graphics/graphics.h"
#include "platform/picture.h"
#include "support/scripted.h"
#include "support/vt_session.h"

#include <cstddef>
#include <string>
#include <vector>

// The title as drawn on the 640x480 canvas at start-up.
struct TitleCanvas {
    ScriptedScreen s;
    platform::Graphics g;
    TitleCanvas();
};

// Quadrants in 256 colours, the Linux console's half blocks in 8, ASCII
// outside UTF-8.
struct SymbolCase {
    const char* name;
    const char* term; // TERM=... for chafa's table
    platform::TerminalTraits traits;
};
extern const SymbolCase symbol_cases[3];
// Where the picture goes in an 80x25 terminal.
constexpr platform::CellRect title_cells{6, 0, 67, 25};

platform::PictureDevicePtr picture_device_for(const char* term);

// The least bytes that set the cells of `where` as the screen shows them:
// one cursor move a row, each cell's character, and the shortest colour
// code at each change of pen (a blank shows only its background, a full
// block only its foreground).  pen_changes counts those changes.
std::size_t least_frame_bytes(const vt::VtSession& s, const platform::CellRect& where,
                              std::size_t& pen_changes);
// How many SGR sequences (colour changes) the bytes hold.
std::size_t sgr_count(const std::string& bytes);

struct FrameFigures {
    std::size_t bytes = 0, least = 0, colour_changes = 0, pen_changes = 0;
};
// The title frame for one case, rendered on an 80x25 screen.
FrameFigures title_frame_figures(const TitleCanvas& title, const SymbolCase& k, vt::VtSession& screen);

// A cell as the Linux console's font draws it: 8 x 16 pixels.
constexpr int glyph_pixels = 8;
constexpr int glyph_height = 16;
// The title's rows that hold only the picture (the name and the ladder):
// the credit and the prompt below them are text cells.
constexpr int picture_rows = 20;

// Whether the console font the cells are drawn back in could be read.
bool console_font_found();
// The first `rows` rows of the cells of `where` drawn back as pixels, each
// cell's glyph (from the Linux console's VGA font) in its colours: true
// where a pixel shows a colour other than the picture's background.
std::vector<bool> cells_as_pixels(const vt::VtSession& s, const platform::CellRect& where, int rows);
// The canvas reduced to w x h pixels: true where any canvas pixel of the
// block is drawn (not background), so that every stroke is kept.
std::vector<bool> canvas_on_grid(const platform::Canvas& canvas, int w, int h);
// How well two drawings of w x h pixels agree, 0 to 1: the F-measure of
// shown pixels within `tolerance` pixels of a drawn one (precision) and of
// drawn pixels within it of a shown one (recall).
double drawing_overlap(const std::vector<bool>& shown, const std::vector<bool>& drawn, int w, int h,
                       int tolerance);
