// Numeric entry fields and the ways of asking yes/no questions.
#pragma once

#include "ui/window.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tvx {

// Conversions of a typed text, as the fields use them: leading blanks are
// skipped; anything left over, an empty text or a value out of range is an
// error (nullopt).
std::optional<double> convert_real(std::string_view text);
std::optional<std::int16_t> convert_int(std::string_view text);

// The field starts at column x, row y of the current window and is w
// columns wide; typed characters show from column x + 1.  Only a value that
// converts is returned; the text typed goes to *typed when given.
double read_real_field(Ui& ui, int x, int y, int w, std::string_view help_topic, std::string* typed = nullptr);
std::int16_t read_int_field(Ui& ui, int x, int y, int w, std::string_view help_topic,
                            std::string* typed = nullptr);

// Single key: one key, upper-cased, no echo.
char ask_single_key(Ui& ui);
// Strict key: only Y or N, echoed at (x, y); other keys beep and ask again.
char ask_strict_yes_no(Ui& ui, int x, int y);
// Line: a typed line; its first character, upper-cased (0 for an empty line).
char ask_line(Ui& ui);

} // namespace tvx
