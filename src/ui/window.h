// Framed windows stacked on the screen.  Opening one saves the cells it
// covers and frames it; closing it puts the cells and the window state back.
// Only the top window has the double (active) frame.
#pragma once

#include "platform/console.h"
#include "platform/printer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tvx {

struct WindowRecord {
    std::unique_ptr<WindowRecord> below;
    platform::WindowState saved_state;
    std::string title; // at most 63 characters
    std::uint8_t title_attr = 0;
    std::uint8_t frame_attr = 0;
    std::vector<platform::Cell> saved_cells;
};

struct WindowStack {
    std::unique_ptr<WindowRecord> top;
    std::int16_t depth = 0;
};

// The devices every screen works through: the console with the windows
// stacked on it, the printer channel (opened once for the whole run), and
// the help topic of the screen waiting for keys (F1 shows it; each screen
// that offers F1 sets it, and it carries over until the next one does).
struct Ui {
    platform::Console& con;
    WindowStack stack{};
    platform::PrinterChannel printer{};
    std::string help_key{};
};

constexpr std::size_t max_title_length = 63;

void push_window(Ui& ui, int x1, int y1, int x2, int y2, std::string_view title, std::uint8_t title_attr,
                 std::uint8_t frame_attr);
void pop_window(Ui& ui);
void frame_window(Ui& ui, bool active);
void open_box(Ui& ui, int x, int y, int w, int h, std::string_view title, std::uint8_t colour,
              std::uint8_t text_attr);
// Drops every window without restoring what lies under them.
void clear_window_stack(Ui& ui);

void beep(Ui& ui);
void cursor_off(Ui& ui);
void cursor_on(Ui& ui);

} // namespace tvx
