#ifdef TROVEX_HAVE_VTERM

#include "support/title_frame.h"

#include "shell/title_screen.h"


using namespace platform;
using namespace vt;

TitleCanvas::TitleCanvas()
{
    std::string message;
    tvx::register_linked_graphics(g, linked_drivers(), linked_fonts(), message);
    int driver = 2, mode = 2; // EGA/VGA, 640x480
    init_graph(g, s.con, driver, mode, "");
    tvx::draw_title(g);
}

const SymbolCase symbol_cases[3] = {
    {"xterm-256color", "TERM=xterm-256color", {"xterm-256color", true, 256, false, false, 0, 0}},
    {"TERM=linux", "TERM=linux", {"linux", true, 8, false, false, 0, 0}},
    {"LANG=C", "TERM=xterm-256color", {"xterm-256color", false, 256, false, false, 0, 0}},
};

PictureDevicePtr picture_device_for(const char* term)
{
    std::string e = term;
    char* envp[] = {e.data(), nullptr};
    return make_picture_device(envp);
}

namespace {

// The shortest SGR parameters naming a palette colour (-1: the terminal's).
std::size_t colour_length(int index, bool fg)
{
    if (index < 8)
        return 2; // 39 49 3n 4n
    if (index < 16)
        return fg ? 2 : 3;                   // 9n 10n
    return 5 + std::to_string(index).size(); // 38;5;n
}

int colour_index(const VtColour& c)
{
    return c.is_indexed ? c.index : -1;
}

} // namespace

std::size_t least_frame_bytes(const VtSession& s, const CellRect& where, std::size_t& pen_changes)
{
    std::size_t bytes = 0;
    pen_changes = 0;
    int fg = -2, bg = -2;
    for (int r = where.row; r < where.row + where.rows; ++r) {
        bytes +=
            std::string("\x1b[" + std::to_string(r + 1) + ";" + std::to_string(where.col + 1) + "H").size();
        for (int c = where.col; c < where.col + where.cols; ++c) {
            const VtCell cell = vt_cell(s, r, c);
            bytes += cell.text.size();
            const int cf = colour_index(cell.attrs.reverse ? cell.bg : cell.fg);
            const int cb = colour_index(cell.attrs.reverse ? cell.fg : cell.bg);
            const bool new_fg = cell.text != " " && cf != fg;
            const bool new_bg = cell.text != "\u2588" && cb != bg;
            if (!new_fg && !new_bg)
                continue;
            ++pen_changes;
            bytes += 3; // ESC [ ... m
            if (new_fg)
                bytes += colour_length(cf, true);
            if (new_bg)
                bytes += colour_length(cb, false) + (new_fg ? 1 : 0);
            if (new_fg)
                fg = cf;
            if (new_bg)
                bg = cb;
        }
    }
    return bytes;
}

std::size_t sgr_count(const std::string& bytes)
{
    std::size_t n = 0;
    for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 2)) {
        std::size_t end = at + 2;
        while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';'))
            ++end;
        n += end < bytes.size() && bytes[end] == 'm';
    }
    return n;
}

FrameFigures title_frame_figures(const TitleCanvas& title, const SymbolCase& k, VtSession& screen)
{
    FrameFigures f;
    const PictureDevicePtr device = picture_device_for(k.term);
    if (!device || !vt_open_screen(screen, 80, 25))
        return f;
    const PictureTarget target = choose_target(*device, k.traits);
    const std::string frame = picture_bytes(*device, title.g.canvas, target, title_cells);
    vt_feed(screen, frame);
    f.bytes = frame.size();
    f.least = least_frame_bytes(screen, title_cells, f.pen_changes);
    f.colour_changes = sgr_count(frame);
    return f;
}

#endif // TROVEX_HAVE_VTERM
