#include "narrow_band/nbpfil.h"

#include "design/fixed_format.h"
#include "ladder/insertion_loss.h"
#include "ladder/result_screens.h"
#include "narrow_band/coupled_resonators.h"
#include "narrow_band/narrow_band_design.h"
#include "output/destination.h"
#include "report/ladder_text.h"
#include "ui/field.h"
#include "ui/requirements.h"

#include <limits>
#include <string>
#include <vector>

namespace tvx {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// The inductance in nH at the cursor: above zero, and one that gives a
// design of finite numbers; anything else is refused with a beep.
NarrowBand ask_inductor(Ui& ui, const DesignState& ds, NarrowBandEntries& e)
{
    const int x = platform::where_x(ui.con), y = platform::where_y(ui.con);
    for (;;) {
        const double nh =
            ask_real(ui, FieldPlace{x, y, 6, "nbpfil", Limits{0, infinity, true}, Refuse::beep_blank});
        NarrowBand d = narrow_band_design(ds.gval, ds.poles, ds.omega, ds.bw, nh * 1e-9);
        if (narrow_band_finite(d)) {
            e.inductor_nh = nh;
            return d;
        }
        beep(ui);
    }
}

// The coupling capacitors down the left, the resonator capacitors (before
// matching) beside them from the row of "Coupling caps are: " on.
void show_capacitors(Ui& ui, const Ladder& lad, int n)
{
    platform::Console& c = ui.con;
    const std::vector<std::string> rows = element_rows(lad);
    platform::write_line(c, "Coupling caps are: ");
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (lad.elements[k].role == Role::Coupling)
            platform::write_line(c, rows[k]);
    const int top = platform::where_y(c) - n - 1;
    write_at(ui, 30, top, "Resonating caps are: ");
    int row = top;
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (lad.elements[k].role == Role::Resonator)
            write_at(ui, 30, ++row, rows[k]);
    platform::write_line(c);
}

// An impedance to match to, after its prompt: above 0 and below the
// filter's impedance, with matching values that are numbers.
double ask_match_ohms(Ui& ui, const NarrowBand& d, double omega, std::string_view prompt)
{
    platform::write_text(ui.con, prompt);
    const int x = platform::where_x(ui.con), y = platform::where_y(ui.con);
    for (;;) {
        const double ohms =
            ask_real(ui, FieldPlace{x, y, 6, "nbpfil", Limits{0, d.r, true, true}, Refuse::beep_blank});
        if (matching_usable(d, omega, ohms)) {
            platform::write_line(ui.con);
            return ohms;
        }
        beep(ui);
    }
}

// The matching dialogue; false when the user declines.
bool ask_matching(Ui& ui, const DesignState& ds, NarrowBand& d, NarrowBandEntries& e)
{
    platform::Console& c = ui.con;
    platform::write_line(c, "Match to a lower rs/rl? (Y/any key)");
    if (ask_single_key(ui) != 'Y')
        return false;
    platform::write_line(c, "Default impedance is " + fixed_format(ds.zsrc, 4, 2) +
                                " ohms.  Type 'D' for different src and load");
    platform::write_line(c, "or hit any key to match to default.");
    bool own = ask_single_key(ui) == 'D';
    if (!own && !matchable(d.r, ds.zsrc)) {
        platform::write_line(c, "The default is not below the filter's impedance.");
        own = true;
    }
    if (!own) {
        narrow_band_match(d, ds.omega, ds.zsrc, ds.zsrc);
        e.matching = Matching::ToSource;
        return true;
    }
    const double rs = ask_match_ohms(ui, d, ds.omega, "Enter new Rs ");
    for (;;) {
        const double rl = ask_match_ohms(ui, d, ds.omega, "Enter new Rl ");
        NarrowBand trial = d;
        narrow_band_match(trial, ds.omega, rs, rl);
        // With one resonator both ends correct the same capacitor.
        if (narrow_band_finite(trial)) {
            d = trial;
            e = NarrowBandEntries{e.inductor_nh, Matching::Own, rs, rl, 0};
            return true;
        }
        beep(ui);
    }
}

// From the matching question to the save question; false when the
// design was refused on the way.
bool narrow_band_results(Ui& ui, DesignState& ds, NarrowBand& d, NarrowBandEntries& e)
{
    if (ask_matching(ui, ds, d, e)) {
        // The Q is asked later; its own text is checked with the save.
        if (refuse_unwritable(ui, describe_narrow_band(d, default_unloaded_q, ds.freq)))
            return false;
        for (const std::string& line : matching_lines(describe_narrow_band(d, 0, ds.freq)))
            platform::write_line(ui.con, line);
    }
    ideal_loss(ui, ds.gval, ds.freq, ds.bw, d.n, ds.unloaded_q);
    e.unloaded_q = ds.unloaded_q;
    // What is saved or printed is the design of the entries.
    const DesignResult r = design_narrow_band(e, ds);
    if (refuse_computed(ui, r))
        return false;
    save_or_print(ui, r.ladder, r.netlist);
    return true;
}

} // namespace

void nbpfil(Ui& ui, DesignState& ds)
{
    platform::Console& c = ui.con;
    open_box(ui, 5, 2, 73, 20, "Narrow BandPass Filter", 6, 30);
    ui.help_key = "nbpfil";
    platform::write_line(c, "What is the value for the inductors? (in nH)");
    NarrowBandEntries e;
    NarrowBand d = ask_inductor(ui, ds, e);
    platform::write_line(c);
    // The design is checked as it stands before each of its texts: as
    // designed, once matched, and with the Q the file states.
    if (!refuse_unwritable(ui, describe_narrow_band(d, 0, ds.freq))) {
        show_capacitors(ui, describe_narrow_band(d, 0, ds.freq), d.n);
        ds.unloaded_q = default_unloaded_q;
        platform::write_line(c, impedance_line(describe_narrow_band(d, 0, ds.freq)));
        if (narrow_band_results(ui, ds, d, e)) {
            platform::text_color(c, 15);
            platform::write_line(c, "press any key to continue...");
            platform::read_dos_key(c);
        }
    }
    pop_window(ui);
}

} // namespace tvx
