// The air-coil arithmetic that coilwind and trovex share: bare copper wire
// diameters by AWG gauge, and the turns of a single-layer close-wound
// air-core solenoid by Wheeler's formula.
#pragma once

#include <optional>

namespace coils {

constexpr int min_gauge = 8;
constexpr int max_gauge = 40;

// Bare wire diameter in mils for an even gauge from 8 to 40; any gauge of
// 40 or more gives the gauge-40 diameter.
double wire_diameter_mils(int gauge);

// Turns n, unrounded, for wire diameter w and coil radius r in inches and
// inductance L in microhenries: the positive root of
// r^2 n^2 - 10 w L n - L (9 r + 10 w) = 0.  Empty when there is no finite
// root (r of 0, a negative square-root argument, overflow).
std::optional<double> solenoid_turns(double wire_in, double inductance_uh, double radius_in);

// Integer part of (n x 100 + 0.5), divided by 100: hundredths, halves up.
double round_hundredths(double n);

// The turns as the calculator shows them: gauge, inductance in microhenries
// and inside diameter in mils in, turns rounded to hundredths out.
std::optional<double> turns_required(int gauge, double inductance_uh, double inside_diameter_mils);

// True for the gauges the table holds: even, 8 to 40.
bool known_gauge(int gauge);

// The inductance in microhenries that n turns give on the same coil (the
// formula solved for L): r^2 n^2 / (9 r + 10 w (n + 1)), with the wire
// diameter w and the radius r in inches.
double solenoid_inductance_uh(double wire_in, double turns, double radius_in);

} // namespace coils
