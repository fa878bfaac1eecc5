// How the 16 PC colours appear in a terminal's own colour numbers, shared by
// the text screen and the pictures so both show the same colours.
#pragma once

#include <array>

namespace platform {

// xterm's 256-colour palette entries nearest the PC colours (its 6x6x6 cube
// and grey ramp; the first 16 entries vary too much between terminals).
constexpr std::array<short, 16> pc_to_xterm256 = {16,  19, 34, 37, 124, 127, 130, 248,
                                                  240, 63, 83, 87, 203, 207, 227, 231};
// PC colour order (blue = 1, red = 4) to ANSI order (red = 1, blue = 4).
constexpr std::array<short, 8> pc_to_ansi = {0, 4, 2, 6, 1, 5, 3, 7};

// The ANSI colour of a PC colour: 0..15 with 16 colours, 0..7 with 8 (the
// bright ones taking their dark partner).
constexpr int ansi_colour(int pc, int colours)
{
    const int base = pc_to_ansi[static_cast<std::size_t>(pc & 7)];
    return colours >= 16 && pc >= 8 ? base + 8 : base;
}

} // namespace platform
