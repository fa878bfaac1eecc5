#include "ui/requirements.h"

#include <string>

namespace tvx {

void write_at(Ui& ui, int x, int y, std::string_view text)
{
    platform::goto_xy(ui.con, x, y);
    platform::write_text(ui.con, text);
}

void write_entry_labels(Ui& ui, bool centre, int freq_blanks, bool ripple, bool bandwidth)
{
    platform::text_attr(ui.con, field_attr);
    write_at(ui, 2, 7,
             std::string(centre ? "Center Freq(MHz):" : "Cutoff Freq(MHz):") +
                 std::string(static_cast<std::size_t>(freq_blanks), ' '));
    write_at(ui, 30, 7, "Poles:    ");
    if (ripple)
        write_at(ui, 50, 7, "Ripple:    ");
    if (bandwidth)
        write_at(ui, 2, 8, "Bandwidth:      ");
}

void open_requirements(Ui& ui, std::uint8_t text_attr, double& freq, std::int16_t& poles, double& zsrc)
{
    freq = 0;
    poles = 0;
    zsrc = 0;
    open_box(ui, 6, 3, 70, 20, "Filter Requirements", 5, text_attr);
}

FieldPlace mhz_field(std::string_view topic, int x, int y, int w)
{
    return FieldPlace{x, y, w, topic, mhz_limits, Refuse::beep_blank};
}

double ask_ohms(Ui& ui, std::string_view topic, int x, int y)
{
    return ask_real(ui, FieldPlace{x, y, 6, topic, ohm_limits, Refuse::again_silent});
}

std::int16_t ask_poles(Ui& ui, std::string_view topic, int lo, int hi,
                       void (*after_read)(Ui& ui, double value))
{
    return ask_int(ui, FieldPlace{36, 7, 3, topic, Limits{static_cast<double>(lo), static_cast<double>(hi)},
                                  Refuse::beep_blank, 3, after_read});
}

bool confirmed(Ui& ui)
{
    write_at(ui, 25, 13, " OK? (y/n)  ");
    return ask_strict_yes_no(ui, 35, 13) == 'Y';
}

} // namespace tvx
