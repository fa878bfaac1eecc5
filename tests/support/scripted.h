// A trovex screen driven by a key script, for dialogue tests.
#pragma once

#include "design/design_state.h"
#include "platform/scripted_backend.h"
#include "support/screen_region.h"
#include "ui/window.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ScriptedScreen {
    platform::ScriptedBackend keys;
    platform::Console con;
    tvx::Ui ui{con};
    tvx::DesignState ds;
    ScriptedScreen() { con.backend = &keys; }
    ScriptedScreen(const ScriptedScreen&) = delete;
    ScriptedScreen& operator=(const ScriptedScreen&) = delete;
    std::string row(int y) const { return platform::screen_row_text(con, y); }
    std::string text(int x, int y, int len) const { return platform::screen_text_at(con, x, y, len); }
    std::uint8_t attr(int x, int y) const { return platform::screen_attr_at(con, x, y); }
    std::uint8_t ch(int x, int y) const { return platform::screen_char_at(con, x, y); }
    std::string dump() const { return platform::screen_dump(con); }
    // The block from column x of row y: see support::screen_region.
    ::testing::AssertionResult region(int x, int y, const std::vector<std::string>& rows) const
    {
        return support::screen_region(con, x, y, rows);
    }
    ::testing::AssertionResult region(int x, int y, const std::vector<std::string>& rows,
                                      const std::vector<std::string>& colours,
                                      const std::map<char, std::uint8_t>& legend) const
    {
        return support::screen_region(con, x, y, rows, colours, legend);
    }
};

// A screen whose dialogue works in a window opened with open_box at (x0,
// y0): interior column x, row y is screen column x + x0, row y + y0.
struct WindowScreen : ScriptedScreen {
    int x0, y0;
    WindowScreen(int x, int y) : x0(x), y0(y) {}
    std::string at(int x, int y, int len) const { return text(x + x0, y + y0, len); }
    std::uint8_t attr_at(int x, int y) const { return attr(x + x0, y + y0); }
    // A block of the window's interior from column x of row y.
    ::testing::AssertionResult region_at(int x, int y, const std::vector<std::string>& rows) const
    {
        return region(x + x0, y + y0, rows);
    }
    // Picks item `item` (from 1) of a response-type row, then types the keys.
    void pick_then_type(int item, std::string_view keys_typed)
    {
        for (int i = 1; i < item; ++i)
            platform::add_key(keys, platform::key_right());
        platform::add_keys(keys, "\r");
        platform::add_keys(keys, keys_typed);
    }
};

// The requirements window of the ladder and time-domain screens, opened at
// (6, 3): the response type picked on its row, then the keys typed.
struct RequirementsScreen : WindowScreen {
    RequirementsScreen() : WindowScreen(6, 3) {}
    void script(int ftype, std::string_view keys_typed) { pick_then_type(ftype, keys_typed); }
};

// Runs a dialogue on the typed keys: true when it returned, false when it
// was still waiting for a key once they ran out.
template <class Dialogue>
bool returns_before_keys_run_out(Dialogue&& dialogue)
{
    try {
        std::forward<Dialogue>(dialogue)();
        return true;
    } catch (const platform::ScriptExhausted&) {
        return false;
    }
}
