// How each inductor is wound: an air coil by the coil calculator's formula,
// or whole turns on a toroid core of the table, and the inductance the
// winding gives.
#pragma once

#include <string>

#include "coils/toroid.h"

namespace tvx {

// What --coil asks for.
struct CoilChoice {
    enum class Kind { None, Air, Toroid };
    Kind kind = Kind::None;
    int gauge = 26;                          // air: the coil's wire; toroid: the wire (--wire)
    double diameter_mils = 0;                // air: the inside diameter
    const coils::ToroidCore* core = nullptr; // toroid
};

struct Winding {
    bool wound = false;
    double turns_exact = 0; // air: the calculator's turns, to hundredths; toroid: sqrt(L / AL)
    int turns = 0;          // the whole turns wound
    double inductance = 0;  // henries, from the whole turns
    bool one_layer = true;  // toroid: N d <= pi (ID - d)
    bool in_range = true;   // toroid: the design frequency lies in the mix's range
};

// The winding of an inductor of l henries; design_hz is the frequency the
// mix's range is checked against (0: not checked).  Not wound when the
// formula gives no finite turns (or l is 0 or below).
Winding wind(double l, const CoilChoice& asked, double design_hz);

// "air coil, 18 AWG, 250 mils inside diameter", "T50-6 (iron powder, mix 6), 26 AWG".
std::string coil_choice_text(const CoilChoice& asked);

// The winding for a parts list: "4.17 turns (4 wound) 18 AWG on 250 mils",
// "12 turns 26 AWG on T50-6".
std::string winding_text(const Winding& w, const CoilChoice& asked);

} // namespace tvx
