// The graphics title as the symbol picture the terminal gets: its canvas,
// the three terminals a symbol picture is made for, and what its frame
// costs against the least bytes that set the same cells.  Shared by the
// tests and the start-up benchmark.
#pragma once

#ifdef TROVEX_HAVE_VTERM

#include "platform/picture.h"
#include "support/scripted.h"
#include "support/vt_session.h"

#include <cstddef>
#include <string>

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

#endif // TROVEX_HAVE_VTERM
