// The message a too small terminal shows, broken to fit narrow terminals.
#include "platform/terminal_backend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(EnlargeMessage, BreaksAtBlanksToFitAnyWidth)
{
    const std::string message = platform::enlarge_message;
    using Lines = std::vector<std::string>;
    EXPECT_EQ(platform::enlarge_message_lines(80), Lines{message});
    EXPECT_EQ(platform::enlarge_message_lines(51), Lines{message});
    EXPECT_EQ(platform::enlarge_message_lines(40),
              (Lines{"Please enlarge the terminal to 80x25 to", "use TroVex."}));
    EXPECT_EQ(platform::enlarge_message_lines(39),
              (Lines{"Please enlarge the terminal to 80x25 to", "use TroVex."}));
    EXPECT_EQ(platform::enlarge_message_lines(38),
              (Lines{"Please enlarge the terminal to 80x25", "to use TroVex."}));
    // Whatever the width, the lines fit and give the message back whole;
    // only below the longest word ("enlarge", "terminal", "TroVex.": 8) is
    // a word cut.
    for (int width = 1; width <= 60; ++width) {
        SCOPED_TRACE(width);
        const Lines lines = platform::enlarge_message_lines(width);
        std::string joined;
        for (const std::string& line : lines) {
            EXPECT_LE(line.size(), static_cast<std::size_t>(width));
            EXPECT_FALSE(line.empty());
            EXPECT_NE(line.front(), ' ');
            if (width >= 8 && !joined.empty())
                joined += ' ';
            joined += line;
        }
        if (width >= 8) {
            EXPECT_EQ(joined, message);
        } else {
            std::string plain = message;
            std::erase(plain, ' ');
            std::erase(joined, ' ');
            EXPECT_EQ(joined, plain);
        }
    }
}

} // namespace
