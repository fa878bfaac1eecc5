#include "time_domain/getbesparams.h"

#include "time_domain/prototype_tables.h"
#include "time_domain/time_domain_design.h"
#include "ui/menu.h"
#include "ui/requirements.h"

namespace tvx {

void getbesparams(Ui& ui, DesignState& ds)
{
    TimeDomainRequirements req;
    getbesparams(ui, ds, req);
}

void getbesparams(Ui& ui, DesignState& ds, TimeDomainRequirements& req)
{
    platform::Console& c = ui.con;
    open_requirements(ui, 0x1E, ds.freq, ds.poles, ds.zsrc);
    ds.ftype = static_cast<std::int16_t>(bessmenu(ui, ui.help_key));
    ui.help_key = "getbesparams";
    const bool band_pass = ds.ftype == BandPass;
    req = TimeDomainRequirements{ds.fclass, ds.ftype};
    const int min_poles = min_time_domain_poles(ds.fclass);
    for (;;) {
        // The title and the minimum keep the colours the last text left:
        // the menu's on the first attempt, the fields' later.
        write_at(ui, 20, 2, time_domain_title(ds.fclass));
        if (min_poles == 3)
            write_at(ui, 15, 14, " Minimum of 3 poles ");
        write_entry_labels(ui, band_pass, 7, false, band_pass);
        write_at(ui, 25, 9, "Z:       ");
        platform::text_attr(c, hint_attr);
        write_at(ui, 2, 15, " All filters must have 10 or less poles, and equal terminations.");
        platform::goto_xy(c, 8, 17);
        platform::write_line(c, " For all blocks, enter the value and hit return.");
        platform::text_attr(c, field_attr);

        req.freq_mhz = ask_real(ui, mhz_field(ui.help_key, 19, 7, 6));
        ds.freq = req.freq_mhz * 1e6;
        ds.poles = ask_poles(ui, ui.help_key, min_poles, max_time_domain_poles);
        req.poles = ds.poles;
        if (band_pass) {
            req.bandwidth_mhz = ask_real(ui, mhz_field(ui.help_key, 12, 8, 6));
            ds.bw = req.bandwidth_mhz * 1e6;
        }
        ds.zsrc = ask_ohms(ui, ui.help_key, 27, 9);
        req.z = ds.zsrc;
        if (confirmed(ui))
            break;
    }
}

} // namespace tvx
