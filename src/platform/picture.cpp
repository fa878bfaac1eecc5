#include "platform/picture.h"

#include "platform/cp437.h"
#include "platform/line_art.h"
#include "platform/terminal_colours.h"

#include <chafa.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

namespace platform {

// The chafa (and glib) routines the pictures use.  chafa is loaded when the
// first picture is drawn, so that a run that draws none never pays for it
// (nor for glib and pcre2, which it brings).
#define TROVEX_CHAFA_ROUTINES(X)                                                                             \
    X(chafa_set_n_threads)                                                                                   \
    X(chafa_term_db_get_default)                                                                             \
    X(chafa_term_db_detect)                                                                                  \
    X(chafa_term_info_unref)                                                                                 \
    X(chafa_term_info_have_seq)                                                                              \
    X(chafa_term_info_set_seq)                                                                               \
    X(chafa_term_info_emit_cursor_to_pos)                                                                    \
    X(chafa_term_info_emit_reset_attributes)                                                                 \
    X(chafa_term_info_emit_clear)                                                                            \
    X(chafa_canvas_config_new)                                                                               \
    X(chafa_canvas_config_unref)                                                                             \
    X(chafa_canvas_config_set_geometry)                                                                      \
    X(chafa_canvas_config_set_cell_geometry)                                                                 \
    X(chafa_canvas_config_set_canvas_mode)                                                                   \
    X(chafa_canvas_config_set_pixel_mode)                                                                    \
    X(chafa_canvas_config_set_dither_mode)                                                                   \
    X(chafa_canvas_new)                                                                                      \
    X(chafa_canvas_unref)                                                                                    \
    X(chafa_canvas_draw_all_pixels)                                                                          \
    X(chafa_canvas_print)                                                                                    \
    X(g_string_free)

struct ChafaRoutines {
#define TROVEX_CHAFA_POINTER(name) decltype(&::name) name = nullptr;
    TROVEX_CHAFA_ROUTINES(TROVEX_CHAFA_POINTER)
#undef TROVEX_CHAFA_POINTER
};

struct PictureDevice {
    ChafaRoutines c;
    ChafaTermInfo* info = nullptr;
};

namespace {

constexpr char kitty_delete_all[] = "\x1b_Ga=d\x1b\\";

bool starts_with(const std::string& s, std::string_view prefix)
{
    return s.rfind(prefix, 0) == 0;
}

std::string emitted(gchar* (*emit)(const ChafaTermInfo*, gchar*), const PictureDevice& device)
{
    char buf[CHAFA_TERM_SEQ_LENGTH_MAX + 1];
    char* end = emit(device.info, buf);
    return std::string(buf, end);
}

std::string cursor_to(const PictureDevice& device, int col, int row)
{
    char buf[CHAFA_TERM_SEQ_LENGTH_MAX + 1];
    char* end = device.c.chafa_term_info_emit_cursor_to_pos(device.info, buf, static_cast<guint>(col),
                                                            static_cast<guint>(row));
    return std::string(buf, end);
}

ChafaCanvasMode canvas_mode(const PictureDevice& device, int colours)
{
    if (colours >= direct_colours &&
        device.c.chafa_term_info_have_seq(device.info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT))
        return CHAFA_CANVAS_MODE_TRUECOLOR;
    if (colours >= 256)
        return CHAFA_CANVAS_MODE_INDEXED_240; // the cube and greys, like the text screen
    if (colours >= 16)
        return CHAFA_CANVAS_MODE_INDEXED_16;
    if (colours >= 8)
        return CHAFA_CANVAS_MODE_INDEXED_8;
    return CHAFA_CANVAS_MODE_FGBG; // the terminal's own foreground on its background
}

// Shown colour numbers as chafa's unassociated RGBA.  Without colours the
// background is black and everything drawn white, for chafa's foreground
// and background.
std::vector<std::uint8_t> to_rgba(const std::vector<std::uint8_t>& colours, ChafaCanvasMode mode, int bk)
{
    std::vector<std::uint8_t> rgba(colours.size() * 4);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const std::uint32_t rgb = mode != CHAFA_CANVAS_MODE_FGBG ? pc_colour_rgb[colours[i] & 15]
                                  : colours[i] == bk             ? 0x000000
                                                                 : 0xFFFFFF;
        rgba[4 * i] = static_cast<std::uint8_t>(rgb >> 16);
        rgba[4 * i + 1] = static_cast<std::uint8_t>(rgb >> 8);
        rgba[4 * i + 2] = static_cast<std::uint8_t>(rgb);
        rgba[4 * i + 3] = 255;
    }
    return rgba;
}

// Owns a chafa canvas and its configuration for one drawing.
struct ChafaDrawing {
    const ChafaRoutines& c;
    ChafaCanvasConfig* config = c.chafa_canvas_config_new();
    ChafaCanvas* canvas = nullptr;
    explicit ChafaDrawing(const ChafaRoutines& routines) : c(routines) {}
    ChafaDrawing(const ChafaDrawing&) = delete;
    ChafaDrawing& operator=(const ChafaDrawing&) = delete;
    ~ChafaDrawing()
    {
        if (canvas != nullptr)
            c.chafa_canvas_unref(canvas);
        c.chafa_canvas_config_unref(config);
    }
    // Makes the canvas from the configuration and draws rgba (w x h) on it;
    // false when chafa cannot.
    bool draw(const std::vector<std::uint8_t>& rgba, int w, int h)
    {
        canvas = c.chafa_canvas_new(config);
        if (canvas == nullptr)
            return false;
        c.chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), w, h, w * 4);
        return true;
    }
};

