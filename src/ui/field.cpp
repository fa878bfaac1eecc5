#include "ui/field.h"

#include "ui/help.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tvx {

namespace {

constexpr std::size_t max_field_text = 255;

// Field editing on the screen.
struct Field {
    Ui& ui;
    int x, y, w;
    std::string buf;
};

// Writes one cell of the field directly, so that the last column of a
// window never wraps or scrolls it.
void put_at(Field& f, int col, char ch)
{
    platform::Console& c = f.ui.con;
    if (col < 1 || col > platform::window_width(c) || f.y < 1 || f.y > platform::window_height(c))
        return;
    platform::cell_at(c.screen, c.wx1 + col - 1, c.wy1 + f.y - 1) =
        platform::Cell{static_cast<std::uint8_t>(ch), c.attr};
}

void blank_columns(Field& f, int from, int count)
{
    for (int i = 0; i < count; ++i)
        put_at(f, from + i, ' ');
}

// Puts the cursor after the last shown character.
void place_cursor(Field& f)
{
    int shown = static_cast<int>(std::min(f.buf.size(), static_cast<std::size_t>(std::max(0, f.w - 1))));
    platform::goto_xy(f.ui.con, f.x + shown + 1, f.y);
}

std::string edit_field(Field& f, std::string_view help_topic)
{
    const std::string topic(help_topic);
    platform::goto_xy(f.ui.con, f.x, f.y);
    for (;;) {
        platform::DosKey k = platform::read_dos_key(f.ui.con);
        if (k.code == platform::char_enter)
            return f.buf;
        if (k.code == platform::char_backspace) {
            if (!f.buf.empty()) {
                f.buf.pop_back();
                // The characters past the shown ones stay hidden; the
                // columns always show the start of the text.
                if (f.buf.size() < static_cast<std::size_t>(f.w - 1))
                    put_at(f, f.x + static_cast<int>(f.buf.size()) + 1, ' ');
            }
            place_cursor(f);
            continue;
        }
        if (k.code == platform::char_extended) {
            if (k.scan == platform::scan_f1)
                help_screen(f.ui, topic);
            // Every extended key empties the field and leaves one blank.
            blank_columns(f, f.x, f.w + 1);
            f.buf.assign(1, ' ');
            place_cursor(f);
            continue;
        }
        if (f.buf.size() >= max_field_text)
            continue;
        f.buf.push_back(static_cast<char>(k.code));
        if (f.buf.size() < static_cast<std::size_t>(f.w))
            put_at(f, f.x + static_cast<int>(f.buf.size()), static_cast<char>(k.code));
        place_cursor(f);
    }
}

template <typename T, typename Convert>
T read_field(Ui& ui, int x, int y, int w, std::string_view help_topic, std::string* typed, Convert convert)
{
    Field f{ui, x, y, w, {}};
    for (;;) {
        std::string text = edit_field(f, help_topic);
        if (auto v = convert(text)) {
            platform::goto_xy(ui.con, x, y);
            if (typed != nullptr)
                *typed = text;
            return *v;
        }
        beep(ui);
        if (!f.buf.empty())
            blank_columns(f, x, w + 1);
        f.buf.clear();
        platform::goto_xy(ui.con, x, y);
    }
}

} // namespace

double read_real_field(Ui& ui, int x, int y, int w, std::string_view help_topic, std::string* typed)
{
    return read_field<double>(ui, x, y, w, help_topic, typed, convert_real);
}

std::int16_t read_int_field(Ui& ui, int x, int y, int w, std::string_view help_topic, std::string* typed)
{
    return read_field<std::int16_t>(ui, x, y, w, help_topic, typed, convert_int);
}

bool within(const Limits& lim, double v)
{
    if (v == lim.also)
        return true;
    if (!(lim.lo_open ? v > lim.lo : v >= lim.lo))
        return false;
    return lim.hi_open ? v < lim.hi : v <= lim.hi;
}

namespace {

template <typename T, typename Read>
T ask_field(Ui& ui, const FieldPlace& f, Read read)
{
    const int blank_w = f.blank_w > 0 ? f.blank_w : f.w;
    for (;;) {
        platform::goto_xy(ui.con, f.x, f.y);
        platform::write_text(ui.con, std::string(static_cast<std::size_t>(blank_w), ' '));
        T v = read(ui, f.x, f.y, f.w, f.topic, nullptr);
        if (f.after_read != nullptr)
            f.after_read(ui, static_cast<double>(v));
        if (within(f.limits, static_cast<double>(v)))
            return v;
        if (f.refuse == Refuse::beep_blank)
            beep(ui);
    }
}

template <typename T, typename Read>
T ask_below(Ui& ui, std::string_view prompt, int w, std::string_view topic, const Limits& lim, Read read)
{
    for (;;) {
        platform::write_line(ui.con, prompt);
        const int x = platform::where_x(ui.con), y = platform::where_y(ui.con);
        T v = read(ui, x, y, w, topic, nullptr);
        platform::write_line(ui.con);
        if (within(lim, static_cast<double>(v)))
            return v;
    }
}

} // namespace

double ask_real(Ui& ui, const FieldPlace& f)
{
    return ask_field<double>(ui, f, read_real_field);
}
std::int16_t ask_int(Ui& ui, const FieldPlace& f)
{
    return ask_field<std::int16_t>(ui, f, read_int_field);
}

double ask_real_below(Ui& ui, std::string_view prompt, int w, std::string_view topic, const Limits& lim)
{
    return ask_below<double>(ui, prompt, w, topic, lim, read_real_field);
}

std::int16_t ask_int_below(Ui& ui, std::string_view prompt, int w, std::string_view topic, const Limits& lim)
{
    return ask_below<std::int16_t>(ui, prompt, w, topic, lim, read_int_field);
}

double ask_real_under_prompt(Ui& ui, std::string_view prompt, int w, std::string_view topic,
                             const Limits& lim)
{
    platform::write_line(ui.con, prompt);
    const FieldPlace f{1, platform::where_y(ui.con), w, topic, lim, Refuse::beep_blank, w + 1};
    const double v = ask_real(ui, f);
    platform::write_line(ui.con);
    return v;
}

char ask_single_key(Ui& ui)
{
    platform::DosKey k = platform::read_dos_key(ui.con);
    return static_cast<char>(std::toupper(k.code));
}

char ask_strict_yes_no(Ui& ui, int x, int y)
{
    for (;;) {
        platform::goto_xy(ui.con, x, y);
        platform::DosKey k = platform::read_dos_key(ui.con);
        char ch = static_cast<char>(std::toupper(k.code));
        if (k.code != 0) {
            platform::write_char(ui.con, static_cast<std::uint8_t>(ch));
            platform::goto_xy(ui.con, x, y);
        }
        if (ch == 'Y' || ch == 'N')
            return ch;
        beep(ui);
    }
}

char ask_line(Ui& ui)
{
    std::string line = platform::read_line(ui.con);
    if (line.empty())
        return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
}

} // namespace tvx
