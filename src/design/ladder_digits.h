// The decimals each value of a ladder is written with.  The result
// screens, the printouts and the netlist statements write with these, and
// the check that every value survives its text reads the same figures.
#pragma once

namespace tvx::ladder_digits {

// LP/HP/BP/BR ladders: pF and nH, on the screen, on paper and in the file.
inline constexpr int classic = 3;
// A stated load and a narrow band-pass impedance, ohms.
inline constexpr int ohms = 2;

// Elliptic ladders: pF and nH, and a trap's zero in MHz.
inline constexpr int elliptic = 2;
inline constexpr int elliptic_zero = 3;

// Narrow band-pass: couplings in pF (and every capacitor of the "Add" and
// "Then change" lines, and the matching capacitors in the file).
inline constexpr int coupling = 3;
// Narrow band-pass: resonator capacitors in pF, and matching capacitors
// on the screen and on paper.
inline constexpr int resonator = 2;
// Narrow band-pass inductor, nH: in the file, and on paper.
inline constexpr int inductor_file = 2;
inline constexpr int inductor_paper = 3;
// Narrow band-pass Q figures and the MHz where they hold: whole numbers.
inline constexpr int q_figure = 0;

} // namespace tvx::ladder_digits
