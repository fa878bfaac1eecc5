#include "platform/key_decoder.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/cp437.h"

namespace platform {

namespace {

constexpr unsigned char esc = 0x1B;

// What a look at the bytes from one position found.
enum class Scan {
    Done,       // `length` bytes form one unit, `key` holds its key if any
    Wait,       // the bytes so far are the start of a unit that is not complete
    NotSequence // Esc starts no sequence here: it is a key of its own
};

struct ScanResult {
    Scan status = Scan::Done;
    std::size_t length = 0;
    bool has_key = false;
    DosKey key{};
    bool unshowable = false;     // a character without a code page 437 code
    bool attributes = false;     // a device attributes answer
    bool cursor = false;         // a cursor position answer
    bool control_string = false; // Wait: an unfinished control string
    std::string_view report{};   // the answer's parameters
};

ScanResult done(std::size_t length)
{
    return ScanResult{Scan::Done, length, false, {}};
}

ScanResult done(std::size_t length, DosKey key)
{
    return ScanResult{Scan::Done, length, true, key};
}

ScanResult done_extended(std::size_t length, std::uint8_t scan)
{
    if (scan == 0)
        return done(length);
    return done(length, DosKey{0, scan});
}

unsigned char byte_at(const std::string& s, std::size_t i)
{
    return static_cast<unsigned char>(s[i]);
}

// Where the scan of a sequence starting at `start` must stop: at the end of
// the bytes, or after max_sequence_bytes, since a longer one is no key.
std::size_t scan_limit(const std::string& s, std::size_t start)
{
    return std::min(s.size(), start + max_sequence_bytes);
}

// A sequence from `start` that reached its scan limit without its final
// byte: it waits for more bytes while it is shorter than its longest length;
// at that length it is no sequence, whatever follows.
ScanResult unfinished(const std::string& s, std::size_t start)
{
    return {s.size() - start < max_sequence_bytes ? Scan::Wait : Scan::NotSequence};
}

// Byte classes of a control sequence: parameters, intermediates, final.
bool is_parameter(unsigned char b)
{
    return b >= 0x30 && b <= 0x3F;
}
bool is_intermediate(unsigned char b)
{
    return b >= 0x20 && b <= 0x2F;
}
bool is_final(unsigned char b)
{
    return b >= 0x40 && b <= 0x7E;
}

bool all_digits(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// Only plain numeric parameters belong to keys; a private marker ('?', '>'
// and the like) means a report from the terminal, not a key.
bool numeric_parameters(std::string_view s)
{
    return std::all_of(s.begin(), s.end(),
                       [](char ch) { return (ch >= '0' && ch <= '9') || ch == ';' || ch == ':'; });
}

// The first parameter as a number; 0 when it is empty.  Large values are
// clamped: they name no key anyway.
int first_parameter(std::string_view s)
{
    int value = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9')
            break;
        value = std::min(value * 10 + (ch - '0'), 10000);
    }
    return value;
}

// Keys ending in a letter, the same in the CSI and SS3 forms.  Lower-case
// a..d are rxvt's Shift (CSI) and Ctrl (SS3) arrows.
std::uint8_t letter_scan(unsigned char final)
{
    switch (final) {
    case 'A':
    case 'a': return scan_up;
    case 'B':
    case 'b': return scan_down;
    case 'C':
    case 'c': return scan_right;
    case 'D':
    case 'd': return scan_left;
    case 'H': return scan_home;
    case 'F': return scan_end;
    default: return 0;
    }
}

std::uint8_t pf_scan(unsigned char final)
{
    switch (final) {
    case 'P': return scan_f1;
    case 'Q': return scan_f2;
    case 'R': return scan_f3;
    case 'S': return scan_f4;
    default: return 0;
    }
}

// Keys of the form ESC [ n ~ (with ^ $ @ for rxvt's modified keys).
// 25..34 are what rxvt and the Linux console send for Shift-F3..Shift-F10;
// they cannot tell Shift-F1 and Shift-F2 from F11 and F12.
std::uint8_t numbered_scan(int n)
{
    switch (n) {
    case 1:
    case 7: return scan_home;
    case 2: return scan_ins;
    case 3: return scan_del;
    case 4:
    case 8: return scan_end;
    case 5: return scan_pgup;
    case 6: return scan_pgdn;
    case 11: return scan_f1;
    case 12: return scan_f2;
    case 13: return scan_f3;
    case 14: return scan_f4;
    case 15: return scan_f5;
    case 17: return scan_f6;
    case 18: return scan_f7;
    case 19: return scan_f8;
    case 20: return scan_f9;
    case 21: return scan_f10;
    case 23: return scan_f11;
    case 24: return scan_f12;
    case 25: return scan_f3;
    case 26: return scan_f4;
    case 28: return scan_f5;
    case 29: return scan_f6;
    case 31: return scan_f7;
    case 32: return scan_f8;
    case 33: return scan_f9;
    case 34: return scan_f10;
    default: return 0;
    }
}

std::uint8_t csi_scan(std::string_view params, bool intermediates, unsigned char final)
{
    if (intermediates || !numeric_parameters(params))
        return 0;
    const int n = first_parameter(params);
    if (std::uint8_t s = letter_scan(final))
        return s;
    // Modified F1..F4 come as ESC [ 1 ; m P; other numbers before P..S are
    // reports such as the cursor position, not keys.
    if (std::uint8_t s = pf_scan(final))
        return n <= 1 ? s : 0;
    switch (final) {
    case 'Z': return params.empty() ? scan_backtab : 0;
    case '~':
    case '^':
    case '$':
    case '@': return numbered_scan(n);
    default: return 0;
    }
}

// Parameters "row;column" of a cursor position answer.
bool position_parameters(std::string_view s)
{
    const std::size_t semi = s.find(';');
    return semi != std::string_view::npos && semi > 0 && semi + 1 < s.size() &&
           all_digits(s.substr(0, semi)) && all_digits(s.substr(semi + 1));
}

// The sequence ESC [ ... starting at `start` (the Esc).
ScanResult scan_csi(const std::string& s, std::size_t start, bool reply_awaited)
{
    const std::size_t n = scan_limit(s, start);
    std::size_t j = start + 2;
    if (j == n)
        return unfinished(s, start);

    // Linux console F1..F5: ESC [ [ A..E.
    if (byte_at(s, j) == '[') {
        if (j + 1 == n)
            return unfinished(s, start);
        const unsigned char b = byte_at(s, j + 1);
        if (!is_final(b))
            return done(j + 1 - start);
        if (b >= 'A' && b <= 'E') {
            return done_extended(j + 2 - start, static_cast<std::uint8_t>(scan_f1 + (b - 'A')));
        }
        return done(j + 2 - start);
    }

    const std::size_t params_begin = j;
    while (j < n && is_parameter(byte_at(s, j)))
        ++j;
    const std::string_view params(s.data() + params_begin, j - params_begin);
    if (j == n)
        return unfinished(s, start);

    unsigned char final = byte_at(s, j);
    // The terminal's answer to ESC [ c (primary) or ESC [ > c (secondary).
    if (final == 'c' && !params.empty() && (params[0] == '?' || params[0] == '>')) {
        ScanResult r = done(j + 1 - start);
        r.attributes = true;
        r.report = params;
        return r;
    }
    if (final == 'R' && reply_awaited && position_parameters(params)) {
        ScanResult r = done(j + 1 - start);
        r.cursor = true;
        r.report = params;
        return r;
    }
    bool intermediates = false;
    // rxvt ends Shift-modified keys in '$', which is otherwise an
    // intermediate byte; it always follows a bare number there.
    const bool rxvt_shift = final == '$' && !params.empty() && all_digits(params);
    if (!rxvt_shift) {
        while (j < n && is_intermediate(byte_at(s, j))) {
            intermediates = true;
            ++j;
        }
        if (j == n)
            return unfinished(s, start);
        final = byte_at(s, j);
        // A control or non-ASCII byte cannot be part of the sequence: drop
        // what came before it and decode it on its own.
        if (!is_final(final))
            return done(j - start);
    }
    return done_extended(j + 1 - start, csi_scan(params, intermediates, final));
}

// Application keypad keys, ESC O j..y: * + , - . / and the digits.
int keypad_char(unsigned char final)
{
    constexpr std::string_view keypad = "*+,-./0123456789";
    if (final < 'j' || final > 'y')
        return -1;
    return keypad[static_cast<std::size_t>(final - 'j')];
}

// The sequence ESC O ... starting at `start` (the Esc).
ScanResult scan_ss3(const std::string& s, std::size_t start)
{
    const std::size_t n = scan_limit(s, start);
    std::size_t j = start + 2;
    while (j < n && is_parameter(byte_at(s, j)))
        ++j;
    if (j == n)
        return unfinished(s, start);
    const unsigned char final = byte_at(s, j);
    if (!is_final(final))
        return done(j - start);
    const std::size_t length = j + 1 - start;
    if (std::uint8_t scan = letter_scan(final))
        return done_extended(length, scan);
    if (std::uint8_t scan = pf_scan(final))
        return done_extended(length, scan);
    if (final == 'M')
        return done(length, DosKey{13, 0});
    if (final == 'X')
        return done(length, DosKey{'=', 0});
    if (int ch = keypad_char(final); ch >= 0) {
        return done(length, DosKey{static_cast<std::uint8_t>(ch), 0});
    }
    return done(length);
}

constexpr unsigned char bel = 0x07;

// A control string from `start` (the Esc of ESC P, ESC ], ESC _ or ESC ^):
// terminal answers such as colours (OSC) or settings (DCS), never keys.  It
// ends at ST (ESC \) or BEL, which belong to it; at any other control byte,
// or an Esc that starts something else, which do not.
ScanResult scan_control_string(const std::string& s, std::size_t start)
{
    for (std::size_t j = start + 2; j < s.size(); ++j) {
        const unsigned char b = byte_at(s, j);
        if (b == bel)
            return done(j + 1 - start);
        if (b == esc) {
            if (j + 1 == s.size())
                break;
            return done(byte_at(s, j + 1) == '\\' ? j + 2 - start : j - start);
        }
        if (b < 0x20 || b == 0x7F)
            return done(j - start);
        if (j + 1 - start >= max_control_string_bytes)
            return done(j + 1 - start);
    }
    ScanResult r{Scan::Wait};
    r.control_string = true;
    return r;
}

ScanResult scan_escape(const std::string& s, std::size_t start, bool reply_awaited)
{
    if (start + 1 == s.size())
        return {Scan::Wait};
    switch (byte_at(s, start + 1)) {
    case '[': return scan_csi(s, start, reply_awaited);
    case 'O': return scan_ss3(s, start);
    case 'P':
    case ']':
    case '_':
    case '^': return scan_control_string(s, start);
    default: return {Scan::NotSequence};
    }
}

// One UTF-8 character starting with the byte at `start` (0x80 or above).
// Overlong forms, surrogates and values beyond U+10FFFF are invalid; an
// invalid lead byte is dropped alone and the decoding goes on after it.
ScanResult scan_utf8(const std::string& s, std::size_t start)
{
    const unsigned char lead = byte_at(s, start);
    std::size_t length = 0;
    unsigned char second_lo = 0x80;
    unsigned char second_hi = 0xBF;
    char32_t u = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        u = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        u = lead & 0x0Fu;
        if (lead == 0xE0)
            second_lo = 0xA0;
        if (lead == 0xED)
            second_hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        u = lead & 0x07u;
        if (lead == 0xF0)
            second_lo = 0x90;
        if (lead == 0xF4)
            second_hi = 0x8F;
    } else {
        return done(1);
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (start + k == s.size())
            return {Scan::Wait};
        const unsigned char b = byte_at(s, start + k);
        const unsigned char lo = k == 1 ? second_lo : 0x80;
        const unsigned char hi = k == 1 ? second_hi : 0xBF;
        if (b < lo || b > hi)
            return done(1);
        u = (u << 6) | (b & 0x3Fu);
    }
    const int c = unicode_to_cp437(u);
    if (c < 0) {
        ScanResult r = done(length);
        r.unshowable = true;
        return r;
    }
    return done(length, DosKey{static_cast<std::uint8_t>(c), 0});
}

// A single byte below 0x80 other than Esc.
InputEvent plain_byte(unsigned char b)
{
    switch (b) {
    case 0x03: return InputEvent{InputKind::Interrupt, {}};
    case 0x1A: return InputEvent{InputKind::Suspend, {}};
    case 0x7F:
    case 0x08: return InputEvent{InputKind::Key, {8, 0}};
    case 0x0D:
    case 0x0A: return InputEvent{InputKind::Key, {13, 0}};
    // Ctrl-@ sends NUL; on the PC that is the extended key Ctrl-2.
    case 0x00: return InputEvent{InputKind::Key, {0, scan_ctrl_2}};
    default: return InputEvent{InputKind::Key, {b, 0}};
    }
}

void push_key(std::vector<InputEvent>& out, DosKey key)
{
    out.push_back(InputEvent{InputKind::Key, key});
}

} // namespace