// A small text run as text cells: which picture row and first column.
struct CellText {
    const TextRun* run;
    int col, row;
};

std::string printed(ChafaCanvas* canvas, const PictureDevice& device)
{
    GString* s = device.c.chafa_canvas_print(canvas, device.info);
    if (s == nullptr)
        return {};
    std::string out(s->str, s->len);
    device.c.g_string_free(s, TRUE);
    return out;
}

// The shortest SGR parameters that set a foreground (fg) or background
// colour given as chafa's raw colour: a palette index, packed RGB in the
// direct mode, or -1 for the terminal's own.
std::string colour_parameters(std::int32_t raw, bool fg, bool direct)
{
    if (raw < 0)
        return fg ? "39" : "49";
    if (direct)
        return std::string(fg ? "38;2;" : "48;2;") + std::to_string((raw >> 16) & 0xFF) + ";" +
               std::to_string((raw >> 8) & 0xFF) + ";" + std::to_string(raw & 0xFF);
    if (raw < 8)
        return std::string(1, fg ? '3' : '4') + std::to_string(raw);
    if (raw < 16)
        return (fg ? "9" : "10") + std::to_string(raw - 8);
    return std::string(fg ? "38;5;" : "48;5;") + std::to_string(raw);
}

// One cell of a symbol picture: its character and its colours as the
// terminal numbers them (a palette index, packed RGB in the direct mode, or
// -1 for the terminal's own).
struct SymbolCell {
    char32_t ch = U' ';
    std::int32_t fg = -1, bg = -1;
};

// A PC colour as the terminal numbers it in the canvas mode.
std::int32_t raw_colour(ChafaCanvasMode mode, int pc)
{
    switch (mode) {
    case CHAFA_CANVAS_MODE_INDEXED_240: return pc_to_xterm256[static_cast<std::size_t>(pc & 15)];
    case CHAFA_CANVAS_MODE_INDEXED_16: return ansi_colour(pc & 15, 16);
    case CHAFA_CANVAS_MODE_INDEXED_8: return ansi_colour(pc & 15, 8);
    case CHAFA_CANVAS_MODE_TRUECOLOR:
        return static_cast<std::int32_t>(pc_colour_rgb[static_cast<std::size_t>(pc & 15)]);
    default: return -1;
    }
}

