// A small graphics layer in the manner of the PC graphics libraries: device
// drivers and stroked fonts registered from copies linked into the program,
// detection and start, the 16 PC colours, lines, arcs and stroked text.  It
// draws into the platform's canvas of colour numbers, which the console's
// backend shows (in the terminal: as pixels or as symbols).
#pragma once

#include "graphics/stroke_font.h"
#include "platform/canvas.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Console;

// Error codes of the layer, in the numbering the PC graphics libraries use.
constexpr int gr_ok = 0;
constexpr int gr_no_init = -1;
constexpr int gr_not_detected = -2;
constexpr int gr_invalid_driver = -4;
constexpr int gr_no_memory = -5;
constexpr int gr_invalid_mode = -10;
constexpr int gr_error = -11;
constexpr int gr_no_display = -12;
constexpr int gr_invalid_font = -13;
constexpr int gr_invalid_font_number = -14;

// The layer's text for an error code.
std::string graph_error_msg(int code);

// A device driver as linked into the program: its name and its modes.
struct DriverMode {
    int width = 0, height = 0;
};
struct LinkedDriver {
    std::string_view name;
    std::vector<DriverMode> modes;
    // Detection on a terminal picks this driver in its last (largest) mode.
    bool detected_on_terminal = false;
};

// A stroked font as linked into the program: its name and its file's bytes.
struct LinkedFont {
    std::string_view name;
    std::string_view data;
};

// The drivers linked into trovex, in the order they are registered: "CGA",
// "EGA/VGA", "Herc", "AT&T", "PC 3270".
const std::vector<LinkedDriver>& linked_drivers();
// The stroked fonts linked into trovex, in the order they are registered:
// "Gothic", "SansSerif", "Small", "Triplex" (made from the Hershey fonts at
// build time).
const std::vector<LinkedFont>& linked_fonts();

enum class HorizJustify { left, centre, right };
enum class VertJustify { bottom, centre, top };
enum class TextDirection { horizontal, vertical };

struct Graphics {
    std::vector<LinkedDriver> drivers; // registered, numbered from 1
    std::vector<StrokeFont> fonts;     // registered, numbered from 1
    int result = gr_ok;                // last error, until graph_result reads it

    bool active = false;
    Console* display = nullptr; // whose backend shows the canvas
    int driver = 0, mode = 0;
    double aspect = 1.0; // pixel width / pixel height on the driver's screen
    Canvas canvas;

    int colour = 15;
    int font = 1; // 1-based font number
    TextDirection direction = TextDirection::horizontal;
    int char_size = 4;
    double scale_x = 1.0, scale_y = 1.0;
    HorizJustify horiz = HorizJustify::left;
    VertJustify vert = VertJustify::top;
};

// Registration: the driver's or font's number (from 1), or a negative error
// code, which graph_result also reports.
int register_driver(Graphics& g, const LinkedDriver& d);
int register_font(Graphics& g, const LinkedFont& f);
// The number of the registered font of that name; 0 when there is none.
int font_number(const Graphics& g, std::string_view name);

// Detection: on a terminal, the driver marked for it in its largest mode;
// driver gr_not_detected when no such driver is registered.
constexpr int detect = 0;
void detect_graph(Graphics& g, int& driver, int& mode);
// Starts graphics mode on the console's display: driver `detect` detects
// first.  On failure leaves the error code in `driver` (and graph_result).
// The driver path is not used: everything is linked in.
void init_graph(Graphics& g, Console& con, int& driver, int& mode, std::string_view path);
int graph_result(Graphics& g);
// Leaves graphics mode: the display goes back to the text screen.
void close_graph(Graphics& g);

int get_max_x(const Graphics& g);
int get_max_y(const Graphics& g);

void set_color(Graphics& g, int colour);
void set_bk_color(Graphics& g, int colour);
void line(Graphics& g, int x1, int y1, int x2, int y2);
// A circular arc centred at (x, y), from start to end degrees counter-
// clockwise from 3 o'clock (y grows downwards), corrected for the aspect.
void arc(Graphics& g, int x, int y, int start_deg, int end_deg, int radius);

void set_text_justify(Graphics& g, HorizJustify h, VertJustify v);
// Size 4 is the font's own size; each step is a quarter of it.
void set_text_style(Graphics& g, int font, TextDirection dir, int char_size);
// Scales the font's own size by mult_x/div_x across and mult_y/div_y up.
void set_user_char_size(Graphics& g, int mult_x, int div_x, int mult_y, int div_y);
void out_text_xy(Graphics& g, int x, int y, std::string_view text);
// Width and height of text in pixels in the current style.
int text_width(const Graphics& g, std::string_view text);
int text_height(const Graphics& g);

} // namespace platform
