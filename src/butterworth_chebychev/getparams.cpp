#include "butterworth_chebychev/getparams.h"

#include "butterworth_chebychev/calcorder.h"
#include "butterworth_chebychev/ladder_design.h"
#include "design/fixed_format.h"
#include "ladder/result_screens.h"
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
    if (takes_load(static_cast<int>(n)))
        show_zload_label(ui);
}

// A frequency or bandwidth in MHz above zero, as typed; the frequency also
// takes -1, the normalised design.
double read_mhz_field(Ui& ui, int x, int y, int w, bool allow_normalised)
{
    FieldPlace f = mhz_field(ui.help_key, x, y, w);
    if (allow_normalised)
        f.limits.also = normalised_freq_mhz;
    return ask_real(ui, f);
}

} // namespace

void getparams(Ui& ui, DesignState& ds)
{
    LadderRequirements req;
    getparams(ui, ds, req);
}

void getparams(Ui& ui, DesignState& ds, LadderRequirements& req)
{
    platform::Console& c = ui.con;
    ds.ripple = 0;
    ds.zload = 0;
    open_requirements(ui, 0x1F, ds.freq, ds.poles, ds.zsrc);
    ds.ftype = static_cast<std::int16_t>(filter_type(ui, ui.help_key));
    ui.help_key = "getparams";
    req = LadderRequirements{};
    req.ftype = ds.ftype;
    for (;;) {
        draw_labels(ui, ds);

        req.freq_mhz = read_mhz_field(ui, 19, 7, 8, true);
        ds.freq = ladder_freq_hz(req.freq_mhz);

        // Every odd count shows the load label, also one that is refused.
        ds.poles = ask_poles(ui, ui.help_key, 0, max_poles, zload_label_when_odd);

        if (ds.poles == 0) {
            write_at(ui, 36, 7, "   ");
            OrderEntries order;
            calcorder(ui, ds, &order);
            req.poles.reset();
            req.rejection_mhz = order.rejection_mhz;
            req.attenuation_db = order.attenuation_db;
            req.ripple_db = ds.ripple;
            req.ripple_edge = ds.ripple_bw;
            req.raise_even = false;
            if (ds.ftype == BandPass || ds.ftype == NarrowBP)
                req.bandwidth_mhz = order.pass_bw_mhz;
            platform::text_attr(c, field_attr);
            if (!takes_load(ds.poles)) {
                platform::goto_xy(c, 6, 15);
                platform::write_line(c, "Odd order filters can have different source and load.");
                write_at(ui, 6, 16, "Should I INCREASE order by 1? (Y/N)   ");
                platform::goto_xy(c, 41, 16);
                req.raise_even = ask_line(ui) == 'Y';
                if (req.raise_even)
                    ++ds.poles;
            }
            if (takes_load(ds.poles))
                show_zload_label(ui);
            platform::text_attr(c, field_attr);
            write_at(ui, 36, 7, std::to_string(ds.poles) + "  ");
            write_at(ui, 57, 7, fixed_format(ds.ripple, 2, 3));
            if (ds.ftype == BandPass || ds.ftype == NarrowBP)
                write_at(ui, 12, 8, fixed_format(ds.bw / 1e6, 4, 2));
        } else {
            req.poles = ds.poles;
            ds.ripple = ask_real(ui, FieldPlace{57, 7, 6, ui.help_key, ripple_limits, Refuse::beep_blank});
            ds.ripple_bw = false;
            if (asks_edge(ds.ripple)) {
                write_at(ui, 5, 14, "Do you specify 3 dB or ripple width? (r/3)  ");
                platform::goto_xy(c, 47, 14);
                ds.ripple_bw = ask_line(ui) == 'R';
            }
            req.ripple_db = ds.ripple;
            req.ripple_edge = ds.ripple_bw;
            if (ds.ftype == BandPass || ds.ftype == NarrowBP) {
                req.bandwidth_mhz = read_mhz_field(ui, 12, 8, 6, false);
                ds.bw = req.bandwidth_mhz * 1e6;
            }
        }

        ds.zsrc = ask_ohms(ui, ui.help_key, 23, 9);
        req.zsrc = ds.zsrc;
        req.zload.reset();
        if (takes_load(ds.poles)) {
            ds.zload = ask_ohms(ui, ui.help_key, 43, 9);
            req.zload = ds.zload;
        }

        if (confirmed(ui))
            break;
    }
    designed_filter_box(ui, ds.ftype, ds.poles, ds.ripple, ds.ripple_bw, ds.zsrc, ds.freq);
}

} // namespace tvx
