// The title picture as terminal symbols, rendered by libvterm from the bytes
// the picture layer makes: the frame's size against the least bytes that
// could set the same cells.

#ifdef TROVEX_HAVE_VTERM

#include "shell/title_screen.h"

#include "platform/picture.h"
#include "support/scripted.h"
#include "support/vt_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace tvx;
using namespace platform;
using namespace vt;

namespace {

// The title as drawn on the 640x480 canvas at start-up.
struct TitleCanvas {
    ScriptedScreen s;
    Graphics g;
    TitleCanvas()
    {
        std::string message;
        EXPECT_EQ(register_linked_graphics(g, linked_drivers(), linked_fonts(), message), 0) << message;
        int driver = 2, mode = 2; // EGA/VGA, 640x480
        init_graph(g, s.con, driver, mode, "");
        EXPECT_EQ(graph_result(g), gr_ok);
        draw_title(g);
    }
};

// The three terminals a symbol picture is made for: quadrants in 256
// colours, the Linux console's half blocks in 8, ASCII outside UTF-8.
struct SymbolCase {
    const char* name;
    const char* term;
    TerminalTraits traits;
};
const SymbolCase symbol_cases[] = {
    {"xterm-256color", "TERM=xterm-256color", {"xterm-256color", true, 256, false, false, 0, 0}},
    {"TERM=linux", "TERM=linux", {"linux", true, 8, false, false, 0, 0}},
    {"LANG=C", "TERM=xterm-256color", {"xterm-256color", false, 256, false, false, 0, 0}},
};
// Where the picture goes in an 80x25 terminal.
constexpr CellRect title_cells{6, 0, 67, 25};

PictureDevicePtr device_for(const char* term)
{
    std::string e = term;
    char* envp[] = {e.data(), nullptr};
    return make_picture_device(envp);
}

// The shortest SGR parameters naming a palette colour (-1: the terminal's).
std::size_t colour_length(int index, bool fg)
{
    if (index < 0 || index < 8)
        return 2; // 39 49 3n 4n
    if (index < 16)
        return fg ? 2 : 3; // 9n 10n
    return 5 + std::to_string(index).size(); // 38;5;n
}

int colour_index(const VtColour& c)
{
    return c.is_indexed ? c.index : -1;
}

// The least bytes that set the cells of `where` as the screen shows them:
// one cursor move a row, each cell's character, and the shortest colour
// code at each change of pen (a blank shows only its background, a full
// block only its foreground).  pen_changes counts those changes.
std::size_t frame_minimum(const VtSession& s, const CellRect& where, std::size_t& pen_changes)
{
    std::size_t bytes = 0;
    pen_changes = 0;
    int fg = -2, bg = -2;
    for (int r = where.row; r < where.row + where.rows; ++r) {
        bytes += std::string("\x1b[" + std::to_string(r + 1) + ";" + std::to_string(where.col + 1) + "H").size();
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

// How many SGR sequences (colour changes) the bytes hold.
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

// The frame comes within 1.3 times the least bytes that set its cells, and
// a run of equal cells costs one colour change: no reset at each row's
// end, no reverse-video blank at its start, each colour in its shortest
// code.
TEST(TitleSymbols, FrameWithinAThirdOfTheLeastBytes)
{
    TitleCanvas title;
    for (const SymbolCase& k : symbol_cases) {
        SCOPED_TRACE(k.name);
        const PictureDevicePtr device = device_for(k.term);
        ASSERT_TRUE(device);
        const PictureTarget target = choose_target(*device, k.traits);
        const std::string frame = picture_bytes(*device, title.g.canvas, target, title_cells);
        VtSession screen;
        ASSERT_TRUE(vt_open_screen(screen, 80, 25));
        vt_feed(screen, frame);
        std::size_t pen_changes = 0;
        const std::size_t least = frame_minimum(screen, title_cells, pen_changes);
        const std::size_t sgrs = sgr_count(frame);
        std::printf("[ figures  ] %s: frame %zu bytes, least %zu (%.2fx), %zu colour changes for %zu pen "
                    "changes\n",
                    k.name, frame.size(), least, static_cast<double>(frame.size()) / static_cast<double>(least),
                    sgrs, pen_changes);
        EXPECT_LE(frame.size() * 10, least * 13);
        // The changes, the reset before the clear and the one at the end.
        EXPECT_LE(sgrs, pen_changes + 2);
        EXPECT_EQ(frame.find("\x1b[7m"), std::string::npos);
    }
}

} // namespace

#endif // TROVEX_HAVE_VTERM
