/*
 * Keeps a numbered list of drivers and fonts, opens a canvas on a console's display, and draws
 * lines, arcs and stroked text into it. Registration comes first, because init_graph picks its
 * mode from the registered drivers and text needs a registered font. Arcs and text are broken into
 * straight pieces that end in plot, where clipping happens. Drawing calls raise the canvas version
 * once per call, after their pixels are set. Failures are kept in g.result until graph_result
 * reads them.
 */
#include "graphics/graphics.h"

#include "platform/console.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

namespace platform {

namespace {

// Bounds a canvas to 4096 * 4096 = 16777216 pixels, so the size products stay small.
constexpr int max_mode_side = 4096;

void plot(Canvas& c, int x, int y, int colour)
{
    // Callers pass points off the canvas freely; this test alone keeps the index below inside the
    // pixel array.
    if (x < 0 || y < 0 || x >= c.width || y >= c.height)
        return;
    c.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(c.width) + static_cast<std::size_t>(x)] =
        static_cast<std::uint8_t>(colour);
}

// Bresenham's line, both end points included, clipped to the canvas.
void plot_line(Canvas& c, int x1, int y1, int x2, int y2, int colour)
{
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    // The error term carries both distances, dy being negative. From (0,0) to (3,1) it starts at 3
    // - 1 = 2 and the pixels are (0,0), (1,0), (2,1), (3,1).
    int err = dx + dy;
    for (;;) {
        plot(c, x1, y1, colour);
        if (x1 == x2 && y1 == y2)
            break;
        // Both tests use the value from before either step, so one pass can move in x and y
        // together, which gives the diagonal steps.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

int rounded(double v)
{
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3, so shapes stay symmetrical about
    // their centre.
    return static_cast<int>(std::lround(v));
}

// A point on a circle, to the nearest pixel: the sine and cosine lose the
// last bits, and cos 120 = -0.4999... must round like cos 60 = 0.5000...
int circle_rounded(double v)
{
    return rounded(std::round(v * 1e6) / 1e6);
}

// Null when the selected number is not registered, as with font 1 before any registration. The
// pointer goes into g.fonts, so registering another font may invalidate it.
const StrokeFont* current_font(const Graphics& g)
{
    if (g.font < 1 || static_cast<std::size_t>(g.font) > g.fonts.size())
        return nullptr;
    return &g.fonts[static_cast<std::size_t>(g.font - 1)];
}

// The sum stays unrounded so that callers round once, at the end; empty text gives 0.
double advance_of(const StrokeFont& f, std::string_view text, double scale)
{
    double w = 0;
    for (char ch : text) {
        const Glyph& gl = glyph_for(f, ch);
        w += (gl.right - gl.left) * scale;
    }
    return w;
}

} // namespace

std::string graph_error_msg(int code)
{
    switch (code) {
    case gr_ok: return "No error";
    case gr_no_init: return "Graphics not initialized";
    case gr_not_detected: return "Graphics hardware not detected";
    case gr_invalid_driver: return "Invalid device driver";
    case gr_no_memory: return "Not enough memory for the graphics screen";
    case gr_invalid_mode: return "Invalid graphics mode for the selected driver";
    case gr_error: return "Graphics error";
    case gr_no_display: return "This terminal cannot show the graphics screen";
    case gr_invalid_font: return "Invalid font file";
    case gr_invalid_font_number: return "Invalid font number";
    default: return "Graphics error (" + std::to_string(code) + ")";
    }
}

const std::vector<LinkedDriver>& linked_drivers()
{
    // Position decides the driver number when these are registered in order, and the last mode of
    // a driver is the one detection takes, so new modes belong in ascending size.
    static const std::vector<LinkedDriver> drivers = {
        {"CGA", {{320, 200}, {640, 200}}, false},
        {"EGA/VGA", {{640, 200}, {640, 350}, {640, 480}}, true},
        {"Herc", {{720, 348}}, false},
        {"AT&T", {{320, 200}, {640, 200}, {640, 400}}, false},
        {"PC 3270", {{720, 350}}, false},
    };
    return drivers;
}

// A name already present returns its existing number and the new mode list is ignored. The name is
// a view, so its characters must outlive the Graphics.
int register_driver(Graphics& g, const LinkedDriver& d)
{
    bool sound = !d.name.empty() && !d.modes.empty();
    for (const DriverMode& m : d.modes)
        sound = sound && m.width > 0 && m.height > 0 && m.width <= max_mode_side && m.height <= max_mode_side;
    if (!sound)
        return g.result = gr_invalid_driver;
    for (std::size_t i = 0; i < g.drivers.size(); ++i)
        if (g.drivers[i].name == d.name)
            return static_cast<int>(i) + 1;
    g.drivers.push_back(d);
    return static_cast<int>(g.drivers.size());
}

int register_font(Graphics& g, const LinkedFont& f)
{
    // A repeated name returns before its data is parsed, so registering twice costs little and
    // keeps the first font.
    if (const int n = font_number(g, f.name); n > 0)
        return n;
    // Parsing into a local keeps a rejected font out of the list and leaves existing numbers
    // unchanged.
    StrokeFont font;
    font.name = std::string(f.name);
    if (f.name.empty() || !parse_jhf(f.data, font))
        return g.result = gr_invalid_font;
    g.fonts.push_back(std::move(font));
    return static_cast<int>(g.fonts.size());
}

int font_number(const Graphics& g, std::string_view name)
{
    for (std::size_t i = 0; i < g.fonts.size(); ++i)
        if (g.fonts[i].name == name)
            return static_cast<int>(i) + 1;
    return 0;
}

void detect_graph(Graphics& g, int& driver, int& mode)
{
    for (std::size_t i = 0; i < g.drivers.size(); ++i) {
        if (g.drivers[i].detected_on_terminal) {
            driver = static_cast<int>(i) + 1;
            // Modes count from 0: three modes give mode 2.
            mode = static_cast<int>(g.drivers[i].modes.size()) - 1;
            return;
        }
    }
    driver = g.result = gr_not_detected;
    mode = 0;
}

void init_graph(Graphics& g, Console& con, int& driver, int& mode, std::string_view)
{
    // An earlier session ends first, even if the new start then fails.
    close_graph(g);
    if (driver == detect)
        detect_graph(g, driver, mode);
    auto fail = [&](int code) { driver = g.result = code; };
    // A failed detection arrives here as a negative driver and is passed on as the error. Zero
    // cannot reach the index below, since detection replaces it with a number from 1 or an error.
    if (driver < 0)
        return fail(driver);
    if (static_cast<std::size_t>(driver) > g.drivers.size())
        return fail(gr_invalid_driver);
    const LinkedDriver& d = g.drivers[static_cast<std::size_t>(driver - 1)];
    if (mode < 0 || static_cast<std::size_t>(mode) >= d.modes.size())
        return fail(gr_invalid_mode);
    const DriverMode m = d.modes[static_cast<std::size_t>(mode)];
    try {
        g.canvas = Canvas{};
        g.canvas.pixels.assign(static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height), 0);
    } catch (const std::bad_alloc&) {
        return fail(gr_no_memory);
    }
    // The size is set only once the pixels exist, so plot never sees bounds larger than its array,
    // and before the backend is handed the canvas.
    g.canvas.width = m.width;
    g.canvas.height = m.height;
    if (con.backend == nullptr || !con.backend->graphics_begin(con, g.canvas)) {
        g.canvas = Canvas{};
        return fail(gr_no_display);
    }
    g.active = true;
    g.display = &con;
    g.driver = driver;
    g.mode = mode;
    // Circles stay round on the 4:3 screen the mode fills.
    g.aspect = (4.0 * m.height) / (3.0 * m.width);
    // Each start resets the drawing style, so colours, fonts and scales chosen earlier do not
    // carry over.
    g.colour = 15;
    g.font = 1;
    g.direction = TextDirection::horizontal;
    g.char_size = 4;
    g.scale_x = g.scale_y = 1.0;
    g.horiz = HorizJustify::left;
    g.vert = VertJustify::top;
    g.result = gr_ok;
}

int graph_result(Graphics& g)
{
    const int r = g.result;
    // Reading clears the error, so a second call returns gr_ok.
    g.result = gr_ok;
    return r;
}

void close_graph(Graphics& g)
{
    // Makes repeated calls harmless, including the one at the head of init_graph.
    if (!g.active)
        return;
    g.active = false;
    // The backend finishes before the canvas it was given is replaced.
    if (g.display != nullptr && g.display->backend != nullptr)
        g.display->backend->graphics_end(*g.display);
    g.display = nullptr;
    g.canvas = Canvas{};
}

int get_max_x(const Graphics& g)
{
    return g.canvas.width - 1;
}
int get_max_y(const Graphics& g)
{
    return g.canvas.height - 1;
}

void set_color(Graphics& g, int colour)
{
    // Keeps the low four bits: 17 becomes 1.
    g.colour = colour & 15;
}

void set_bk_color(Graphics& g, int colour)
{
    // Stored in the canvas, so a later init_graph, which replaces the canvas, discards it.
    g.canvas.bk_colour = colour & 15;
    ++g.canvas.version;
}

void line(Graphics& g, int x1, int y1, int x2, int y2)
{
    if (!g.active)
        return;
    plot_line(g.canvas, x1, y1, x2, y2, g.colour);
    ++g.canvas.version;
}

void arc(Graphics& g, int x, int y, int start_deg, int end_deg, int radius)
{
    if (!g.active || radius < 0)
        return;
    // An arc from 270 to 90 becomes 270 to 450, passing through 3 o'clock. Equal angles leave a
    // single point.
    while (end_deg < start_deg)
        end_deg += 360;
    const double a0 = start_deg * std::numbers::pi / 180.0;
    const double a1 = end_deg * std::numbers::pi / 180.0;
    // Vertical radius in pixels: in a 640 by 200 mode the aspect is 800 / 1920 = 0.417, so radius
    // 100 spans about 42 rows.
    const double ry = radius * g.aspect;
    // About one segment per pixel of arc length.
    const int n = std::max(4, static_cast<int>(std::ceil((a1 - a0) * std::max<double>(radius, ry))));
    int px = x + circle_rounded(radius * std::cos(a0));
    int py = y - circle_rounded(ry * std::sin(a0));
    // Each angle is computed from the start rather than by repeated addition, so errors do not
    // build up, and each segment begins on the pixel where the last one ended.
    for (int i = 1; i <= n; ++i) {
        const double a = a0 + (a1 - a0) * i / n;
        const int qx = x + circle_rounded(radius * std::cos(a));
        const int qy = y - circle_rounded(ry * std::sin(a));
        plot_line(g.canvas, px, py, qx, qy, g.colour);
        px = qx;
        py = qy;
    }
    ++g.canvas.version;
}

void set_text_justify(Graphics& g, HorizJustify h, VertJustify v)
{
    g.horiz = h;
    g.vert = v;
}

void set_text_style(Graphics& g, int font, TextDirection dir, int char_size)
{
    // A bad font number leaves the whole previous style in force.
    if (font < 1 || static_cast<std::size_t>(font) > g.fonts.size()) {
        g.result = gr_invalid_font_number;
        return;
    }
    g.font = font;
    g.direction = dir;
    g.char_size = std::clamp(char_size, 1, 10);
    // Overwrites any scale from set_user_char_size, so that call must come after this one. Size 10
    // gives 2.5.
    g.scale_x = g.scale_y = g.char_size / 4.0;
}

void set_user_char_size(Graphics& g, int mult_x, int div_x, int mult_y, int div_y)
{
    // Rejects zero divisors and mirrored text, keeping the old scales without recording an error.
    if (mult_x <= 0 || div_x <= 0 || mult_y <= 0 || div_y <= 0)
        return;
    g.scale_x = static_cast<double>(mult_x) / div_x;
    g.scale_y = static_cast<double>(mult_y) / div_y;
}

int text_width(const Graphics& g, std::string_view text)
{
    const StrokeFont* f = current_font(g);
    return f == nullptr ? 0 : rounded(advance_of(*f, text, g.scale_x));
}

int text_height(const Graphics& g)
{
    const StrokeFont* f = current_font(g);
    // Uses the extremes of the whole font, so the height is the same for any text.
    return f == nullptr ? 0 : rounded((f->bottom - f->top) * g.scale_y);
}

void out_text_xy(Graphics& g, int x, int y, std::string_view text)
{
    const StrokeFont* f = current_font(g);
    if (!g.active || f == nullptr)
        return;
    const double w = advance_of(*f, text, g.scale_x);
    const double h = (f->bottom - f->top) * g.scale_y;
    // Offsets along the text (u) and across it, downwards from its top (v).
    const double u0 = g.horiz == HorizJustify::left ? 0 : g.horiz == HorizJustify::centre ? -w / 2 : -w;
    const double v0 = g.vert == VertJustify::top ? 0 : g.vert == VertJustify::centre ? -h / 2 : -h;
    const bool vertical = g.direction == TextDirection::vertical;
    // Vertical text runs up the screen with its top to the left: at (100, 200), u = 10 and v = 3
    // land on (103, 190).
    auto to_pixel = [&](double u, double v, int& px, int& py) {
        px = vertical ? x + rounded(v) : x + rounded(u);
        py = vertical ? y - rounded(u) : y + rounded(v);
    };

    // The pen stays fractional: four advances of 5.25 reach 21, where rounded ones would reach 20.
    double pen = u0;
    for (char ch : text) {
        const Glyph& gl = glyph_for(*f, ch);
        for (const auto& stroke : gl.strokes) {
            int px = 0, py = 0;
            for (std::size_t i = 0; i < stroke.size(); ++i) {
                int qx = 0, qy = 0;
                // Subtracting the glyph's left edge puts that edge on the pen; subtracting the
                // font's top puts the highest stroke at v0.
                to_pixel(pen + (stroke[i].x - gl.left) * g.scale_x, v0 + (stroke[i].y - f->top) * g.scale_y,
                         qx, qy);
                // The first point is plotted by itself, so a stroke of one point still shows as a
                // dot.
                if (i == 0)
                    plot(g.canvas, qx, qy, g.colour);
                else
                    plot_line(g.canvas, px, py, qx, qy, g.colour);
                px = qx;
                py = qy;
            }
        }
        pen += (gl.right - gl.left) * g.scale_x;
    }

    TextRun run;
    run.text = std::string(text);
    int ax = 0, ay = 0, bx = 0, by = 0;
    to_pixel(u0, v0, ax, ay);
    to_pixel(u0 + w, v0 + h, bx, by);
    // Vertical text ends at a smaller y than it starts, so the corners need sorting.
    run.x0 = std::min(ax, bx);
    run.x1 = std::max(ax, bx);
    run.y0 = std::min(ay, by);
    run.y1 = std::max(ay, by);
    run.colour = g.colour;
    run.char_height = h;
    g.canvas.texts.push_back(std::move(run));
    ++g.canvas.version;
}

} // namespace platform
