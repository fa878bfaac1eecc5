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

// The design of the state as the result screens show it.
DesignResult result_of(DesignState& ds)
{
    DesignResult r;
    r.ladder = describe_ladder(ds);
    if (!ladder_writable(r.ladder))
        return refused(Refusal::CannotCompute);
    r.netlist = netlist_lines(ds, r.ladder, ds.freq);
    return r;
}

void ladder_results(Ui& ui, DesignState& ds)
{
    ladder_results(ui, ds, result_of(ds));
}

void ladder_results(Ui& ui, DesignState& ds, const DesignResult& r)
{
    switch (ds.ftype) {
    case LowPass:
    case HighPass: lphp_results(ui, ds, r); break;
    case BandPass:
    case BandReject: bpbr_results(ui, ds, r); break;
    default: break;
    }
}

namespace {

// Where a result table opens and its first line: the LP/HP and the BP/BR
// tables differ only there and in what follows the rows.
struct TableScreen {
    int x, w;
    const char* title;
    const char* heading;
};

// The table in its window, or the line that the design cannot be
// computed; true when the table is shown.
bool show_table(Ui& ui, const DesignState& ds, const DesignResult& r, const TableScreen& t)
{
    open_box(ui, t.x, 3, t.w, ds.poles + 6, t.title, 4, 30);
    if (refuse_computed(ui, r))
        return false;
    platform::write_line(ui.con, t.heading);
    for (const std::string& row : element_rows(r.ladder))
        platform::write_line(ui.con, "  " + row);
    // A Chebychev ladder states its load where it differs from the source.
    if (r.ladder.stated_load > 0)
        platform::write_line(ui.con, load_line(r.ladder));
    return true;
}

} // namespace

bool refuse_computed(Ui& ui, const DesignResult& r)
{
    if (r.refusal == Refusal::None)
        return false;
    platform::write_line(ui.con, cannot_compute_text);
    platform::write_text(ui.con, " Press any key to continue...");
    platform::read_dos_key(ui.con);
    return true;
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
    lphp_results(ui, ds, result_of(ds));
}

void lphp_results(Ui& ui, DesignState& ds, const DesignResult& r)
{
    if (!show_table(ui, ds, r, TableScreen{30, 36, "LP/HP Filter", " The filter values are  "}))
        return;
    platform::text_color(ui.con, 15);
    save_or_print(ui, r.ladder, r.netlist);
}

void bpbr_results(Ui& ui, DesignState& ds)
{
    bpbr_results(ui, ds, result_of(ds));
}

void bpbr_results(Ui& ui, DesignState& ds, const DesignResult& r)
{
    if (!show_table(ui, ds, r, TableScreen{4, 48, "BP/BR filter", "          The filter values are  "}))
        return;
    if (ds.ftype == BandPass) {
        platform::text_color(ui.con, 15);
        double q = default_unloaded_q;
        ideal_loss(ui, ds.gval, ds.freq, ds.bw, ds.poles, q);
    } else if (ds.poles % 2 == 0) {
        platform::text_color(ui.con, 15);
    }
    save_or_print(ui, r.ladder, r.netlist);
}

void ideal_loss(Ui& ui, const RealArray& g, double f, double bw, int n, double& qu)
{
    platform::Console& c = ui.con;
    open_box(ui, 50, 3, 30, 10, " BPF Insertion Loss ", 4, 14);
    ui.help_key = "ideal_loss";
    platform::write_line(c, "What is the unloaded Q?");
    platform::write_line(c, "(0 for default (500))");
    const int x = platform::where_x(c), y = platform::where_y(c);
    double q = 0, loss = 0;
    for (;;) {
        q = read_real_field(ui, x, y, 6, ui.help_key);
        if (midband_loss(g, n, f, bw, q, loss))
            break;
        // A Q so small that the loss is past any number: type it again.
        beep(ui);
        platform::write_text(c, std::string(7, ' '));
        platform::goto_xy(c, x, y);
    }
    platform::write_line(c);
    qu = q;
    platform::write_line(c, "Midband loss = " + fixed_format(loss, 4, 2) + " dB");
    platform::write_line(c, "Press any key to continue..");
    platform::read_dos_key(c);
    pop_window(ui);
}

} // namespace tvx
