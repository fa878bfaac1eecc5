/*
 * Shows a designed ladder on the screen and hands the same description on to be saved or printed.
 * Both result screens describe the ladder, open their box and stop at refuse_unwritable before any
 * value is written, so the refusal text appears in the box just opened. The band-pass screen also
 * runs the loss estimate before save_or_print.
 */
#include "ladder/result_screens.h"

#include "design/fixed_format.h"
#include "ladder/classic_ladder.h"
#include "ladder/insertion_loss.h"
#include "output/destination.h"
#include "report/ladder_text.h"
#include "report/netlist_text.h"
#include "report/written_values.h"
#include "ui/field.h"

#include <cmath>

namespace tvx {

void ladder_results(Ui& ui, DesignState& ds)
{
    switch (ds.ftype) {
    case LowPass:
    case HighPass: lphp_results(ui, ds); break;
    case BandPass:
    case BandReject: bpbr_results(ui, ds); break;
    default: break;
    }
}

bool refuse_unwritable(Ui& ui, const Ladder& d)
{
    if (ladder_writable(d))
        return false;
    platform::write_line(ui.con, cannot_compute_text);
    platform::write_text(ui.con, " Press any key to continue...");
    platform::read_dos_key(ui.con);
    return true;
}

void designed_filter_box(Ui& ui, int ftype, int poles, double ripple, bool ripple_bw, double zsrc,
                         double freq)
{
    open_box(ui, 5, 21, 73, 4, "Designed Filter ", 5, 14);
    const auto rows = designed_filter_text(ftype, poles, ripple, ripple_bw, zsrc, freq);
    platform::clr_scr(ui.con);
    // The empty first line scrolls away: the summary ends on the first row.
    platform::write_line(ui.con);
    platform::write_line(ui.con, rows[0]);
    // Written without a line end: another one would scroll the box again and push the summary off
    // its first row.
    platform::write_text(ui.con, rows[1]);
}

void lphp_results(Ui& ui, DesignState& ds)
{
    const Ladder d = describe_ladder(ds);
    // The box grows with the order to make room for one row per element: 5 poles give 11 here.
    open_box(ui, 30, 3, 36, ds.poles + 6, "LP/HP Filter", 4, 30);
    if (refuse_unwritable(ui, d))
        return;
    platform::write_line(ui.con, " The filter values are  ");
    for (const std::string& t : element_rows(d))
        platform::write_line(ui.con, "  " + t);
    // describe_ladder sets a positive load just for designs that must state one, so this test
    // needs no look at the type or the ripple.
    if (d.stated_load > 0)
        platform::write_line(ui.con, load_line(d));
    platform::text_color(ui.con, 15);
    save_or_print(ui, ds, d);
}

void bpbr_results(Ui& ui, DesignState& ds)
{
    const Ladder d = describe_ladder(ds);
    open_box(ui, 4, 3, 48, ds.poles + 6, "BP/BR filter", 4, 30);
    if (refuse_unwritable(ui, d))
        return;
    platform::write_line(ui.con, "          The filter values are  ");
    for (const std::string& t : element_rows(d))
        platform::write_line(ui.con, "  " + t);
    // An even-order Chebychev band ladder needs a load other than the source.
    if (d.stated_load > 0)
        platform::write_line(ui.con, load_line(d));
    if (ds.ftype == BandPass) {
        platform::text_color(ui.con, 15);
        // ideal_loss leaves the Q it used here, but this screen has no further use for it.
        double q = default_unloaded_q;
        ideal_loss(ui, ds, ds.gval, ds.freq, ds.bw, ds.poles, q);
    } else if (ds.poles % 2 == 0) {
        platform::text_color(ui.con, 15);
    }
    save_or_print(ui, ds, d);
}

void ideal_loss(Ui& ui, DesignState& ds, const RealArray& g, double f, double bw, int n, double& qu)
{
    platform::Console& c = ui.con;
    open_box(ui, 50, 3, 30, 10, " BPF Insertion Loss ", 4, 14);
    ds.help_key = "ideal_loss";
    platform::write_line(c, "What is the unloaded Q?");
    platform::write_line(c, "(0 for default (500))");
    // The cursor position after the prompts is kept so that a refused entry can be typed again in
    // the same place.
    const int x = platform::where_x(c), y = platform::where_y(c);
    double q = 0, loss = 0;
    for (;;) {
        q = read_real_field(ui, x, y, 6, ds.help_key);
        // midband_loss may change q: an entry of 0 comes back as 500, and that is the value later
        // stored in qu.
        if (midband_loss(g, n, f, bw, q, loss))
            break;
        // A Q so small that the loss is past any number: type it again.
        beep(ui);
        platform::write_text(c, std::string(7, ' '));
        platform::goto_xy(c, x, y);
    }
    platform::write_line(c);
    // qu is written only after the loop has accepted a Q, so a refused entry never reaches the
    // caller.
    qu = q;
    platform::write_line(c, "Midband loss = " + fixed_format(loss, 4, 2) + " dB");
    platform::write_line(c, "Press any key to continue..");
    platform::read_dos_key(c);
    // Closes the box opened at the start of this function, so the caller goes on in its own result
    // window.
    pop_window(ui);
}

} // namespace tvx
