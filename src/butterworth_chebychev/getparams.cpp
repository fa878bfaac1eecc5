#include "butterworth_chebychev/getparams.h"

#include "butterworth_chebychev/calcorder.h"
#include "butterworth_chebychev/prototype.h"
#include "design/fixed_format.h"
#include "ladder/result_screens.h"
#include "ladder/scaling.h"
#include "ui/field.h"
#include "ui/menu.h"
#include "ui/requirements.h"

#include <string>

namespace tvx {

namespace {

constexpr std::uint8_t hidden_attr = 0x11; // blue on blue

void draw_labels(Ui& ui, const DesignState& ds)
{
    const bool band = ds.ftype == BandPass || ds.ftype == BandReject || ds.ftype == NarrowBP;
    write_entry_labels(ui, band, 8, true, ds.ftype == BandPass || ds.ftype == NarrowBP);
    write_at(ui, 15, 9, "Zsource:       ");
    platform::text_attr(ui.con, hidden_attr);
    write_at(ui, 35, 9, std::string(13, ' '));
    write_at(ui, 25, 13, std::string(12, ' '));
    platform::text_attr(ui.con, hint_attr);
    platform::goto_xy(ui.con, 5, 11);
    platform::write_line(ui.con, " Enter 0 in 'poles' to calculate the number required.");
    platform::goto_xy(ui.con, 8, 17);
    platform::write_line(ui.con, " For all blocks, enter the value and hit return.");
    platform::text_attr(ui.con, field_attr);
}

void show_zload_label(Ui& ui)
{
    platform::text_attr(ui.con, field_attr);
    write_at(ui, 35, 9, "Zload:       ");
}

void zload_label_when_odd(Ui& ui, double n)
{
    if (static_cast<int>(n) % 2 != 0)
        show_zload_label(ui);
}

// A frequency or bandwidth in MHz above zero; the frequency also takes -1,
// the normalised design.
double read_mhz_field(Ui& ui, DesignState& ds, int x, int y, int w, bool allow_normalised)
{
    FieldSpec f = mhz_field(ds.help_key, x, y, w);
    if (allow_normalised)
        f.limits.also = normalised_entry;
    return entered_mhz(ask_real(ui, f));
}

} // namespace

void getparams(Ui& ui, DesignState& ds)
{
    platform::Console& c = ui.con;
    ds.freq = 0;
    ds.poles = 0;
    ds.ripple = 0;
    ds.zsrc = 0;
    ds.zload = 0;
    open_box(ui, 6, 3, 70, 20, "Filter Requirements", 5, 0x1F);
    ds.ftype = static_cast<std::int16_t>(filter_type(ui, ds.help_key));
    ds.help_key = "getparams";
    for (;;) {
        draw_labels(ui, ds);

        ds.freq = read_mhz_field(ui, ds, 19, 7, 8, true) * 1e6;

        // Every odd count shows the load label, also one that is refused.
        ds.poles = ask_poles(ui, ds.help_key, 0, max_poles, zload_label_when_odd);

        if (ds.poles == 0) {
            write_at(ui, 36, 7, "   ");
            calcorder(ui, ds);
            platform::text_attr(c, field_attr);
            if (ds.poles % 2 == 0) {
                platform::goto_xy(c, 6, 15);
                platform::write_line(c, "Odd order filters can have different source and load.");
                write_at(ui, 6, 16, "Should I INCREASE order by 1? (Y/N)   ");
                platform::goto_xy(c, 41, 16);
                if (ask_line(ui) == 'Y')
                    ++ds.poles;
            }
            if (ds.poles % 2 != 0)
                show_zload_label(ui);
            platform::text_attr(c, field_attr);
            write_at(ui, 36, 7, std::to_string(ds.poles) + "  ");
            write_at(ui, 57, 7, fixed_format(ds.ripple, 2, 3));
            if (ds.ftype == BandPass || ds.ftype == NarrowBP)
                write_at(ui, 12, 8, fixed_format(ds.bw / 1e6, 4, 2));
        } else {
            ds.ripple = ask_real(ui, FieldSpec{57, 7, 6, ds.help_key, ripple_limits, Refuse::beep_blank});
            ds.ripple_bw = false;
            if (asks_ripple_edge(ds.ripple)) {
                write_at(ui, 5, 14, "Do you specify 3 dB or ripple width? (r/3)  ");
                platform::goto_xy(c, 47, 14);
                ds.ripple_bw = ask_line(ui) == 'R';
            }
            if (ds.ftype == BandPass || ds.ftype == NarrowBP)
                ds.bw = read_mhz_field(ui, ds, 12, 8, 6, false) * 1e6;
        }

        ds.zsrc = ask_ohms(ui, ds.help_key, 23, 9);
        if (ds.poles % 2 != 0)
            ds.zload = ask_ohms(ui, ds.help_key, 43, 9);

        if (confirmed(ui))
            break;
    }
    designed_filter_box(ui, ds.ftype, ds.poles, ds.ripple, ds.ripple_bw, ds.zsrc, ds.freq);
}

} // namespace tvx
