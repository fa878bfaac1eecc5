// Feeds any byte stream to platform::decode_keys in chunks, with elapsed
// times chosen by a small generator seeded from the first eight bytes.
//
// What "every byte accounted for" means here:
//  - a call only removes bytes from the front of `pending`;
//  - a call whose elapsed time reached esc_timeout_ms leaves `pending` empty,
//    but for an escape sequence while a reply is awaited (some inputs decode
//    the whole stream so; then a last call, not awaited, drains it);
//  - what a call leaves is one unfinished sequence: an Esc sequence shorter
//    than max_sequence_bytes, a control string no longer than
//    max_control_string_bytes, or the start of one UTF-8 character;
//  - the wait it returns is -1 exactly when nothing is left, otherwise
//    1 to esc_timeout_ms, so that a caller neither spins nor waits forever;
//  - no call yields more events than the bytes it removed;
//  - every control byte (other than Esc) and Del gives its own event, and
//    Ctrl-C, Ctrl-Z and NUL give theirs and nothing else does (BEL may end a
//    control string, which swallows it); no more Esc
//    keys come out than Esc bytes (and typed arrows U+2190, the glyph of
//    code 27) went in, and no more Unshowable events than UTF-8 lead bytes;
//    each device attributes or cursor position answer has its own Esc, and
//    cursor position answers come only while awaited;
//  - any printable text wrapped as a control string gives nothing at all;
//  - the events do not depend on how the bytes were cut into chunks: the
//    bytes between two timed-out calls decode as they would in one call;
//  - text with no Esc and no byte above 0x7F decodes byte for byte.
#include "platform/key_decoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using platform::DosKey;
using platform::InputEvent;
using platform::InputKind;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "key decoder: %s\n", what);
    std::abort();
}

void check(bool ok, const char* what)
{
    if (!ok)
        fail(what);
}

// splitmix64: the chunk sizes and times, so that the rest of the input is
// the byte stream itself and the seed files stay readable.
struct Generator {
    std::uint64_t state;
    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
};

int pick_elapsed(Generator& g)
{
    const int t = platform::esc_timeout_ms;
    switch (g.below(16)) {
    case 0: return t;
    case 1: return t + g.below(10 * t);
    case 2: return t - 1;
    case 3: return -g.below(1000); // a clock that went backwards
    case 4: return 2147483647;
    default: return g.below(t);
    }
}

// The event a control byte or Del always gives, as the decoder documents it.
InputEvent control_event(unsigned char b)
{
    switch (b) {
    case 0x03: return InputEvent{InputKind::Interrupt, {}};
    case 0x1A: return InputEvent{InputKind::Suspend, {}};
    case 0x08:
    case 0x7F: return InputEvent{InputKind::Key, {platform::char_backspace, 0}};
    case 0x0D:
    case 0x0A: return InputEvent{InputKind::Key, {platform::char_enter, 0}};
    case 0x00: return InputEvent{InputKind::Key, {platform::char_extended, platform::scan_ctrl_2}};
    default: return InputEvent{InputKind::Key, {b, 0}};
    }
}

bool is_control(unsigned char b)
{
    return (b < 0x20 && b != platform::char_esc) || b == 0x7F;
}

// Interrupt, Suspend and Ctrl-2 come from their own byte only; the other
// control keys may also come from a sequence or a UTF-8 picture character.
bool only_from_its_byte(unsigned char b)
{
    return b == 0x03 || b == 0x1A || b == 0x00;
}

bool control_string_introducer(unsigned char b)
{
    return b == 'P' || b == ']' || b == '_' || b == '^';
}

