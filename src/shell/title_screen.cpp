#include "shell/title_screen.h"

#include "platform/console.h"
#include "platform/failure.h"

namespace tvx {

using namespace platform;

TitleGeometry title_geometry(int max_x, int max_y)
{
    TitleGeometry tg{};
    tg.cx = max_x / 2;
    tg.cy = max_y / 2;
    tg.r = max_y / 20;
    tg.dx = max_x / 4;
    tg.h = tg.dx / 2;
    tg.r3 = (tg.r + 2) / 3;
    tg.y = tg.cy + 25;
    tg.t = tg.y - 50;
    tg.x1 = tg.cx - 25 - tg.dx;
    tg.x2 = tg.cx - 25;
    tg.x3 = tg.cx - 25 + tg.dx;
    tg.m1 = tg.x2 - tg.h;
    tg.m2 = tg.m1 + tg.dx;
    return tg;
}

int register_linked_graphics(Graphics& g, const std::vector<LinkedDriver>& drivers,
                             const std::vector<LinkedFont>& fonts, std::string& message)
{
    for (const LinkedDriver& d : drivers) {
        if (const int code = register_driver(g, d); code < 0) {
            message = "\n" + std::string(d.name) + " : " + graph_error_msg(code) + "\n";
            return exit_graphics_failure;
        }
    }
    for (const LinkedFont& f : fonts) {
        if (const int code = register_font(g, f); code < 0) {
            message = "\n" + std::string(f.name) + " Font " + graph_error_msg(code) + "\n";
            return exit_graphics_failure;
        }
    }
    return 0;
}

void draw_title(Graphics& g)
{
    const TitleGeometry tg = title_geometry(get_max_x(g), get_max_y(g));
    set_color(g, 14);
    set_bk_color(g, 9);
    set_text_justify(g, HorizJustify::left, VertJustify::top);
    set_text_style(g, font_number(g, "Triplex"), TextDirection::horizontal, 4);
    set_user_char_size(g, 3, 1, 3, 1);
    out_text_xy(g, 50, 0, title_name);

    // Three shunt capacitors: curved plate, lead, straight plate, lead.
    set_color(g, 15);
    for (const int x : {tg.x1, tg.x2, tg.x3}) {
        arc(g, x, tg.y, 60, 120, tg.r);
        line(g, x, tg.y, x, tg.y - 22);
        line(g, x - 13, tg.y - 30, x + 13, tg.y - 30);
        line(g, x, tg.y - 30, x, tg.t);
    }
    line(g, tg.x3, tg.y, tg.x1, tg.y); // ground
    // Two series inductors of five turns, with their leads.
    for (const int m : {tg.m1, tg.m2}) {
        for (int k = -2; k <= 2; ++k)
            arc(g, m + 15 * k, tg.t, 0, 180, tg.r3);
        line(g, m - tg.h, tg.t, m - tg.h / 2, tg.t);
        line(g, m + tg.h / 2, tg.t, m + tg.h, tg.t);
    }
    line(g, tg.x3, tg.t, tg.x3 + 50, tg.t); // input and output leads
    line(g, tg.x1, tg.t, tg.x1 - 50, tg.t);

    set_user_char_size(g, 1, 1, 1, 1);
    out_text_xy(g, 100, 400, title_credit);
    set_user_char_size(g, 1, 2, 1, 2);
    out_text_xy(g, 200, 450, title_prompt);
}

int title_screen(Ui& ui, Graphics& g, std::string& message)
{
    int driver = detect, mode = 0;
    init_graph(g, ui.con, driver, mode, "");
    if (graph_result(g) != gr_ok) {
        message = std::string(graphics_halt_text) + graph_error_msg(driver) + "\n";
        return exit_graphics_failure;
    }
    // Back to the text screen however the wait ends.
    struct Closer {
        Graphics& g;
        ~Closer() { close_graph(g); }
    } closer{g};
    draw_title(g);
    read_dos_key(ui.con);
    return 0;
}

} // namespace tvx
