#include "elliptic/order_estimate_screen.h"

#include "elliptic/order_estimate.h"
#include "ui/field.h"

#include <limits>

namespace tvx {

namespace {

constexpr int entry_width = 10;

void no_estimate(Ui& ui, const char* why)
{
    platform::write_line(ui.con, why);
    platform::write_text(ui.con, " Press any key to continue...");
    platform::read_dos_key(ui.con);
}

} // namespace

EllipticEstimate calcorderellip(Ui& ui, double fp, double fs)
{
    ui.help_key = "calcorderellip";
    open_box(ui, 8, 10, 60, 7, "Estimate Elliptic Filter Order", 6, 31);
    EllipticEstimate est;
    if (fp == fs) {
        no_estimate(ui, " No estimate is possible for equal edges.");
        pop_window(ui);
        return est;
    }
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double attenuation = ask_real_under_prompt(
        ui, " What is required ultimate attenuation (min) in dB? ", entry_width, ui.help_key, Limits{0, inf});
    const double ripple = ask_real_under_prompt(ui, " How much passband ripple is acceptable? ", entry_width,
                                                ui.help_key, Limits{0, inf, true});
    const EllipticOrderEstimate e = elliptic_order_estimate(fp, fs, attenuation, ripple);
    if (e.ok) {
        est = EllipticEstimate{true, e.order, ripple, attenuation};
    } else {
        no_estimate(ui, " No estimate is possible for these entries.");
    }
    pop_window(ui);
    return est;
}

} // namespace tvx
