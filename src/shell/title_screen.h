// The graphics title screen, and the registration of the graphics drivers
// and stroked fonts linked into trovex, which start-up does before it.
#pragma once

#include "graphics/graphics.h"
#include "ui/window.h"

#include <string>
#include <vector>

namespace tvx {

constexpr const char* title_name = "TroVex ";
constexpr const char* title_credit = "by the TroVex developers";
constexpr const char* title_prompt = "Press any key to start...";
constexpr const char* graphics_halt_text = ">>Halted on graphics error:";

// The layout of the picture, from the screen's largest pixel column and row.
struct TitleGeometry {
    int cx, cy, r, dx, h, r3, y, t, x1, x2, x3, m1, m2;
};
TitleGeometry title_geometry(int max_x, int max_y);

// Registers each driver, then each font.  Returns 0, or when one fails the
// exit status (1) with `message` set to the lines to write before the
// program ends.
int register_linked_graphics(platform::Graphics& g, const std::vector<platform::LinkedDriver>& drivers,
                             const std::vector<platform::LinkedFont>& fonts, std::string& message);

// Draws the title picture on the started graphics layer: the name, the
// five-element ladder, the credit and the prompt.
void draw_title(platform::Graphics& g);

// Starts graphics, shows the title until a key comes (the whole key is used
// up here), and goes back to the text screen; returns 0.  When graphics
// cannot start, returns the exit status (1) with `message` set to the line
// to write before the program ends.
int title_screen(Ui& ui, platform::Graphics& g, std::string& message);

} // namespace tvx
