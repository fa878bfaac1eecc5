#include "elliptic/ellipfil.h"

#include "design/fixed_format.h"
#include "elliptic/elliptic_design.h"
#include "elliptic/elliptic_ladder.h"
#include "elliptic/exact_order.h"
#include "elliptic/order_estimate.h"
#include "elliptic/order_estimate_screen.h"
#include "output/destination.h"
#include "report/ladder_text.h"
#include "report/netlist_text.h"
#include "report/written_values.h"
#include "ui/field.h"

#include <cmath>
#include <limits>

namespace tvx {

namespace {

constexpr int entry_width = 8;
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr Limits above_zero{0, inf, true};

// Ends the pass with a line of explanation, once the user has read it.
void end_pass(Ui& ui, const char* why)
{
    platform::write_line(ui.con, why);
    platform::write_text(ui.con, " Press any key to continue...");
    platform::read_dos_key(ui.con);
    pop_window(ui);
}

constexpr const char* cannot_compute = cannot_compute_text;

bool finite(std::initializer_list<double> values)
{
    for (double v : values) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

void write_rows(Ui& ui, const Ladder& d, const std::vector<std::string>& rows, bool second_half)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (d.elements[i].second_half == second_half)
            platform::write_line(ui.con, rows[i]);
    }
}

} // namespace

void elliptic_results(Ui& ui, DesignState& ds, const DesignResult& r, int zeros, double ripple)
{
    const std::vector<std::string> rows = element_rows(r.ladder);
    platform::write_line(ui.con, elliptic_heading);
    write_rows(ui, r.ladder, rows, false);
    if (zeros != 1) {
        if (2 * zeros + 1 > 8) {
            platform::write_line(ui.con, " Press any key to continue...");
            platform::read_dos_key(ui.con);
        }
        write_rows(ui, r.ladder, rows, true);
    }
    const char* question =
        r.low_pass ? "(S)ave to file (P)rint or (C)ont?" : "(S)ave to file (P)rint or (C)ont? ";
    switch (output_choice(ui, question)) {
    case OutputChoice::Print: print_lines(ui, printed_table(r.ladder)); break;
    case OutputChoice::Save:
        // The netlist states the ripple the design found.
        ds.ripple = ripple;
        save_netlist(ui, r.netlist);
        break;
    case OutputChoice::Continue: break;
    }
    pop_window(ui);
}

void ellipfil(Ui& ui, DesignState& ds)
{
    platform::Console& c = ui.con;
    ui.help_key = "ellipfil";
    open_box(ui, 5, 2, 65, 23, "Elliptic LP/HP Synthesis", 6, 30);
    platform::write_line(c);
    const double fp_mhz =
        ask_real_under_prompt(ui, " Input passband edge (MHz) ", entry_width, ui.help_key, mhz_limits);
    ds.freq = fp_mhz * 1e6;
    const double fp = fp_mhz * 1000;
    const double fs_mhz =
        ask_real_under_prompt(ui, " Input stopband edge (MHz) ", entry_width, ui.help_key, mhz_limits);
    const double fs = fs_mhz * 1000;

    double ae = 0;
    double ad = 0;
    platform::write_line(c, "Do you want an ESTIMATION of order? (Y/N)");
    if (ask_line(ui) == 'Y') {
        const EllipticEstimate est = calcorderellip(ui, fp, fs);
        if (est.made) {
            ae = est.attenuation;
            ad = est.ripple;
            const int suggested = suggested_zeros(est.order);
            platform::write_line(c, " There are " + int_text(suggested) + " zeroes, minimum. ");
            // The estimate can fall short; the degree equation says how many are needed.
            const ExactEllipticOrder exact = exact_elliptic_order(fp, fs, est.attenuation, est.ripple);
            if (exact.ok && exact.zeros > suggested)
                platform::write_line(c, " The exact minimum for these entries is " + int_text(exact.zeros) +
                                            " zeroes.");
        }
    }
    if (fp == fs) {
        end_pass(ui, " No filter can be designed for equal edges.");
        return;
    }

    const int m =
        ask_int_below(ui, " How many transmission zeroes? (1 to 15)", 3, ui.help_key, Limits{1, max_zeros});
    const double u = elliptic_modular_ratio(fp, fs, m);
    const double min_q = minimum_component_q(u, m);
    if (!finite({u, min_q})) {
        end_pass(ui, cannot_compute);
        return;
    }
    platform::write_line(c, " Minimum component Q required is " + fixed_format(min_q, 5, 4));

    double a = ae;
    if (!rejection_from_estimate(ae))
        a = ask_real_below(ui, " What is required ultimate rejection (min) in dB ", entry_width, ui.help_key,
                           above_zero);
    const double ap = elliptic_ripple(u, a);
    const double f3 = three_db_estimate(fp, fs, real_pole_tangent(u, a));
    if (!finite({elliptic_discrimination(u), ap, f3})) {
        end_pass(ui, cannot_compute);
        return;
    }
    if (ad > 0)
        platform::write_line(c, "  Desired ripple = " + fixed_format(ad, 1, 3) + " dB");
    platform::write_line(c, "  Passband ripple = " + fixed_format(ap, 1, 3) + " dB");
    platform::write_line(c, "  3 dB pt (MHz) approx: " + fixed_format(f3 / 1000, 4, 3));

    const double r =
        ask_real_under_prompt(ui, " Enter impedance (Rs=Rl)", entry_width, ui.help_key, above_zero);
    EllipticEntries entries;
    entries.pass_mhz = fp_mhz;
    entries.stop_mhz = fs_mhz;
    entries.zeros = m;
    entries.rejection_db = a;
    entries.attenuation_db = ae;
    entries.ohms = r;
    DesignState designed;
    const DesignResult design = design_elliptic(entries, &designed);
    // Also refused: a design whose values its own texts would spoil.
    if (design.refusal != Refusal::None) {
        end_pass(ui, cannot_compute);
        return;
    }
    ds.ftype = design.low_pass ? LowPass : HighPass;
    platform::write_line(c, design.low_pass ? "*** Lowpass filter ***" : "*** Hipass Filter ***");
    elliptic_results(ui, ds, design, m, designed.ripple);
}

} // namespace tvx