// The cells as few bytes as we can: each row from a cursor move, a colour
// set only where the pen changes (a blank needs only its background, a
// full block only its foreground), each colour in its shortest form, and
// one reset at the end (by the caller).
std::string print_cells(const PictureDevice& device, const std::vector<SymbolCell>& cells, bool direct,
                        const CellRect& where)
{
    constexpr std::int32_t unknown = -2; // what the pen holds before the first cell
    std::int32_t pen_fg = unknown, pen_bg = unknown;
    std::string out;
    for (int r = 0; r < where.rows; ++r) {
        out += cursor_to(device, where.col, where.row + r);
        for (int x = 0; x < where.cols; ++x) {
            const SymbolCell& cell = cells[static_cast<std::size_t>(r * where.cols + x)];
            const bool needs_fg = cell.ch != U' ' && cell.fg != pen_fg;
            const bool needs_bg = cell.ch != U'\u2588' && cell.bg != pen_bg;
            std::string params;
            if (needs_fg)
                params = colour_parameters(cell.fg, true, direct);
            if (needs_bg)
                params += (params.empty() ? "" : ";") + colour_parameters(cell.bg, false, direct);
            if (!params.empty())
                out += "\x1b[" + params + "m";
            if (needs_fg)
                pen_fg = cell.fg;
            if (needs_bg)
                pen_bg = cell.bg;
            append_utf8(out, cell.ch);
        }
    }
    return out;
}

// Symbol mode: the canvas pooled onto 8 x 16 pixels a cell (every stroke
// kept), each cell the symbol that best fits its strokes (line_art_cells),
// in the strokes' colour on the picture's background; small text as text
// cells; one row at a time at its place on the screen.
std::string symbol_picture(const PictureDevice& device, const Canvas& canvas, const PictureTarget& target,
                           const CellRect& where)
{
    const int pw = where.cols * art_cell_width, ph = where.rows * art_cell_height;
    std::vector<std::uint8_t> full = pool_canvas(canvas, pw, ph);

    std::vector<CellText> cell_texts;
    for (const TextRun& run : canvas.texts) {
        const bool off_canvas = run.x1 < 0 || run.y1 < 0 || run.x0 >= canvas.width || run.y0 >= canvas.height;
        if (run.char_height * where.rows / canvas.height >= min_symbol_text_rows || run.text.empty() ||
            off_canvas)
            continue;
        auto col_of = [&](int x) { return std::clamp(x * where.cols / canvas.width, 0, where.cols - 1); };
        auto row_of = [&](int y) { return std::clamp(y * where.rows / canvas.height, 0, where.rows - 1); };
        const int c0 = col_of(run.x0), c1 = col_of(run.x1), r0 = row_of(run.y0), r1 = row_of(run.y1);
        for (int y = r0 * art_cell_height; y < (r1 + 1) * art_cell_height; ++y)
            for (int x = c0 * art_cell_width; x < (c1 + 1) * art_cell_width; ++x)
                full[static_cast<std::size_t>(y * pw + x)] = static_cast<std::uint8_t>(canvas.bk_colour);
        cell_texts.push_back(CellText{&run, c0, row_of((run.y0 + run.y1) / 2)});
    }

    const ArtSymbols set = target.symbols == SymbolSet::blocks        ? ArtSymbols::quadrants
                           : target.symbols == SymbolSet::half_blocks ? ArtSymbols::console
                                                                      : ArtSymbols::ascii;
    const std::vector<ArtCell> art = line_art_cells(full, where.cols, where.rows, canvas.bk_colour, set);
    const ChafaCanvasMode mode = canvas_mode(device, target.colours);
    const std::int32_t bk = raw_colour(mode, canvas.bk_colour);
    std::vector<SymbolCell> cells(art.size());
    for (std::size_t i = 0; i < art.size(); ++i)
        cells[i] = SymbolCell{art[i].ch, raw_colour(mode, art[i].colour), bk};
    for (const CellText& t : cell_texts) {
        for (std::size_t k = 0; k < t.run->text.size() && t.col + static_cast<int>(k) < where.cols; ++k) {
            const int x = t.col + static_cast<int>(k);
            cells[static_cast<std::size_t>(t.row * where.cols + x)] =
                SymbolCell{static_cast<unsigned char>(t.run->text[k]), raw_colour(mode, t.run->colour), bk};
        }
    }
    return print_cells(device, cells, mode == CHAFA_CANVAS_MODE_TRUECOLOR, where);
}

