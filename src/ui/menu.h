// Highlight-bar menus: the task menu, the filter-class menu and the two
// response-type rows.  Each returns the chosen item, counted from 1.
#pragma once

#include "ui/window.h"

#include <cstdint>
#include <string>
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

// The menus that have a topic of their own set it into help_key (the
// screens' topic, Ui::help_key) before they read keys; mainmenu also sets ripple_bw to false once
// its window is closed.
int supermenu(Ui& ui);
int mainmenu(Ui& ui, std::string& help_key, bool& ripple_bw);
int filter_type(Ui& ui, std::string& help_key);
int bessmenu(Ui& ui, std::string& help_key);

constexpr std::uint8_t menu_highlight_attr = 0x71; // blue on light gray
constexpr std::uint8_t menu_item_attr = 0x1F;      // white on blue

} // namespace tvx
