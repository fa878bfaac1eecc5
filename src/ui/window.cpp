#include "ui/window.h"

#include <array>

namespace tvx {

namespace {

constexpr std::array<std::uint8_t, 8> single_frame = {218, 196, 191, 179, 179, 192, 196, 217};
constexpr std::array<std::uint8_t, 8> double_frame = {201, 205, 187, 186, 186, 200, 205, 188};

} // namespace

void frame_window(Ui& ui, bool active)
{
    WindowRecord* w = ui.stack.top.get();
    if (w == nullptr)
        return;
    platform::Console& c = ui.con;
    const int cx = c.cx, cy = c.cy;
    platform::grow_window(c);
    if (active)
        platform::draw_frame(c, double_frame, w->title, w->title_attr, w->frame_attr);
    else
        platform::draw_frame(c, single_frame, w->title, w->frame_attr, w->frame_attr);
    // Redrawing the frame leaves the writing position where it was.
    c.cx = cx;
    c.cy = cy;
}

void push_window(Ui& ui, int x1, int y1, int x2, int y2, std::string_view title, std::uint8_t title_attr,
                 std::uint8_t frame_attr)
{
    platform::Console& c = ui.con;
    frame_window(ui, false);
    auto rec = std::make_unique<WindowRecord>();
    rec->saved_state = platform::save_window_state(c);
    rec->title = std::string(title.substr(0, std::min(title.size(), max_title_length)));
    rec->title_attr = title_attr;
    rec->frame_attr = frame_attr;
    platform::text_window(c, x1, y1, x2, y2);
    platform::copy_window_to_buffer(c, rec->saved_cells);
    platform::draw_frame(c, double_frame, rec->title, title_attr, frame_attr);
    rec->below = std::move(ui.stack.top);
    ui.stack.top = std::move(rec);
    ++ui.stack.depth;
}

void pop_window(Ui& ui)
{
    if (!ui.stack.top)
        return;
    platform::Console& c = ui.con;
    std::unique_ptr<WindowRecord> rec = std::move(ui.stack.top);
    platform::grow_window(c);
    platform::copy_buffer_to_window(c, rec->saved_cells);
    platform::restore_window_state(c, rec->saved_state);
    ui.stack.top = std::move(rec->below);
    rec.reset();
    frame_window(ui, true);
    --ui.stack.depth;
}

void open_box(Ui& ui, int x, int y, int w, int h, std::string_view title, std::uint8_t colour,
              std::uint8_t text_attr)
{
    push_window(ui, x, y, x + w - 1, y + h - 1, title, static_cast<std::uint8_t>(colour + 112),
                static_cast<std::uint8_t>(colour * 16 + 8));
    platform::text_attr(ui.con, text_attr);
    platform::clr_scr(ui.con);
}

void clear_window_stack(Ui& ui)
{
    // Unlink iteratively so a deep stack cannot exhaust the call stack.
    while (ui.stack.top)
        ui.stack.top = std::move(ui.stack.top->below);
    ui.stack.depth = 0;
}

void beep(Ui& ui)
{
    platform::sound_tone(ui.con, 900, 25);
}

void cursor_off(Ui& ui)
{
    platform::set_cursor_visible(ui.con, false);
}

void cursor_on(Ui& ui)
{
    platform::set_cursor_visible(ui.con, true);
}

} // namespace tvx
