// Numeric entry fields and the ways of asking yes/no questions.
#pragma once

#include "ui/number_entry.h"
#include "ui/window.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace tvx {

// The field starts at column x, row y of the current window and is w
// columns wide; typed characters show from column x + 1.  Only a value that
// converts is returned; the text typed goes to *typed when given.
double read_real_field(Ui& ui, int x, int y, int w, std::string_view help_topic,
                       std::string* typed = nullptr);
std::int16_t read_int_field(Ui& ui, int x, int y, int w, std::string_view help_topic,
                            std::string* typed = nullptr);

// How a field refuses a value that converts but lies outside its limits.
// The third way, the prompt and the field repeated one line lower without a
// beep, is that of ask_real_below and ask_int_below.
enum class Refuse {
    beep_blank,   // beep, the field blanked, typed again at the same place
    again_silent, // read again at the same place, without a beep
};

// The values a field takes: lo..hi, each bound itself refused when open;
// `also` is one more value taken outside them (NaN for none).
struct Limits {
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
    bool lo_open = false;
    bool hi_open = false;
    double also = std::numeric_limits<double>::quiet_NaN();
};
bool within(const Limits& lim, double v);

// A frequency or bandwidth in MHz that a design can use: above zero and at
// most 10^12 MHz, so that every value computed from it (omega squared times
// a component) stays a finite number.
inline constexpr Limits mhz_limits{0, 1e12, true, false};
// An impedance in ohms of at least 1.
inline constexpr Limits ohm_limits{1};
// A pass-band ripple in dB, 0 to 3.
inline constexpr Limits ripple_limits{0, 3};

// A numeric field at column x, row y of the current window, w columns wide.
// blank_w columns are blanked before each new entry (w when 0).  after_read,
// when given, sees every converted value before the limits are checked.
struct FieldPlace {
    int x = 1, y = 1, w = 6;
    std::string_view topic;
    Limits limits{};
    Refuse refuse = Refuse::beep_blank;
    int blank_w = 0;
    void (*after_read)(Ui& ui, double value) = nullptr;
};

// Reads until the value converts and lies within the limits; beep_blank and
// again_silent keep the field where it is.
double ask_real(Ui& ui, const FieldPlace& f);
std::int16_t ask_int(Ui& ui, const FieldPlace& f);

// The prompt with a line end, the field at column 1 of the next line, and a
// line end after it; a refused value repeats both one line lower.
double ask_real_below(Ui& ui, std::string_view prompt, int w, std::string_view topic, const Limits& lim);
std::int16_t ask_int_below(Ui& ui, std::string_view prompt, int w, std::string_view topic, const Limits& lim);

// The prompt with a line end, the field at column 1 of the next line, and a
// line end after it; a refused value beeps and is blanked and typed again in
// the same place.
double ask_real_under_prompt(Ui& ui, std::string_view prompt, int w, std::string_view topic,
                             const Limits& lim);

// Single key: one key, upper-cased, no echo.
char ask_single_key(Ui& ui);
// Strict key: only Y or N, echoed at (x, y); other keys beep and ask again.
char ask_strict_yes_no(Ui& ui, int x, int y);
// Line: a typed line; its first character, upper-cased (0 for an empty line).
char ask_line(Ui& ui);

} // namespace tvx