// Pixel modes: the canvas pooled to the picture's size in pixels, then one
// image at the picture's top left cell.
std::string pixel_picture(const PictureDevice& device, const Canvas& canvas, const PictureTarget& target,
                          const CellRect& where)
{
    const int pw = where.cols * target.cell_width, ph = where.rows * target.cell_height;
    const ChafaRoutines& c = device.c;
    ChafaDrawing d(c);
    c.chafa_canvas_config_set_geometry(d.config, where.cols, where.rows);
    c.chafa_canvas_config_set_cell_geometry(d.config, target.cell_width, target.cell_height);
    c.chafa_canvas_config_set_canvas_mode(d.config, CHAFA_CANVAS_MODE_TRUECOLOR);
    c.chafa_canvas_config_set_pixel_mode(d.config,
                                         target.mode == PictureMode::sixels  ? CHAFA_PIXEL_MODE_SIXELS
                                         : target.mode == PictureMode::kitty ? CHAFA_PIXEL_MODE_KITTY
                                                                             : CHAFA_PIXEL_MODE_ITERM2);
    c.chafa_canvas_config_set_dither_mode(d.config, CHAFA_DITHER_MODE_NONE);
    if (!d.draw(to_rgba(pool_canvas(canvas, pw, ph), CHAFA_CANVAS_MODE_TRUECOLOR, canvas.bk_colour), pw, ph))
        return {};
    return cursor_to(device, where.col, where.row) + printed(d.canvas, device);
}

