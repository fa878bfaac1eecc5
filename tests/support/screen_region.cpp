/*
 * Compares a block of the screen with literal rows and returns a gtest result whose failure
 * message is ready to read. The text overload collects the numbers of the differing rows first,
 * then prints the wanted and the actual block under each other. The colour overload runs the text
 * overload before anything else and looks at attributes once the text agrees, so a shifted text is
 * not reported as wrong colours. Widths are measured in characters, because a row's byte length
 * can exceed its cells.
 */
#include "support/screen_region.h"

#include "platform/scripted_backend.h"

#include <cstdio>

namespace support {

namespace {

// Characters (not bytes) of a UTF-8 text.
int cells_of(const std::string& utf8)
{
    int n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. The two bytes C3 A9 count
    // as one cell: C3 & C0 is C0, while A9 & C0 is 80.
    for (unsigned char ch : utf8)
        n += (ch & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

std::string hex(std::uint8_t a)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", a);
    return buf;
}

// The screen's block under the literal, row by row, for the failure message.
std::string shown_block(const platform::Console& con, int x, int y, const std::vector<std::string>& rows)
{
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = y + static_cast<int>(i);
        out += "  |" + platform::screen_text_at(con, x, row, cells_of(rows[i])) + "|\n";
    }
    return out;
}

std::string wanted_block(const std::vector<std::string>& rows)
{
    std::string out;
    for (const std::string& r : rows)
        out += "  |" + r + "|\n";
    return out;
}

} // namespace

::testing::AssertionResult screen_region(const platform::Console& con, int x, int y,
                                         const std::vector<std::string>& rows)
{
    std::string wrong;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = y + static_cast<int>(i);
        if (platform::screen_text_at(con, x, row, cells_of(rows[i])) != rows[i])
            wrong += " " + std::to_string(row);
    }
    if (wrong.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the block at column " << x << ", row " << y << " differs in row(s)" << wrong << "\nexpected:\n"
           << wanted_block(rows) << "on the screen:\n"
           << shown_block(con, x, y, rows);
}

::testing::AssertionResult screen_region(const platform::Console& con, int x, int y,
                                         const std::vector<std::string>& rows,
                                         const std::vector<std::string>& colours,
                                         const std::map<char, std::uint8_t>& legend)
{
    ::testing::AssertionResult text = screen_region(con, x, y, rows);
    if (!text)
        return text;
    // Without this check a short picture would leave rows unchecked, and a long one would index
    // past the text.
    if (colours.size() != rows.size())
        return ::testing::AssertionFailure()
               << "the colour picture has " << colours.size() << " rows, the text " << rows.size();
    std::string wrong;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const int row = y + static_cast<int>(i);
        for (std::size_t j = 0; j < colours[i].size(); ++j) {
            const char letter = colours[i][j];
            if (letter == ' ')
                continue;
            const auto named = legend.find(letter);
            // A letter without a legend entry is a mistake in the test, so it ends the comparison
            // at once, ahead of any mismatches gathered so far.
            if (named == legend.end())
                return ::testing::AssertionFailure() << "the legend has no '" << letter << "'";
            // The byte index j serves as the cell offset, so the picture's letters must be
            // single-byte characters.
            const int col = x + static_cast<int>(j);
            const std::uint8_t shown = platform::screen_attr_at(con, col, row);
            if (shown != named->second)
                wrong += "\n  column " + std::to_string(col) + ", row " + std::to_string(row) + ": " +
                         hex(shown) + ", not '" + letter + "' " + hex(named->second);
        }
    }
    if (wrong.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colours of the block at column " << x << ", row " << y << " differ:" << wrong;
}

} // namespace support
