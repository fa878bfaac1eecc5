/*
 * Implements a DOS-style text console whose output goes into an in-memory grid of cells, each a
 * character with its attribute. Writing, clearing, scrolling and framing change only those cells
 * and the cursor; the attached backend shows them when present is called, which the blocking key
 * calls do before they wait. Cursor positions are relative to the current window, so a cell's
 * screen column is wx1 + cx - 1 and its row wy1 + cy - 1. An extended key read through read_key
 * arrives in two halves, and pending_scan holds the second until one of the read calls takes it.
 */
#include "platform/console.h"

#include <algorithm>

namespace platform {

namespace {

int clamp_col(int v)
{
    return std::clamp(v, 1, screen_cols);
}
int clamp_row(int v)
{
    return std::clamp(v, 1, screen_rows);
}

// Moves every row of the window up by one and blanks the last row.
void scroll_up(Console& c)
{
    // Goes from the top down so that each row is read before it is overwritten; the other
    // direction would copy the bottom row everywhere.
    for (int y = c.wy1; y < c.wy2; ++y)
        for (int x = c.wx1; x <= c.wx2; ++x)
            cell_at(c.screen, x, y) = cell_at(c.screen, x, y + 1);
    for (int x = c.wx1; x <= c.wx2; ++x)
        cell_at(c.screen, x, c.wy2) = Cell{' ', c.attr};
}

// Keeps the column: only a carriage return or a wrap goes back to column 1. On the last row the
// text moves up instead of the cursor moving down.
void line_feed(Console& c)
{
    if (c.cy >= window_height(c))
        scroll_up(c);
    else
        ++c.cy;
}

} // namespace

void text_window(Console& c, int x1, int y1, int x2, int y2)
{
    x1 = clamp_col(x1);
    x2 = clamp_col(x2);
    y1 = clamp_row(y1);
    y2 = clamp_row(y2);
    // Clamping comes first, so columns 70 to 100 become 70 to 80, while corners in reversed order
    // leave the old window and cursor untouched.
    if (x1 > x2 || y1 > y2)
        return;
    c.wx1 = x1;
    c.wy1 = y1;
    c.wx2 = x2;
    c.wy2 = y2;
    c.cx = 1;
    c.cy = 1;
}

void clr_scr(Console& c)
{
    fill_window(c, ' ', c.attr);
    c.cx = 1;
    c.cy = 1;
}

// Blanks from the cursor to the right edge of the window, the cursor's own cell included, and
// leaves the cursor where it is.
void clr_eol(Console& c)
{
    int y = c.wy1 + c.cy - 1;
    for (int x = c.wx1 + c.cx - 1; x <= c.wx2; ++x)
        cell_at(c.screen, x, y) = Cell{' ', c.attr};
}

void goto_xy(Console& c, int x, int y)
{
    // A position outside the window is ignored rather than clamped, so the cursor stays where it
    // was.
    if (x < 1 || y < 1 || x > window_width(c) || y > window_height(c))
        return;
    c.cx = x;
    c.cy = y;
}

int where_x(const Console& c)
{
    return c.cx;
}
int where_y(const Console& c)
{
    return c.cy;
}

void text_attr(Console& c, std::uint8_t attr)
{
    c.attr = attr;
}

// Replaces the foreground and the blink bit and keeps the background: with attr 0x17, fg 30 (0x1E)
// gives 0x10 | 0x0E | 0x80 = 0x9E. A colour below 16 therefore turns blinking off.
void text_color(Console& c, int fg)
{
    // Colours above 15 carry the blink bit, as in DOS.
    c.attr = static_cast<std::uint8_t>((c.attr & 0x70) | (fg & 0x0F) | ((fg & 0x10) ? 0x80 : 0));
}

void text_background(Console& c, int bg)
{
    // Mask 0x8F keeps blink and foreground; only three bits of bg are used. With attr 0x9E, bg 4
    // gives 0x8E | 0x40 = 0xCE.
    c.attr = static_cast<std::uint8_t>((c.attr & 0x8F) | ((bg & 0x07) << 4));
}

void norm_video(Console& c)
{
    c.attr = c.startup_attr;
}

void write_char(Console& c, std::uint8_t ch)
{
    switch (ch) {
    case '\r': c.cx = 1; return;
    case '\n': line_feed(c); return;
    case 7: sound_tone(c, 800, 100); return;
    // Backspace only moves the cursor; it erases nothing and stops at column 1.
    case 8:
        if (c.cx > 1)
            --c.cx;
        return;
    default: break;
    }
    cell_at(c.screen, c.wx1 + c.cx - 1, c.wy1 + c.cy - 1) = Cell{ch, c.attr};
    // The wrap happens as soon as the last column is filled, not at the next character, so writing
    // the bottom right cell scrolls the window at once.
    if (c.cx >= window_width(c)) {
        c.cx = 1;
        line_feed(c);
    } else {
        ++c.cx;
    }
}

void write_text(Console& c, std::string_view s)
{
    for (char ch : s)
        write_char(c, static_cast<std::uint8_t>(ch));
}

// Text that exactly fills the row has already wrapped, so the line feed here then leaves an empty
// row below it.
void write_line(Console& c, std::string_view s)
{
    write_text(c, s);
    write_char(c, '\r');
    write_char(c, '\n');
}

bool key_pressed(Console& c)
{
    // After read_key has returned the first half of an extended key, the scan code still counts as
    // a waiting key.
    if (c.pending_scan >= 0)
        return true;
    return c.backend != nullptr && c.backend->key_waiting(c);
}

void wait_key(Console& c)
{
    if (c.pending_scan >= 0)
        return;
    present(c);
    c.backend->wait_key(c);
}

DosKey read_dos_key(Console& c)
{
    if (c.pending_scan >= 0) {
        // The first code was read on its own; finish the key.
        DosKey k{0, static_cast<std::uint8_t>(c.pending_scan)};
        c.pending_scan = -1;
        return k;
    }
    present(c);
    return c.backend->next_key(c);
}

std::uint8_t read_key(Console& c)
{
    if (c.pending_scan >= 0) {
        auto scan = static_cast<std::uint8_t>(c.pending_scan);
        c.pending_scan = -1;
        return scan;
    }
    // Shows what was written so far before blocking, so that a prompt is visible while the user is
    // asked for input.
    present(c);
    DosKey k = c.backend->next_key(c);
    if (k.code == char_extended)
        c.pending_scan = k.scan;
    return k.code;
}

std::string read_line(Console& c, std::size_t max_len)
{
    bool overflowed = false;
    return read_line(c, max_len, overflowed);
}

std::string read_line(Console& c, std::size_t max_len, bool& overflowed)
{
    overflowed = false;
    const int start_x = c.cx;
    const int row = c.cy;
    // Keep clear of the last column so the echo never wraps or scrolls.
    const int visible = std::max(1, window_width(c) - start_x);
    std::string line;
    std::size_t pos = 0;
    std::size_t view = 0;

    // Scrolls the visible part just enough to hold pos, then repaints the whole field, padding
    // with blanks to wipe deleted characters. With 70 visible cells, pos 70 moves view from 0 to 1
    // and puts the cursor in the field's last cell.
    auto redraw = [&] {
        if (pos < view)
            view = pos;
        if (pos >= view + static_cast<std::size_t>(visible))
            view = pos - static_cast<std::size_t>(visible) + 1;
        for (int i = 0; i < visible; ++i) {
            std::size_t k = view + static_cast<std::size_t>(i);
            auto ch = k < line.size() ? static_cast<std::uint8_t>(line[k]) : std::uint8_t{' '};
            cell_at(c.screen, c.wx1 + start_x - 1 + i, c.wy1 + row - 1) = Cell{ch, c.attr};
        }
        c.cx = start_x + static_cast<int>(pos - view);
        c.cy = row;
    };

    redraw();
    for (;;) {
        DosKey k = read_dos_key(c);
        if (k.code == char_enter)
            break;
        if (k.code == char_extended) {
            switch (k.scan) {
            case scan_left:
                if (pos > 0)
                    --pos;
                break;
            case scan_right:
                if (pos < line.size())
                    ++pos;
                break;
            case scan_home: pos = 0; break;
            case scan_end: pos = line.size(); break;
            case scan_del:
                if (pos < line.size())
                    line.erase(pos, 1);
                break;
            default: break;
            }
        } else if (k.code == char_backspace) {
            if (pos > 0) {
                line.erase(pos - 1, 1);
                --pos;
            }
        } else if (k.code >= 32 && c.backend != nullptr && !c.backend->shows_as_typed(k.code)) {
            // This test comes before the length test, so a refused character sounds the tone and
            // does not set overflowed even when the line is full.
            sound_tone(c, 900, 25);
        } else if (k.code >= 32 && line.size() >= max_len) {
            overflowed = true;
        } else if (k.code >= 32) {
            line.insert(pos, 1, static_cast<char>(k.code));
            ++pos;
        }
        redraw();
    }
    // Shows the end of the line before leaving it, wherever the cursor was. The line feed may
    // scroll the window, which is harmless now that row is no longer used.
    pos = line.size();
    redraw();
    write_char(c, '\r');
    write_char(c, '\n');
    return line;
}

void sound_tone(Console& c, int hz, int ms)
{
    if (c.backend != nullptr)
        c.backend->tone(hz, ms);
}

void set_cursor_visible(Console& c, bool visible)
{
    c.cursor_visible = visible;
}

void present(Console& c)
{
    if (c.backend != nullptr)
        c.backend->present(c);
}

WindowState save_window_state(const Console& c)
{
    WindowState s;
    s.x1 = static_cast<std::uint8_t>(c.wx1);
    s.y1 = static_cast<std::uint8_t>(c.wy1);
    s.x2 = static_cast<std::uint8_t>(c.wx2);
    s.y2 = static_cast<std::uint8_t>(c.wy2);
    s.cx = static_cast<std::uint8_t>(c.cx);
    s.cy = static_cast<std::uint8_t>(c.cy);
    s.attr = c.attr;
    return s;
}

void restore_window_state(Console& c, const WindowState& s)
{
    // text_window homes the cursor, so the saved position must be set after it.
    text_window(c, s.x1, s.y1, s.x2, s.y2);
    goto_xy(c, s.cx, s.cy);
    c.attr = s.attr;
}

// Edges already at the screen border stay there, so shrink_window does not always undo this. The
// cursor keeps its window-relative position and so moves on the screen with the upper left corner.
void grow_window(Console& c)
{
    c.wx1 = clamp_col(c.wx1 - 1);
    c.wy1 = clamp_row(c.wy1 - 1);
    c.wx2 = clamp_col(c.wx2 + 1);
    c.wy2 = clamp_row(c.wy2 + 1);
}

void shrink_window(Console& c)
{
    // Each direction shrinks only if at least one cell remains: a width of 3 becomes 1, a width of
    // 2 stays.
    if (c.wx2 - c.wx1 >= 2) {
        ++c.wx1;
        --c.wx2;
    }
    if (c.wy2 - c.wy1 >= 2) {
        ++c.wy1;
        --c.wy2;
    }
    c.cx = std::clamp(c.cx, 1, window_width(c));
    c.cy = std::clamp(c.cy, 1, window_height(c));
}

void fill_window(Console& c, std::uint8_t ch, std::uint8_t attr)
{
    for (int y = c.wy1; y <= c.wy2; ++y)
        for (int x = c.wx1; x <= c.wx2; ++x)
            cell_at(c.screen, x, y) = Cell{ch, attr};
}

void draw_frame(Console& c, const std::array<std::uint8_t, 8>& ch, std::string_view title,
                std::uint8_t title_attr, std::uint8_t frame_attr)
{
    const int w = window_width(c);
    const int h = window_height(c);
    auto put = [&](int x, int y, std::uint8_t v, std::uint8_t a) {
        cell_at(c.screen, c.wx1 + x - 1, c.wy1 + y - 1) = Cell{v, a};
    };
    put(1, 1, ch[0], frame_attr);
    for (int x = 2; x < w; ++x)
        put(x, 1, ch[1], frame_attr);
    put(w, 1, ch[2], frame_attr);
    // The max keeps a window narrower than two columns from giving a negative width, which would
    // turn into a huge size.
    if (title.size() > static_cast<std::size_t>(std::max(0, w - 2)))
        title = title.substr(0, static_cast<std::size_t>(std::max(0, w - 2)));
    // Centres the title over the top edge already drawn: width 10 and 4 characters give start 4,
    // columns 4 to 7. An odd spare cell goes to the right.
    const int start = (w - static_cast<int>(title.size())) / 2 + 1;
    for (std::size_t i = 0; i < title.size(); ++i)
        put(start + static_cast<int>(i), 1, static_cast<std::uint8_t>(title[i]), title_attr);
    for (int y = 2; y < h; ++y) {
        put(1, y, ch[3], frame_attr);
        put(w, y, ch[4], frame_attr);
    }
    put(1, h, ch[5], frame_attr);
    for (int x = 2; x < w; ++x)
        put(x, h, ch[6], frame_attr);
    put(w, h, ch[7], frame_attr);
    // Leaves the window inside the frame, so later writing, clearing and scrolling cannot touch
    // the border.
    shrink_window(c);
}

std::size_t window_buffer_size(const Console& c)
{
    // Counts two bytes a cell, 4000 for the full screen; copy_window_to_buffer halves it to get
    // the number of cells.
    return static_cast<std::size_t>(window_width(c) * window_height(c)) * 2;
}

void copy_window_to_buffer(const Console& c, std::vector<Cell>& buf)
{
    buf.clear();
    buf.reserve(window_buffer_size(c) / 2);
    for (int y = c.wy1; y <= c.wy2; ++y)
        for (int x = c.wx1; x <= c.wx2; ++x)
            buf.push_back(cell_at(c.screen, x, y));
}

// Fills row by row, in the order copy_window_to_buffer reads. The buffer does not record its
// width, so the window must have the same shape as when it was copied; if the buffer is too short,
// the remaining cells keep their contents.
void copy_buffer_to_window(Console& c, const std::vector<Cell>& buf)
{
    std::size_t i = 0;
    for (int y = c.wy1; y <= c.wy2; ++y)
        for (int x = c.wx1; x <= c.wx2; ++x)
            if (i < buf.size())
                cell_at(c.screen, x, y) = buf[i++];
}

} // namespace platform