// Looks up every routine in the loaded library; false when one is missing.
bool find_routines(void* library, ChafaRoutines& c)
{
    bool all = true;
#define TROVEX_CHAFA_FIND(name)                                                                              \
    c.name = reinterpret_cast<decltype(c.name)>(::dlsym(library, #name));                                    \
    all = all && c.name != nullptr;
    TROVEX_CHAFA_ROUTINES(TROVEX_CHAFA_FIND)
#undef TROVEX_CHAFA_FIND
    return all;
}

} // namespace

void PictureDeviceFree::operator()(PictureDevice* d) const
{
    if (d == nullptr)
        return;
    if (d->info != nullptr)
        d->c.chafa_term_info_unref(d->info);
    delete d;
}

PictureDevicePtr make_picture_device(char** envp, PictureLoad* load)
{
    PictureLoad ignored;
    PictureLoad& result = load != nullptr ? *load : ignored;
    // The library stays loaded once it is: glib cannot be unloaded safely.
    void* library = ::dlopen(chafa_library, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    result = PictureLoad::no_library;
    if (library == nullptr)
        return {};
    ChafaRoutines c;
    if (!find_routines(library, c))
        return {};
    result = PictureLoad::failed;
    c.chafa_set_n_threads(1); // a title-sized picture needs no thread pool
    ChafaTermDb* db = c.chafa_term_db_get_default();
    if (db == nullptr)
        return {};
    ChafaTermInfo* info = c.chafa_term_db_detect(db, envp);
    if (info == nullptr)
        return {};
    PictureDevicePtr device(new PictureDevice{c, info});
    // chafa's table leaves sixels out for terminals that may lack them
    // (xterm); the terminal's own answer decides, so the sequences must be
    // there when it says yes.
    if (!c.chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
        c.chafa_term_info_set_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS, "\x1bP%1;%2;%3q", nullptr);
        c.chafa_term_info_set_seq(info, CHAFA_TERM_SEQ_END_SIXELS, "\x1b\\", nullptr);
    }
    result = PictureLoad::ok;
    return device;
}

PictureTarget choose_target(const PictureDevice& device, const TerminalTraits& traits)
{
    PictureTarget t;
    t.colours = traits.colours;
    t.cell_width = traits.cell_width;
    t.cell_height = traits.cell_height;
    if (!traits.utf8)
        t.symbols = SymbolSet::ascii;
    else if (starts_with(traits.term, "linux") || starts_with(traits.term, "con"))
        t.symbols = SymbolSet::half_blocks;
    // An image must fit its cells exactly: without the cell size, symbols.
    if (traits.cell_width <= 0 || traits.cell_height <= 0)
        return t;
    if (!traits.multiplexer &&
        device.c.chafa_term_info_have_seq(device.info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
        t.mode = PictureMode::kitty;
    else if (!traits.multiplexer &&
             device.c.chafa_term_info_have_seq(device.info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE))
        t.mode = PictureMode::iterm2;
    else if (traits.sixels)
        t.mode = PictureMode::sixels;
    return t;
}

CellRect fit_picture(const CellRect& area, double cell_aspect)
{
    if (area.cols <= 0 || area.rows <= 0)
        return CellRect{area.col, area.row, 0, 0};
    int h = area.rows;
    int w = static_cast<int>(std::lround(h * cell_aspect * 4.0 / 3.0));
    if (w > area.cols) {
        w = area.cols;
        h = std::clamp(static_cast<int>(std::lround(w * 3.0 / (4.0 * cell_aspect))), 1, area.rows);
    }
    w = std::max(1, w);
    return CellRect{area.col + (area.cols - w) / 2, area.row + (area.rows - h) / 2, w, h};
}

CellRect picture_rect(const PictureTarget& target, const CellRect& area)
{
    const bool pixels = target.mode != PictureMode::symbols;
    const double aspect = target.cell_width > 0 && target.cell_height > 0
                              ? static_cast<double>(target.cell_height) / target.cell_width
                              : 2.0;
    CellRect a = area;
    if (pixels && a.rows > 1)
        --a.rows;
    return fit_picture(a, aspect);
}

std::vector<std::uint8_t> pool_canvas(const Canvas& canvas, int w, int h)
{
    std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max(0, w)) *
                                      static_cast<std::size_t>(std::max(0, h)),
                                  static_cast<std::uint8_t>(canvas.bk_colour));
    if (canvas.width <= 0 || canvas.height <= 0)
        return out;
    for (int j = 0; j < h; ++j) {
        const int y0 = static_cast<int>(static_cast<long>(j) * canvas.height / h);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long>(j + 1) * canvas.height / h));
        for (int i = 0; i < w; ++i) {
            const int x0 = static_cast<int>(static_cast<long>(i) * canvas.width / w);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long>(i + 1) * canvas.width / w));
            std::array<int, 16> count{};
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* row = canvas.pixels.data() + static_cast<std::size_t>(y) *
                                                                     static_cast<std::size_t>(canvas.width);
                for (int x = x0; x < x1; ++x)
                    ++count[row[x] & 15];
            }
            int best = 0;
            for (int v = 1; v < 16; ++v)
                if (count[static_cast<std::size_t>(v)] > 0 &&
                    (best == 0 || count[static_cast<std::size_t>(v)] > count[static_cast<std::size_t>(best)]))
                    best = v;
            if (best != 0)
                out[static_cast<std::size_t>(j * w + i)] = static_cast<std::uint8_t>(best);
        }
    }
    return out;
}

std::string picture_bytes(const PictureDevice& device, const Canvas& canvas, const PictureTarget& target,
                          const CellRect& where)
{
    std::string out = picture_clear_bytes(device, target);
    if (where.cols <= 0 || where.rows <= 0 || canvas.width <= 0 || canvas.height <= 0)
        return out;
    if (target.mode == PictureMode::symbols)
        out += symbol_picture(device, canvas, target, where);
    else
        out += pixel_picture(device, canvas, target, where);
    return out + emitted(device.c.chafa_term_info_emit_reset_attributes, device);
}

std::string picture_clear_bytes(const PictureDevice& device, const PictureTarget& target)
{
    std::string out;
    if (target.mode == PictureMode::kitty)
        out += kitty_delete_all;
    out += emitted(device.c.chafa_term_info_emit_reset_attributes, device);
    out += emitted(device.c.chafa_term_info_emit_clear, device);
    return out;
}

} // namespace platform
