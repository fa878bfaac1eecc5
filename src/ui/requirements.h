// Pieces the requirement screens share (the ladder, time-domain and
// estimation screens): texts at a place in the window, the labels of the
// frequency row, the frequency, pole and impedance fields, and the
// " OK? (y/n)  " confirmation.
#pragma once

#include "ui/field.h"
#include "ui/window.h"

#include <cstdint>
#include <string_view>

namespace tvx {

constexpr std::uint8_t field_attr = 0x71; // labels, fields and typed values: blue on light gray
constexpr std::uint8_t hint_attr = 0x1E;  // hint lines: yellow on blue

void write_at(Ui& ui, int x, int y, std::string_view text);

// The start of a requirements screen: the entries it always asks set to 0,
// then its window, "Filter Requirements" at (6, 3), 70 by 20, title
// magenta, interior in text_attr.
void open_requirements(Ui& ui, std::uint8_t text_attr, double& freq, std::int16_t& poles, double& zsrc);

// In blue on light gray: at (2, 7) "Center Freq(MHz):" (centre) or "Cutoff
// Freq(MHz):" followed by freq_blanks blanks, at (30, 7) "Poles:    ", at
// (50, 7) "Ripple:    " when ripple, and at (2, 8) "Bandwidth:      " when
// bandwidth.
void write_entry_labels(Ui& ui, bool centre, int freq_blanks, bool ripple, bool bandwidth);

// A frequency or bandwidth in MHz that a design can use, refused with a
// beep, the field blanked and typed again.
FieldPlace mhz_field(std::string_view topic, int x, int y, int w);

// An impedance of at least 1 ohm, w 6, read again silently until it is.
double ask_ohms(Ui& ui, std::string_view topic, int x, int y);

// The pole count at (36, 7), w 3: lo..hi, else a beep and three blanks.
// after_read sees every count typed.
std::int16_t ask_poles(Ui& ui, std::string_view topic, int lo, int hi,
                       void (*after_read)(Ui& ui, double value) = nullptr);

// " OK? (y/n)  " at (25, 13), answered Y or N at (35, 13): true for Y.
bool confirmed(Ui& ui);

} // namespace tvx
