// A block of the screen compared with a literal, for the screen tests: the
// text of each row, every cell counted (a blank in the literal must be a
// blank on the screen, so a stray character beside a text shows), and where
// the colours matter a picture of the same shape that names each cell's
// attribute by a letter.
#pragma once

#include "platform/console.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace support {

// Row i of `rows` is the text of the cells from column x of screen row
// y + i (both from 1), one character (UTF-8) a cell.
::testing::AssertionResult screen_region(const platform::Console& con, int x, int y,
                                         const std::vector<std::string>& rows);

// The same, and each cell's attribute: character j of row i of `colours`
// names the attribute of the cell under character j of rows[i] through
// `legend`; a blank leaves that cell's colours unchecked.
::testing::AssertionResult screen_region(const platform::Console& con, int x, int y,
                                         const std::vector<std::string>& rows,
                                         const std::vector<std::string>& colours,
                                         const std::map<char, std::uint8_t>& legend);

} // namespace support