void check_call(const std::string& before, const std::string& after, int elapsed, int wait,
                std::size_t events, bool awaited)
{
    check(after.size() <= before.size() &&
              before.compare(before.size() - after.size(), after.size(), after) == 0,
          "a call removed bytes other than from the front");
    check(events <= before.size() - after.size(), "more events than bytes removed");
    if (elapsed >= platform::esc_timeout_ms && !(awaited && !after.empty() && after[0] == platform::char_esc))
        check(after.empty(), "a timed-out call left bytes pending");
    if (after.empty()) {
        check(wait == -1, "nothing pending, yet a wait was asked for");
        return;
    }
    check(wait >= 1 && wait <= platform::esc_timeout_ms, "wait out of range");
    const auto lead = static_cast<unsigned char>(after[0]);
    if (lead == platform::char_esc && after.size() > 1 &&
        control_string_introducer(static_cast<unsigned char>(after[1]))) {
        check(after.size() <= platform::max_control_string_bytes, "a control string grew past its limit");
        for (std::size_t k = 2; k < after.size(); ++k) {
            const auto b = static_cast<unsigned char>(after[k]);
            const bool last_esc = k + 1 == after.size() && b == platform::char_esc;
            check(last_esc || (b >= 0x20 && b != 0x7F), "a pending control string holds a byte that ends it");
        }
    } else if (lead == platform::char_esc) {
        check(after.size() < platform::max_sequence_bytes, "an escape sequence grew past its limit");
        for (std::size_t k = 1; k < after.size(); ++k) {
            const auto b = static_cast<unsigned char>(after[k]);
            check(b >= 0x20 && b < 0x7F, "a pending escape sequence holds a byte that ends it");
        }
    } else {
        check(lead >= 0xC2 && lead <= 0xF4 && after.size() < 4, "pending bytes are no unfinished character");
        for (std::size_t k = 1; k < after.size(); ++k) {
            const auto b = static_cast<unsigned char>(after[k]);
            check(b >= 0x80 && b <= 0xBF, "a pending UTF-8 character holds a byte that ends it");
        }
    }
}

// The events a control byte can give, as one number each.
int event_id(const InputEvent& e)
{
    return static_cast<int>(e.kind) << 16 | e.key.code << 8 | e.key.scan;
}

// The control bytes of one stretch against its events.
void check_controls(std::string_view bytes, const std::vector<InputEvent>& events, bool awaited)
{
    std::map<int, std::size_t> sent, got;
    std::map<int, bool> exclusive;
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (!is_control(b))
            continue;
        const int id = event_id(control_event(b));
        ++sent[id];
        exclusive[id] = only_from_its_byte(b);
    }
    for (const InputEvent& e : events) {
        const auto it = sent.find(event_id(e));
        if (it != sent.end())
            ++got[it->first];
    }
    for (const auto& [id, n] : sent) {
        if (exclusive[id])
            check(got[id] == n, "Ctrl-C, Ctrl-Z or NUL lost or made up");
        else if (id != event_id(control_event(0x07)))
            check(got[id] >= n, "a control byte was swallowed");
    }
    // The exclusive events never come from anything but their byte.
    for (const unsigned char b : {std::uint8_t{0x03}, std::uint8_t{0x1A}, std::uint8_t{0x00}}) {
        const InputEvent e = control_event(b);
        if (sent.count(event_id(e)) == 0)
            check(std::find(events.begin(), events.end(), e) == events.end(),
                  "Ctrl-C, Ctrl-Z or NUL made up");
    }
    // Key 27 comes from an Esc byte, or from the arrow U+2190 that code 27
    // shows on the PC screen, typed as UTF-8.
    constexpr std::string_view arrow = "\xe2\x86\x90";
    auto escs = static_cast<std::size_t>(
        std::count(bytes.begin(), bytes.end(), static_cast<char>(platform::char_esc)));
    for (std::size_t at = bytes.find(arrow); at != std::string_view::npos; at = bytes.find(arrow, at + 1))
        ++escs;
    const auto esc_keys = static_cast<std::size_t>(
        std::count(events.begin(), events.end(), InputEvent{InputKind::Key, {platform::char_esc, 0}}));
    check(esc_keys <= escs, "more Esc keys than Esc bytes");
    // A device attributes answer stands for a whole ESC [ ? ... c or
    // ESC [ > ... c, and shares no Esc with a key.
    std::size_t answers = 0;
    for (const InputEvent& e : events) {
        if (e.kind == InputKind::CursorPosition) {
            ++answers;
            check(awaited, "a cursor position answer while none was awaited");
            check(e.report.find(';') != std::string::npos, "a cursor position answer without row and column");
        }
        if (e.kind != InputKind::DeviceAttributes)
            continue;
        ++answers;
        check(!e.report.empty() && (e.report[0] == '?' || e.report[0] == '>'),
              "an answer without its marker");
    }
    check(esc_keys + answers <= escs, "more Esc keys and answers than Esc bytes");
    // An Unshowable event stands for one whole UTF-8 character.
    const auto leads = static_cast<std::size_t>(std::count_if(bytes.begin(), bytes.end(), [](char ch) {
        return static_cast<unsigned char>(ch) >= 0xC2 && static_cast<unsigned char>(ch) <= 0xF4;
    }));
    const auto unshowable = static_cast<std::size_t>(
        std::count(events.begin(), events.end(), InputEvent{InputKind::Unshowable, {}}));
    check(unshowable <= leads, "more Unshowable events than UTF-8 characters");
}

