// Highlight-bar menus: the task menu, the filter-class menu and the two
// response-type rows.  Each returns the chosen item, counted from 1.
#pragma once

#include "design/design_state.h"
#include "ui/window.h"

#include <string_view>
#include <vector>

namespace tvx {

struct MenuItem {
    std::string_view text;
    int x, y; // position in the current window
};

// Draws the items and moves the highlight until Enter.  Vertical menus move
// with Up/Down, horizontal ones with Left/Right; F1 opens the help topic.
int menu_key_loop(Ui& ui, const std::vector<MenuItem>& items, bool vertical, std::string_view help_topic);

int supermenu(Ui& ui);
int mainmenu(Ui& ui, DesignState& ds);
int filter_type(Ui& ui, DesignState& ds);
int bessmenu(Ui& ui, DesignState& ds);

constexpr std::uint8_t menu_highlight_attr = 0x71; // blue on light gray
constexpr std::uint8_t menu_item_attr = 0x1F;      // white on blue

} // namespace tvx
