// Turns the bytes a terminal sends for key presses into the keys a DOS
// program reads.  Decoding depends only on the bytes and on how long ago the
// last one arrived, so the caller owns the clock and the waiting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One key as a DOS program receives it: code 0 with a scan code for extended
// keys, otherwise the character code (code page 437) with scan 0.
struct DosKey {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
    bool operator==(const DosKey&) const = default;
};

enum class InputKind {
    Key,
    Interrupt,        // Ctrl-C
    Suspend,          // Ctrl-Z
    Unshowable,       // a character code page 437 has no code for: refused, not typed
    DeviceAttributes, // the terminal's answer to a device attributes request
    CursorPosition,   // its answer to a cursor position request, while one is awaited
};

struct InputEvent {
    InputKind kind = InputKind::Key;
    DosKey key{};
    // DeviceAttributes: the answer's parameters, marker included ("?62;4");
    // CursorPosition: row and column ("12;40").
    std::string report{};
    bool operator==(const InputEvent&) const = default;
};

// Whether a primary device attributes answer lists sixel graphics (4).
bool reports_sixels(const std::string& report);

// How long an incomplete escape or UTF-8 sequence waits for its remaining
// bytes before it is taken as typed.
constexpr int esc_timeout_ms = 100;
// The longest escape sequence taken as one, in bytes.
constexpr std::size_t max_sequence_bytes = 128;
// The longest control string (ESC P, ESC ], ESC _ or ESC ^ up to ST or BEL)
// swallowed as one, in bytes; a longer one is cut there.
constexpr std::size_t max_control_string_bytes = 512;

// Character codes of the plain keys the dialogues act on.
constexpr std::uint8_t char_backspace = 8;
constexpr std::uint8_t char_tab = 9;
constexpr std::uint8_t char_enter = 13;
constexpr std::uint8_t char_esc = 27;
// The first code of an extended key; its scan code follows.
constexpr std::uint8_t char_extended = 0;

// Scan codes of the extended keys.
constexpr std::uint8_t scan_ctrl_2 = 3;   // Ctrl-2 / Ctrl-@, the NUL byte
constexpr std::uint8_t scan_backtab = 15; // Shift-Tab
constexpr std::uint8_t scan_f1 = 59;
constexpr std::uint8_t scan_f2 = 60;
constexpr std::uint8_t scan_f3 = 61;
constexpr std::uint8_t scan_f4 = 62;
constexpr std::uint8_t scan_f5 = 63;
constexpr std::uint8_t scan_f6 = 64;
constexpr std::uint8_t scan_f7 = 65;
constexpr std::uint8_t scan_f8 = 66;
constexpr std::uint8_t scan_f9 = 67;
constexpr std::uint8_t scan_f10 = 68;
constexpr std::uint8_t scan_home = 71;
constexpr std::uint8_t scan_up = 72;
constexpr std::uint8_t scan_pgup = 73;
constexpr std::uint8_t scan_left = 75;
constexpr std::uint8_t scan_right = 77;
constexpr std::uint8_t scan_end = 79;
constexpr std::uint8_t scan_down = 80;
constexpr std::uint8_t scan_pgdn = 81;
constexpr std::uint8_t scan_ins = 82;
constexpr std::uint8_t scan_del = 83;
constexpr std::uint8_t scan_f11 = 133;
constexpr std::uint8_t scan_f12 = 134;

// Decodes as many whole keys as `pending` holds, appends them to `out` and
// removes their bytes.  A device attributes answer (ESC [ ? ... c or
// ESC [ > ... c), whenever it comes, is a DeviceAttributes event, never keys;
// other terminal reports vanish.  So do control strings (ESC P, ESC ],
// ESC _, ESC ^ up to ESC \ or BEL), at any time: a control byte inside one
// (or an Esc not followed by \) ends it and is decoded afresh, one longer
// than max_control_string_bytes is cut there, and one left unfinished at
// the timeout is dropped (a bare introducer, no more than Esc and its
// letter, is taken as typed).  elapsed_ms is the time since the last byte
// arrived.  An incomplete escape sequence is left in `pending` until more
// bytes come or esc_timeout_ms passes; then a lone Esc becomes key 27 and
// the bytes after it are decoded afresh.  A sequence that runs to
// max_sequence_bytes without ending is taken the same way at once.  An
// incomplete UTF-8 sequence waits like an escape sequence and is dropped at
// the timeout.  A whole UTF-8 character that code page 437 cannot show gives
// one Unshowable event.  So what is left in `pending` is at most one
// unfinished sequence, and a call with elapsed_ms >= esc_timeout_ms leaves
// nothing; how the bytes were split between calls does not change the keys.
//
// While reply_awaited (the terminal has been asked something and its
// answer is not complete), an unfinished escape sequence never times out:
// a slow terminal's answer cannot turn into typed keys, and the caller ends
// the wait.  Then, and only then, ESC [ r ; c R is a CursorPosition event;
// otherwise it is what some terminals send for a modified F3.
//
// Returns how many ms the caller should wait for more bytes before calling
// again with no new bytes, or -1 when nothing is pending.
int decode_keys(std::string& pending, int elapsed_ms, std::vector<InputEvent>& out,
                bool reply_awaited = false);

} // namespace platform