// A stretch with no Esc and nothing above 0x7F: one event per byte.
void check_plain(std::string_view bytes, const std::vector<InputEvent>& events)
{
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == platform::char_esc || b >= 0x80)
            return;
    }
    check(events.size() == bytes.size(), "plain text lost or gained keys");
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        const auto b = static_cast<unsigned char>(bytes[k]);
        const InputEvent want = is_control(b) ? control_event(b) : InputEvent{InputKind::Key, {b, 0}};
        check(events[k] == want, "plain text decoded to other keys");
    }
}

// All that came in since the last timed-out call, decoded in one call (and
// what an awaited reply left, drained by one more).
void check_stretch(std::string_view bytes, const std::vector<InputEvent>& events, bool awaited)
{
    std::string whole(bytes);
    std::vector<InputEvent> once;
    platform::decode_keys(whole, platform::esc_timeout_ms, once, awaited);
    const int wait = platform::decode_keys(whole, platform::esc_timeout_ms, once);
    check(whole.empty() && wait == -1, "one timed-out call left bytes pending");
    check(once == events, "the keys depend on how the bytes were cut into chunks");
    check_controls(bytes, events, awaited);
    check_plain(bytes, events);
}

// The stream's printable bytes as the text of a control string: nothing
// comes of it, however long, once it is cut to the longest string.
void check_control_string(std::string_view bytes, unsigned char introducer)
{
    std::string s = "\x1b";
    s += static_cast<char>(introducer);
    for (char ch : bytes)
        if (static_cast<unsigned char>(ch) >= 0x20 && static_cast<unsigned char>(ch) != 0x7F &&
            ch != static_cast<char>(platform::char_esc) && s.size() + 3 < platform::max_control_string_bytes)
            s += ch;
    s += introducer == ']' ? "\a" : "\x1b\\";
    std::vector<InputEvent> out;
    const int wait = platform::decode_keys(s, 0, out);
    check(s.empty() && wait == -1 && out.empty(), "a control string gave events or left bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Generator g{0};
    const std::size_t head = std::min<std::size_t>(size, 8);
    for (std::size_t k = 0; k < head; ++k)
        g.state = (g.state << 8) | data[k];
    const std::string_view stream(reinterpret_cast<const char*>(data) + head, size - head);
    // Some inputs decode as while the terminal's reply is awaited.
    const bool awaited = g.below(4) == 0;
    constexpr std::string_view introducers = "P]_^";
    check_control_string(stream,
                         static_cast<unsigned char>(introducers[static_cast<std::size_t>(g.below(4))]));

    std::string pending;
    std::string stretch;            // bytes since the last timed-out call
    std::vector<InputEvent> events; // events since then
    std::size_t at = 0;
    bool last = false;
    while (!last) {
        // Mostly short chunks, at times none, now and then a long one.
        std::size_t n = static_cast<std::size_t>(g.below(8) == 0 ? g.below(200) : g.below(6));
        n = std::min(n, stream.size() - at);
        last = at + n == stream.size();
        const std::string_view chunk = stream.substr(at, n);
        at += n;
        // The last call comes after a pause long enough to end any sequence.
        const int elapsed = last ? platform::esc_timeout_ms : pick_elapsed(g);

        pending.append(chunk);
        stretch.append(chunk);
        const std::string before = pending;
        const std::size_t had = events.size();
        int wait = platform::decode_keys(pending, elapsed, events, awaited);
        check_call(before, pending, elapsed, wait, events.size() - had, awaited);
        if (last && !pending.empty()) {
            // The wait for a reply is over: what it left is drained.
            wait = platform::decode_keys(pending, elapsed, events);
            check(pending.empty() && wait == -1, "a drained reply left bytes pending");
        }
        if (pending.empty()) {
            // Nothing carries over: what came so far stands on its own.
            check_stretch(stretch, events, awaited);
            stretch.clear();
            events.clear();
        }
    }
    check(pending.empty(), "bytes left after the final call");
    return 0;
}
