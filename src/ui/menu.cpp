#include "ui/menu.h"

#include "ui/help.h"

#include <array>

namespace tvx {

namespace {

using platform::scan_down, platform::scan_f1, platform::scan_left, platform::scan_right, platform::scan_up;

constexpr std::array<std::string_view, 6> supermenu_items = {
    " Filter Design  ",
    " TVX File to ARRL Radio Designer ",
    " Compute Dual of a LPF from file ",
    " Compute Dual of a HPF from file ",
    " Filter Estimation Tools ",
    " Exit ",
};

constexpr std::array<std::string_view, 7> mainmenu_items = {
    " Butterworth/Chebychev Ladder Filters ",
    " Elliptic LP/HP Synthesis ",
    " Bessel Filters ",
    " Linear Phase to 0.05 degree Filters ",
    " Linear Phase to 0.5  degree Filters ",
    " Gaussian to - 6 dB Filters ",
    " Gaussian to -12 dB Filters ",
};

constexpr std::array<std::string_view, 5> type_items = {"LowPass  ", "HighPass", "BandPass", "BandReject",
                                                        "NarrowBP "};

void draw_items(Ui& ui, const std::vector<MenuItem>& items, int highlighted)
{
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const MenuItem& it = items[static_cast<std::size_t>(i)];
        platform::text_attr(ui.con, i == highlighted ? menu_highlight_attr : menu_item_attr);
        platform::goto_xy(ui.con, it.x, it.y);
        platform::write_text(ui.con, it.text);
    }
}

// The response-type row shared by filter_type and bessmenu.
int type_row(Ui& ui, std::string& help_key, std::string_view topic, int count, int first_col)
{
    help_key = std::string(topic);
    platform::text_color(ui.con, 10);
    cursor_off(ui);
    platform::goto_xy(ui.con, 3, 3);
    platform::write_text(ui.con, "  Use arrows to select the desired option and hit return");
    std::vector<MenuItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back({type_items[static_cast<std::size_t>(i)], 12 * i + first_col, 5});
    int choice = menu_key_loop(ui, items, false, help_key);
    cursor_on(ui);
    return choice;
}

} // namespace

int menu_key_loop(Ui& ui, const std::vector<MenuItem>& items, bool vertical, std::string_view help_topic)
{
    const int last = static_cast<int>(items.size()) - 1;
    const std::uint8_t next = vertical ? scan_down : scan_right;
    const std::uint8_t prev = vertical ? scan_up : scan_left;
    const std::string topic(help_topic); // the caller's copy may change under help
    int current = 0;
    for (;;) {
        draw_items(ui, items, current);
        platform::DosKey k = platform::read_dos_key(ui.con);
        if (k.code == platform::char_enter)
            return current + 1;
        if (k.code != 0)
            continue;
        if (k.scan == next)
            current = current == last ? 0 : current + 1;
        else if (k.scan == prev)
            current = current == 0 ? last : current - 1;
        else if (k.scan == scan_f1)
            help_screen(ui, topic);
    }
}

int supermenu(Ui& ui)
{
    platform::Console& c = ui.con;
    open_box(ui, 5, 6, 70, 18, " TroVex -- The Filter Design System ", 4, 0x90);
    platform::text_color(c, 14);
    platform::goto_xy(c, 10, 2);
    platform::write_line(c, "   Welcome to Trovex ");
    platform::goto_xy(c, 10, 3);
    platform::write_line(c);
    platform::goto_xy(c, 10, 4);
    platform::write_line(c, "  The Filter Designer's System");
    platform::text_color(c, 10);
    cursor_off(ui);
    platform::goto_xy(c, 3, 6);
    platform::write_text(c, "Move the highlight bar with the arrow keys to choose the option,");
    platform::goto_xy(c, 3, 7);
    platform::write_text(c, "then hit return to start.");
    std::vector<MenuItem> items;
    for (int i = 0; i < static_cast<int>(supermenu_items.size()); ++i)
        items.push_back({supermenu_items[static_cast<std::size_t>(i)], 3, 9 + i});
    int choice = menu_key_loop(ui, items, true, "supermenu");
    cursor_on(ui);
    pop_window(ui);
    return choice;
}

int mainmenu(Ui& ui, std::string& help_key, bool& ripple_bw)
{
    platform::Console& c = ui.con;
    open_box(ui, 5, 3, 70, 20, "TroVex Main Menu", 4, 0x1E);
    help_key = "mainmenu";
    platform::write_line(c);
    platform::write_line(c, "         TroVex synthesizes many types of filters from the user's ");
    platform::write_line(c, " requirements.  As you proceed through the menus, various options");
    platform::write_line(c, " become available. ");
    platform::write_line(c);
    platform::write_line(c);
    platform::text_color(c, 10);
    cursor_off(ui);
    platform::goto_xy(c, 3, 7);
    platform::write_text(c, "Select option with the up and down arrows, then hit return");
    std::vector<MenuItem> items;
    for (int i = 0; i < static_cast<int>(mainmenu_items.size()); ++i)
        items.push_back({mainmenu_items[static_cast<std::size_t>(i)], 3, 10 + i});
    int choice = menu_key_loop(ui, items, true, help_key);
    cursor_on(ui);
    pop_window(ui);
    ripple_bw = false;
    return choice;
}

int filter_type(Ui& ui, std::string& help_key)
{
    return type_row(ui, help_key, "filter_type", 5, 5);
}

int bessmenu(Ui& ui, std::string& help_key)
{
    return type_row(ui, help_key, "bessmenu", 3, 15);
}

} // namespace tvx
