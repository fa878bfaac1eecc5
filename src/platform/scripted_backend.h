// A backend for tests: keys come from a list the test gives, the screen is
// read back as UTF-8 text and attributes.  Running out of keys throws, so a
// test that waits for a key it never gave fails at once instead of hanging.
#pragma once

#include "platform/canvas.h"
#include "platform/console.h"

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ScriptExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ScriptedBackend : Backend {
    std::deque<DosKey> keys;
    int keys_read = 0;
    int beeps = 0;
    int presents = 0;
    // How many of the keys at the front count as typed ahead: only those
    // answer "is a key waiting?".
    int waiting = 0;
    // Graphics mode: whether it can be had, the canvas while it lasts, and
    // a copy of the canvas as each present found it.
    bool graphics_available = true;
    const Canvas* canvas = nullptr;
    int graphics_presents = 0;
    Canvas last_picture{};
    void present(const Console& con) override;
    DosKey next_key(Console& con) override;
    bool key_waiting(Console& con) override;
    // The next key of the script becomes one typed ahead.
    void wait_key(Console& con) override;
    void tone(int hz, int ms) override;
    // A screen that shows only printable ASCII as itself, as a terminal
    // outside a UTF-8 locale.
    bool ascii_only = false;
    bool shows_as_typed(std::uint8_t ch) const override { return ch >= 0x20 && (!ascii_only || ch < 0x7F); }
    bool graphics_begin(Console& con, const Canvas& c) override;
    void graphics_end(Console& con) override;
};

// Keys for scripts.  Plain text becomes one key per character ('\r' is Enter).
std::vector<DosKey> typed(std::string_view text);
DosKey extended_key(std::uint8_t scan);
inline DosKey key_up()
{
    return extended_key(scan_up);
}
inline DosKey key_down()
{
    return extended_key(scan_down);
}
inline DosKey key_left()
{
    return extended_key(scan_left);
}
inline DosKey key_right()
{
    return extended_key(scan_right);
}
inline DosKey key_f1()
{
    return extended_key(scan_f1);
}
void add_keys(ScriptedBackend& b, std::string_view text);
void add_keys(ScriptedBackend& b, const std::vector<DosKey>& keys);
void add_key(ScriptedBackend& b, DosKey k);

// Reading the screen back.
std::string screen_row_text(const Console& c, int row);              // whole row, UTF-8
std::string screen_text_at(const Console& c, int x, int y, int len); // UTF-8
std::string screen_dump(const Console& c);                           // all rows
std::uint8_t screen_attr_at(const Console& c, int x, int y);
std::uint8_t screen_char_at(const Console& c, int x, int y);

} // namespace platform
