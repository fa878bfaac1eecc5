// How long the title waits for the terminal's answers to its device
// attributes and cursor position requests.
#include "platform/terminal_backend.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(ReplyWait, EndsAtTheCursorPositionAndWaitsLongOnlyForAnAnswerBegun)
{
    struct Case {
        const char* name;
        int since_request, since_last_byte;
        bool begun, answered;
        int left;
    };
    const Case cases[] = {
        // The cursor position is the last answer: the wait is over at once.
        {"answered at once", 2, 1, true, true, 0},
        {"answered, attributes never", 5, 0, false, true, 0},
        // Silence: only the short wait.
        {"silent so far", 40, 40, false, false, attributes_timeout_ms - 40},
        {"silent too long", attributes_timeout_ms, attributes_timeout_ms, false, false, 0},
        // An answer begun (its Esc, or the attributes) is waited for while
        // its bytes keep coming, past the short wait.
        {"esc, then a pause", 200, 199, true, false, reply_gap_ms - 199},
        {"byte by byte", 1000, 120, true, false, reply_gap_ms - 120},
        {"stalled", 800, reply_gap_ms, true, false, 0},
        {"trickling for ever", reply_limit_ms - 10, 5, true, false, 10},
        {"past the limit", reply_limit_ms, 5, true, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reply_wait_left(c.since_request, c.since_last_byte, c.begun, c.answered), c.left) << c.name;
}

} // namespace