bool reports_sixels(const std::string& report)
{
    if (report.empty() || report[0] != '?')
        return false;
    // The first number is the terminal's class, the others its features.
    std::size_t at = report.find(';');
    while (at != std::string::npos) {
        const std::size_t next = report.find(';', at + 1);
        if (report.substr(at + 1, next == std::string::npos ? next : next - at - 1) == "4")
            return true;
        at = next;
    }
    return false;
}

int decode_keys(std::string& pending, int elapsed_ms, std::vector<InputEvent>& out, bool reply_awaited)
{
    const bool timed_out = elapsed_ms >= esc_timeout_ms;
    std::size_t i = 0;
    while (i < pending.size()) {
        const unsigned char b = byte_at(pending, i);
        if (b != esc && b < 0x80) {
            out.push_back(plain_byte(b));
            ++i;
            continue;
        }
        const ScanResult r = b == esc ? scan_escape(pending, i, reply_awaited) : scan_utf8(pending, i);
        if (r.status == Scan::Wait && (!timed_out || (reply_awaited && b == esc)))
            break;
        if (r.status == Scan::Wait && (b != esc || (r.control_string && pending.size() - i > 2))) {
            // An unfinished UTF-8 character or control string that timed
            // out: drop its bytes.
            i = pending.size();
        } else if (r.status != Scan::Done) {
            // A lone Esc, or one whose sequence never finished in time.
            push_key(out, DosKey{27, 0});
            ++i;
        } else {
            if (r.has_key)
                push_key(out, r.key);
            if (r.unshowable)
                out.push_back(InputEvent{InputKind::Unshowable, {}});
            if (r.attributes)
                out.push_back(InputEvent{InputKind::DeviceAttributes, {}, std::string(r.report)});
            if (r.cursor)
                out.push_back(InputEvent{InputKind::CursorPosition, {}, std::string(r.report)});
            i += r.length;
        }
    }
    pending.erase(0, i);
    if (pending.empty())
        return -1;
    if (timed_out)
        return esc_timeout_ms; // only while a reply is awaited: the caller ends the wait
    return std::max(1, esc_timeout_ms - std::max(0, elapsed_ms));
}

} // namespace platform
