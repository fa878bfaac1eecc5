/*
 * Plays keyboard and screen from memory: keys leave the front of a queue, and presents and tones
 * are counted. graphics_begin keeps a pointer to the caller's canvas, which must stay alive until
 * graphics_end, and each present in between copies it. The screen readers take their cells from
 * the Console, so they work without a present.
 */
#include "platform/scripted_backend.h"

#include "platform/cp437.h"

namespace platform {

void ScriptedBackend::present(const Console&)
{
    ++presents;
    if (canvas != nullptr) {
        ++graphics_presents;
        last_picture = *canvas;
    }
}

bool ScriptedBackend::graphics_begin(Console&, const Canvas& c)
{
    if (!graphics_available)
        return false;
    canvas = &c;
    return true;
}

void ScriptedBackend::graphics_end(Console&)
{
    canvas = nullptr;
}

namespace {

void need_key(const ScriptedBackend& b, const Console& con)
{
    if (b.keys.empty())
        throw ScriptExhausted("the script ran out of keys after " + std::to_string(b.keys_read) +
                              " keys; the screen shows:\n" + screen_dump(con));
}

} // namespace

DosKey ScriptedBackend::next_key(Console& con)
{
    need_key(*this, con);
    DosKey k = keys.front();
    keys.pop_front();
    ++keys_read;
    // The key just taken was the first of those typed ahead; the test keeps the count from going
    // below zero.
    if (waiting > 0)
        --waiting;
    return k;
}

bool ScriptedBackend::key_waiting(Console&)
{
    return waiting > 0 && !keys.empty();
}

void ScriptedBackend::wait_key(Console& con)
{
    need_key(*this, con);
    // Raises the count to one but never adds to it: 0 becomes 1, 3 stays 3. The key stays queued
    // for next_key.
    if (waiting < 1)
        waiting = 1;
}

void ScriptedBackend::tone(int, int)
{
    ++beeps;
}

std::vector<DosKey> typed(std::string_view text)
{
    std::vector<DosKey> out;
    for (char ch : text)
        out.push_back(DosKey{static_cast<std::uint8_t>(ch), 0});
    return out;
}

DosKey extended_key(std::uint8_t scan)
{
    return DosKey{0, scan};
}

void add_keys(ScriptedBackend& b, std::string_view text)
{
    for (DosKey k : typed(text))
        b.keys.push_back(k);
}

void add_keys(ScriptedBackend& b, const std::vector<DosKey>& keys)
{
    for (DosKey k : keys)
        b.keys.push_back(k);
}

void add_key(ScriptedBackend& b, DosKey k)
{
    b.keys.push_back(k);
}

std::string screen_text_at(const Console& c, int x, int y, int len)
{
    std::string out;
    // Columns start at 1 and the text stops at the right edge: x = 78 with len = 10 gives columns
    // 78 to 80.
    for (int i = 0; i < len && x + i <= screen_cols; ++i)
        append_utf8(out, cp437_to_unicode(cell_at(c.screen, x + i, y).ch));
    return out;
}

std::string screen_row_text(const Console& c, int row)
{
    return screen_text_at(c, 1, row, screen_cols);
}

std::string screen_dump(const Console& c)
{
    std::string out;
    for (int y = 1; y <= screen_rows; ++y) {
        out += screen_row_text(c, y);
        out += '\n';
    }
    return out;
}

std::uint8_t screen_attr_at(const Console& c, int x, int y)
{
    return cell_at(c.screen, x, y).attr;
}
std::uint8_t screen_char_at(const Console& c, int x, int y)
{
    return cell_at(c.screen, x, y).ch;
}

} // namespace platform
