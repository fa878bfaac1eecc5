// The text screen and keyboard layer: an 80x25 screen of code-page-437 cells
// with a current text window, a cursor and a text attribute, as DOS text-mode
// programs know it.  Every screen of the programs writes here; a backend
// shows the cells (a real terminal, or a script for tests) and supplies keys.
#pragma once

#include "platform/key_decoder.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr int screen_cols = 80;
constexpr int screen_rows = 25;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

struct Screen {
    std::array<Cell, screen_cols * screen_rows> cells{};
};

// 1-based screen column x and row y.
inline Cell& cell_at(Screen& s, int x, int y)
{
    return s.cells[static_cast<std::size_t>((y - 1) * screen_cols + (x - 1))];
}
inline const Cell& cell_at(const Screen& s, int x, int y)
{
    return s.cells[static_cast<std::size_t>((y - 1) * screen_cols + (x - 1))];
}

struct Console;
struct Canvas;

// Where the cells are shown and the keys come from.
struct Backend {
    virtual ~Backend() = default;
    // Shows the screen as it stands (only what changed needs sending).
    virtual void present(const Console& con) = 0;
    // Blocks until a key arrives.
    virtual DosKey next_key(Console& con) = 0;
    virtual bool key_waiting(Console& con) = 0;
    // Blocks until a key arrives and leaves it to be read.
    virtual void wait_key(Console& con) = 0;
    // The error tone.
    virtual void tone(int hz, int ms) = 0;
    // Whether the screen shows the character `ch` as itself (and not as a
    // stand-in), so that typed text may hold it.
    virtual bool shows_as_typed(std::uint8_t ch) const { return ch >= 0x20; }
    // Graphics mode: from graphics_begin until graphics_end, present shows
    // the canvas (as it stands at each call) in place of the text screen.
    // False when this backend cannot show a picture at all.
    virtual bool graphics_begin(Console&, const Canvas&) { return false; }
    virtual void graphics_end(Console&) {}
};

struct Console {
    Screen screen{};
    // Current text window, in screen coordinates (inclusive).
    int wx1 = 1, wy1 = 1, wx2 = screen_cols, wy2 = screen_rows;
    // Cursor, relative to the window (1-based).
    int cx = 1, cy = 1;
    std::uint8_t attr = 0x07;
    std::uint8_t startup_attr = 0x07;
    bool cursor_visible = true;
    int pending_scan = -1; // second code of an extended key not yet read
    Backend* backend = nullptr;
};

// Window and cursor.
void text_window(Console& c, int x1, int y1, int x2, int y2);
void clr_scr(Console& c);
void clr_eol(Console& c);
void goto_xy(Console& c, int x, int y);
int where_x(const Console& c);
int where_y(const Console& c);
inline int window_width(const Console& c)
{
    return c.wx2 - c.wx1 + 1;
}
inline int window_height(const Console& c)
{
    return c.wy2 - c.wy1 + 1;
}

// Attributes: background * 16 + foreground, bit 7 blink.
void text_attr(Console& c, std::uint8_t attr);
void text_color(Console& c, int fg);
void text_background(Console& c, int bg);
void norm_video(Console& c);

// Writes code-page-437 text at the cursor: CR returns to column 1, LF moves
// down a row, BEL sounds, BS steps back; the window scrolls up when the
// cursor passes its last row.
void write_text(Console& c, std::string_view s);
void write_line(Console& c, std::string_view s = {});
void write_char(Console& c, std::uint8_t ch);

// Keyboard.  read_key returns 0 and then the scan code for extended keys.
bool key_pressed(Console& c);
std::uint8_t read_key(Console& c);
// Blocks until a key is pressed, without reading it: the next read, or
// key_pressed, sees that key.
void wait_key(Console& c);
DosKey read_dos_key(Console& c);
// A line typed with echo and editing (Backspace, Del, Left, Right, Home,
// End); Enter ends it and moves the cursor to the next line.  A character
// the screen cannot show as typed is refused with the error tone, so the
// line holds what the screen shows.
std::string read_line(Console& c, std::size_t max_len = 255);
// The same; `overflowed` tells whether a character was typed while the line
// already held max_len (that character is not in the line).
std::string read_line(Console& c, std::size_t max_len, bool& overflowed);

// Tone, cursor, flushing to the backend.
void sound_tone(Console& c, int hz, int ms);
void set_cursor_visible(Console& c, bool visible);
void present(Console& c);

// The text-window layer: window state, frames, cell copies.
struct WindowState {
    std::uint8_t x1 = 1, y1 = 1, x2 = screen_cols, y2 = screen_rows;
    std::uint8_t cx = 1, cy = 1;
    std::uint8_t attr = 0x07;
};
WindowState save_window_state(const Console& c);
void restore_window_state(Console& c, const WindowState& s);
// Grows (or shrinks) the current window by one cell on each side.
void grow_window(Console& c);
void shrink_window(Console& c);
void fill_window(Console& c, std::uint8_t ch, std::uint8_t attr);
// Draws a frame of eight characters (corners and edges, in the order upper
// left, top, upper right, left, right, lower left, bottom, lower right) on
// the border of the current window with a centred title.
void draw_frame(Console& c, const std::array<std::uint8_t, 8>& chars, std::string_view title,
                std::uint8_t title_attr, std::uint8_t frame_attr);
std::size_t window_buffer_size(const Console& c);
void copy_window_to_buffer(const Console& c, std::vector<Cell>& buf);
void copy_buffer_to_window(Console& c, const std::vector<Cell>& buf);

} // namespace platform
