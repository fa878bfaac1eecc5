#include "butterworth_chebychev/estimation_tools.h"

#include "butterworth_chebychev/calcorder.h"
#include "design/fixed_format.h"
#include "ui/menu.h"
#include "ui/requirements.h"

namespace tvx {

namespace {

constexpr OrderWindow estimate_window{12, 11};

} // namespace

void newbackgr(Ui& ui, std::string& topic)
{
    topic = "newbackgr";
    open_box(ui, 5, 10, 70, 8, " Filter Estimator", 6, 0x1E);
}

void estimation_order_dialogue(Ui& ui, DesignState& ds, std::string& topic, double& loss_db)
{
    topic = "calcorder";
    bool ripple_edge = false;
    loss_db = order_dialogue(ui, ds, estimate_window, topic, ripple_edge).reached_db;
}

void estimation_screen(Ui& ui, DesignState& ds, std::string& topic)
{
    platform::Console& c = ui.con;
    ds.freq = 0;
    ds.poles = 0;
    ds.zsrc = 0;
    ds.ripple = 0;
    open_box(ui, 6, 3, 70, 20, "Filter Requirements", 5, 0x1F);
    topic = "getparams";
    const bool cutoff = ds.ftype == LowPass || ds.ftype == HighPass;
    const bool bandwidth = ds.ftype == BandPass || ds.ftype == NarrowBP;
    write_entry_labels(ui, !cutoff, 7, true, bandwidth);
    platform::text_attr(c, hint_attr);
    write_at(ui, 5, 2, " This module will return the number of poles required");
    write_at(ui, 5, 3, "to implement the desired filter.  This is the minimum number!");
    platform::goto_xy(c, 8, 17);
    platform::write_line(c, " For all blocks, enter the value and hit return.");
    platform::text_attr(c, field_attr);
    ds.freq = ask_real(ui, mhz_field(topic, 19, 7, 6)) * 1e6;

    ds.poles = 0;
    double loss_db = 0;
    estimation_order_dialogue(ui, ds, topic, loss_db);

    platform::text_attr(c, field_attr);
    write_at(ui, 36, 7, int_text(ds.poles) + "  ");
    write_at(ui, 57, 7, fixed_format(ds.ripple, 2, 3));
    if (bandwidth)
        write_at(ui, 12, 8, fixed_format(ds.bw / 1e6, 4, 2));
    write_at(ui, 3, 11,
             "This number of poles yields " + fixed_format(loss_db, 2, 3) + " dB at your required BW.");
    write_at(ui, 20, 13, " Press any key to continue...  ");
    // The key stays for the exit question, which discards it.
    platform::wait_key(c);
}

void estimation_tools(Ui& ui, DesignState& ds)
{
    std::string topic;
    ds.poles = 0;
    newbackgr(ui, topic);
    ds.ftype = static_cast<std::int16_t>(filter_type(ui, ui.help_key));
    estimation_screen(ui, ds, topic);
}

} // namespace tvx
