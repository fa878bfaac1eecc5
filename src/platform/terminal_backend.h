// The terminal backend: shows the 80x25 cell screen in a real terminal with
// ncursesw and reads its keys, decoded into DOS key codes by our own decoder
// so every terminal's keys arrive the same way.
#pragma once

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/picture.h"

#include <chrono>
#include <deque>
#include <string>
#include <vector>

namespace platform {

struct TerminalBackend : Backend {
    bool active = false;
    bool utf8 = true;
    int colour_mode = 0; // 0 none, 8, 16 or 256
    int cols = 0, rows = 0;
    bool too_small = false;
    bool full_repaint = true;
    Screen shown{};           // what the terminal shows now
    std::string pending;      // bytes not yet decoded
    std::deque<DosKey> queue; // decoded keys not yet read
    std::chrono::steady_clock::time_point last_byte{};
    int cell_width = 0, cell_height = 0; // pixels per cell, 0 when the terminal does not say

    // Graphics mode: the canvas shown in place of the cells, and how.
    const Canvas* picture = nullptr;
    PictureDevicePtr device;
    bool picture_as_text = false; // no picture library: the canvas's texts alone, as plain text
    PictureTarget target{};
    unsigned picture_version = 0;
    bool attributes_asked = false;   // the device attributes request went out
    bool attributes_pending = false; // and the answers are still awaited
    bool reply_begun = false;        // an answer came while they were
    bool position_answered = false;  // the cursor position answer, the last, came
    bool sixels = false;             // the device attributes listed sixel graphics

    void present(const Console& con) override;
    DosKey next_key(Console& con) override;
    bool key_waiting(Console& con) override;
    void wait_key(Console& con) override;
    void tone(int hz, int ms) override;
    // Outside a UTF-8 locale only printable ASCII shows as itself (the
    // other characters show as an ASCII stand-in: "é" as "e").
    bool shows_as_typed(std::uint8_t ch) const override;
    // Graphics mode starts by asking the terminal for its device attributes
    // (does it take sixels?) and for the cursor position, which every
    // terminal answers, and waiting as reply_wait_left says.
    bool graphics_begin(Console& con, const Canvas& canvas) override;
    void graphics_end(Console& con) override;
};

// The wait for the terminal's answers to the device attributes and cursor
// position requests, sent together: it ends when the cursor position (which
// a terminal answers after the attributes) has come.  A terminal that says
// nothing for attributes_timeout_ms answers nothing.  One that has begun
// to answer is waited for while its bytes keep coming, at most
// reply_gap_ms apart and reply_limit_ms in all.  Answers that come later
// are dropped like any terminal report.
constexpr int attributes_timeout_ms = 150;
constexpr int reply_gap_ms = 500;
constexpr int reply_limit_ms = 3000;
// How many ms more to wait for the answers (0: the wait is over), given the
// ms since the requests went out and since the last byte came, whether an
// answer has begun (one came, or an escape sequence is coming) and whether
// the cursor position has come.
int reply_wait_left(int since_request_ms, int since_last_byte_ms, bool begun, bool answered);

// True when standard input and output are both terminals.
bool have_terminal();
// Takes over the terminal (alternate screen, raw keys, colours) and installs
// the handlers that give it back however the program ends.
void terminal_start(TerminalBackend& t);
// Gives the terminal back as it was found.  Safe to call more than once.
void terminal_stop(TerminalBackend& t);
// Minimum size for the 80x25 screen.
constexpr const char* enlarge_message = "Please enlarge the terminal to 80x25 to use TroVex.";
// The message broken at blanks into lines of at most `cols` columns, so a
// narrow terminal shows it whole; only a word longer than a line is cut.
std::vector<std::string> enlarge_message_lines(int cols);

} // namespace platform
