#include "coils/air_coil.h"

#include <array>
#include <cmath>

namespace coils {

namespace {

// Even gauges 8, 10, ... 40, in mils.
constexpr std::array<double, 17> wire_table = {
    128.5, 101.9, 80.81, 64.08, 50.82, 40.3, 31.96, 25.35, 20.1,
    15.94, 12.64, 10.03, 7.95,  6.305, 5.0,  3.965, 3.145,
};

} // namespace

double wire_diameter_mils(int gauge)
{
    if (gauge >= max_gauge) {
        return wire_table.back();
    }
    if (gauge <= min_gauge) {
        return wire_table.front();
    }
    return wire_table[static_cast<std::size_t>((gauge - min_gauge) / 2)];
}

std::optional<double> solenoid_turns(double wire_in, double inductance_uh, double radius_in)
{
    const double w = wire_in;
    const double l = inductance_uh;
    const double r = radius_in;
    const double a = 100.0 * w * w * l * l;
    const double b = 4.0 * r * r * l * (9.0 * r + 10.0 * w);
    const double sum = a + b;
    if (!(sum >= 0.0) || !std::isfinite(sum)) {
        return std::nullopt;
    }
    const double s = std::sqrt(sum);
    const double n = (10.0 * w * l + s) / (2.0 * r * r);
    if (!std::isfinite(n)) {
        return std::nullopt;
    }
    return n;
}

double round_hundredths(double n)
{
    return std::trunc(n * 100.0 + 0.5) / 100.0;
}

std::optional<double> turns_required(int gauge, double inductance_uh, double inside_diameter_mils)
{
    const double w = wire_diameter_mils(gauge) / 1000.0;
    const double r = (inside_diameter_mils / 1000.0) / 2.0;
    const std::optional<double> n = solenoid_turns(w, inductance_uh, r);
    if (!n) {
        return std::nullopt;
    }
    const double rounded = round_hundredths(*n);
    if (!std::isfinite(rounded)) {
        return std::nullopt;
    }
    return rounded;
}

bool known_gauge(int gauge)
{
    return gauge >= min_gauge && gauge <= max_gauge && gauge % 2 == 0;
}

double solenoid_inductance_uh(double wire_in, double turns, double radius_in)
{
    const double r = radius_in;
    return r * r * turns * turns / (9.0 * r + 10.0 * wire_in * (turns + 1.0));
}

} // namespace coils
