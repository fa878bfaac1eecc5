#include "butterworth_chebychev/calcorder.h"

#include "butterworth_chebychev/ladder_design.h"
#include "ui/field.h"

#include <cmath>

namespace tvx {

namespace {

constexpr int entry_width = 8;

// A frequency or bandwidth in MHz on the line below its prompt: 0 or below
// is refused with the beep, the field blanked and typed again.
double ask_mhz(Ui& ui, std::string_view topic, const char* prompt)
{
    platform::write_line(ui.con, prompt);
    FieldPlace f{1,          platform::where_y(ui.con), entry_width,    topic,
                 mhz_limits, Refuse::beep_blank,        entry_width + 1};
    const double v = ask_real(ui, f);
    platform::write_line(ui.con);
    return v;
}

} // namespace

bool usable_mhz(double mhz)
{
    return within(mhz_limits, mhz);
}

OrderResult order_dialogue(Ui& ui, DesignState& ds, const OrderWindow& w, std::string_view topic,
                           bool& ripple_bw, OrderEntries* entries)
{
    open_box(ui, 5, w.y, 73, w.h, "Calculate Filter Order", 6, 0x1E);
    ripple_bw = false;
    const bool band_pass = ds.ftype == BandPass || ds.ftype == NarrowBP;
    const double centre = ds.freq;
    double pass_bw_mhz = 0;
    if (band_pass) {
        pass_bw_mhz = ask_mhz(ui, topic, "Pass Bandwidth ");
        ds.bw = pass_bw_mhz * 1e6;
        ds.freq = ds.bw;
    }
    const double rejection_mhz = ask_mhz(ui, topic, "Rejection point (LP/HP) or bandwidth (BP/NBP/BR) ");
    const double rejection = rejection_mhz * 1e6;
    ds.ripple = ask_real_below(ui, " Enter the allowed ripple (0 to 3)", entry_width, topic, ripple_limits);
    if (order_asks_edge(ds.ripple)) {
        platform::write_line(ui.con, "Do you specify ripple BW or 3 dB (R/3)");
        ripple_bw = ask_line(ui) == 'R';
    }
    const double atten = ask_real_below(ui, "Desired attenuation", entry_width, topic, Limits{});
    if (entries != nullptr)
        *entries = OrderEntries{pass_bw_mhz, rejection_mhz, atten};

    const OrderResult r = required_order(ds.ftype, centre, ds.bw, rejection, atten, ds.ripple, ripple_bw);
    ds.poles = static_cast<std::int16_t>(r.n);
    if (order_limit_exceeded(r, atten)) {
        platform::write_line(
            ui.con, " The largest filter I can calculate is 15 poles, and it won't meet your requirements. ");
        platform::write_line(ui.con, " I suggest you re-examine requirements after this run with 15 poles.");
        platform::write_line(ui.con, " Press any key to continue...");
        platform::read_dos_key(ui.con);
    }
    pop_window(ui);
    if (band_pass)
        ds.freq = centre;
    return r;
}

void calcorder(Ui& ui, DesignState& ds, OrderEntries* entries)
{
    ui.help_key = "calcorder";
    order_dialogue(ui, ds, calcorder_window, ui.help_key, ds.ripple_bw, entries);
}

} // namespace tvx
