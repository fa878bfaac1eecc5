#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace platform {

// Readable failure messages for the decoded events.
void PrintTo(const InputEvent& e, std::ostream* os)
{
    switch (e.kind) {
    case InputKind::Interrupt: *os << "Interrupt"; return;
    case InputKind::Suspend: *os << "Suspend"; return;
    case InputKind::Unshowable: *os << "Unshowable"; return;
    case InputKind::Key: *os << "{" << int{e.key.code} << "," << int{e.key.scan} << "}"; return;
    case InputKind::DeviceAttributes: *os << "DeviceAttributes \"" << e.report << "\""; return;
    case InputKind::CursorPosition: *os << "CursorPosition \"" << e.report << "\""; return;
    }
}

} // namespace platform

namespace {

using platform::InputEvent;
using platform::InputKind;

InputEvent ch(int code)
{
    return InputEvent{InputKind::Key, {static_cast<std::uint8_t>(code), 0}};
}

InputEvent ext(std::uint8_t scan)
{
    return InputEvent{InputKind::Key, {0, scan}};
}

const InputEvent esc_key = ch(27);
const InputEvent interrupt{InputKind::Interrupt, {}};

InputEvent attributes(const char* report)
{
    return InputEvent{InputKind::DeviceAttributes, {}, report};
}
InputEvent position(const char* report)
{
    return InputEvent{InputKind::CursorPosition, {}, report};
}
const InputEvent suspend{InputKind::Suspend, {}};
const InputEvent unshowable{InputKind::Unshowable, {}};

struct DecodeCase {
    const char* name;
    std::string bytes;
    int elapsed_ms; // time since the last byte when decoding
    std::vector<InputEvent> expected;
};

// A case is shown by its name (and in the test's name), not as raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.name;
}

using namespace platform;

const DecodeCase decode_cases[] = {
    // Cursor keys, normal (CSI) and application (SS3) mode.
    {"csi up", "\x1b[A", 0, {ext(scan_up)}},
    {"csi down", "\x1b[B", 0, {ext(scan_down)}},
    {"csi right", "\x1b[C", 0, {ext(scan_right)}},
    {"csi left", "\x1b[D", 0, {ext(scan_left)}},
    {"ss3 up", "\x1bOA", 0, {ext(scan_up)}},
    {"ss3 down", "\x1bOB", 0, {ext(scan_down)}},
    {"ss3 right", "\x1bOC", 0, {ext(scan_right)}},
    {"ss3 left", "\x1bOD", 0, {ext(scan_left)}},
    {"csi home", "\x1b[H", 0, {ext(scan_home)}},
    {"csi end", "\x1b[F", 0, {ext(scan_end)}},
    {"ss3 home", "\x1bOH", 0, {ext(scan_home)}},
    {"ss3 end", "\x1bOF", 0, {ext(scan_end)}},
    // Editing keys ESC [ n ~.
    {"1~ home", "\x1b[1~", 0, {ext(scan_home)}},
    {"2~ ins", "\x1b[2~", 0, {ext(scan_ins)}},
    {"3~ del", "\x1b[3~", 0, {ext(scan_del)}},
    {"4~ end", "\x1b[4~", 0, {ext(scan_end)}},
    {"5~ pgup", "\x1b[5~", 0, {ext(scan_pgup)}},
    {"6~ pgdn", "\x1b[6~", 0, {ext(scan_pgdn)}},
    {"7~ home", "\x1b[7~", 0, {ext(scan_home)}},
    {"8~ end", "\x1b[8~", 0, {ext(scan_end)}},
    // Function keys.
    {"ss3 f1", "\x1bOP", 0, {ext(scan_f1)}},
    {"ss3 f2", "\x1bOQ", 0, {ext(scan_f2)}},
    {"ss3 f3", "\x1bOR", 0, {ext(scan_f3)}},
    {"ss3 f4", "\x1bOS", 0, {ext(scan_f4)}},
    {"11~ f1", "\x1b[11~", 0, {ext(scan_f1)}},
    {"12~ f2", "\x1b[12~", 0, {ext(scan_f2)}},
    {"13~ f3", "\x1b[13~", 0, {ext(scan_f3)}},
    {"14~ f4", "\x1b[14~", 0, {ext(scan_f4)}},
    {"15~ f5", "\x1b[15~", 0, {ext(scan_f5)}},
    {"17~ f6", "\x1b[17~", 0, {ext(scan_f6)}},
    {"18~ f7", "\x1b[18~", 0, {ext(scan_f7)}},
    {"19~ f8", "\x1b[19~", 0, {ext(scan_f8)}},
    {"20~ f9", "\x1b[20~", 0, {ext(scan_f9)}},
    {"21~ f10", "\x1b[21~", 0, {ext(scan_f10)}},
    {"23~ f11", "\x1b[23~", 0, {ext(scan_f11)}},
    {"24~ f12", "\x1b[24~", 0, {ext(scan_f12)}},
    {"linux f1", "\x1b[[A", 0, {ext(scan_f1)}},
    {"linux f2", "\x1b[[B", 0, {ext(scan_f2)}},
    {"linux f3", "\x1b[[C", 0, {ext(scan_f3)}},
    {"linux f4", "\x1b[[D", 0, {ext(scan_f4)}},
    {"linux f5", "\x1b[[E", 0, {ext(scan_f5)}},
    {"shift-f3 as f13", "\x1b[25~", 0, {ext(scan_f3)}},
    {"shift-f10 as f20", "\x1b[34~", 0, {ext(scan_f10)}},
    // Modified keys give the unmodified key.
    {"ctrl up", "\x1b[1;5A", 0, {ext(scan_up)}},
    {"alt home", "\x1b[1;3H", 0, {ext(scan_home)}},
    {"shift del", "\x1b[3;2~", 0, {ext(scan_del)}},
    {"ctrl f5", "\x1b[15;5~", 0, {ext(scan_f5)}},
    {"shift f1", "\x1b[1;2P", 0, {ext(scan_f1)}},
    {"ctrl f4", "\x1b[1;5S", 0, {ext(scan_f4)}},
    {"ss3 with modifier", "\x1bO5D", 0, {ext(scan_left)}},
    {"rxvt ctrl ins", "\x1b[2^", 0, {ext(scan_ins)}},
    {"rxvt shift del", "\x1b[3$", 0, {ext(scan_del)}},
    {"rxvt ctrl-shift pgup", "\x1b[5@", 0, {ext(scan_pgup)}},
    {"rxvt ctrl f1", "\x1b[11^", 0, {ext(scan_f1)}},
    {"rxvt shift f12", "\x1b[24$", 0, {ext(scan_f12)}},
    {"rxvt shift up", "\x1b[a", 0, {ext(scan_up)}},
    {"rxvt ctrl right", "\x1bOc", 0, {ext(scan_right)}},
    {"shift tab", "\x1b[Z", 0, {ext(scan_backtab)}},
    {"shift end", "\x1b[1;2F", 0, {ext(scan_end)}},
    {"shift pgdn", "\x1b[6;2~", 0, {ext(scan_pgdn)}},
    {"ctrl-alt ins", "\x1b[2;7~", 0, {ext(scan_ins)}},
    {"shift f12", "\x1b[24;2~", 0, {ext(scan_f12)}},
    {"ss3 shift f1", "\x1bO2P", 0, {ext(scan_f1)}},
    {"ss3 with full modifier", "\x1bO1;5B", 0, {ext(scan_down)}},
    {"rxvt shift home", "\x1b[7$", 0, {ext(scan_home)}},
    {"rxvt ctrl end", "\x1b[8^", 0, {ext(scan_end)}},
    {"rxvt shift f3 as f13", "\x1b[25~", 0, {ext(scan_f3)}},
    {"rxvt ctrl down", "\x1bOb", 0, {ext(scan_down)}},
    // Complete sequences that are no key vanish, and only their own bytes.
    {"unknown number", "\x1b[99~x", 0, {ch('x')}},
    {"paste start", "\x1b[200~", 0, {}},
    // Device attributes answers are reports of their own, never keys, even
    // with keys around them or an Esc just before.
    {"primary device attributes", "\x1b[?1;2c", 0, {attributes("?1;2")}},
    {"device attributes with sixels", "\x1b[?62;4;22c", 0, {attributes("?62;4;22")}},
    {"secondary device attributes", "\x1b[>0;100;0c", 0, {attributes(">0;100;0")}},
    {"attributes between keys", "a\x1b[?6cb", 0, {ch('a'), attributes("?6"), ch('b')}},
    {"esc then attributes", "\x1b\x1b[?1;2c", 0, {esc_key, attributes("?1;2")}},
    {"cursor position report", "\x1b[24;80R", 0, {}},
    // Unasked, ESC [ 1 ; m R is a modified F3, as some terminals send it.
    {"ctrl f3 in the cursor position form", "\x1b[1;5R", 0, {ext(scan_f3)}},
    // Control strings vanish whole at any time, to ST or BEL, with keys
    // around them decoded as typed.
    {"osc colour answer", "\x1b]11;rgb:0000/0000/0000\x1b\\", 0, {}},
    {"osc ended by bel", "a\x1b]10;rgb:ffff/ffff/ffff\ab", 0, {ch('a'), ch('b')}},
    {"dcs setting answer", "\x1bP1$r0m\x1b\\x", 0, {ch('x')}},
    {"apc string", "\x1b_Gi=31;OK\x1b\\", 0, {}},
    {"pm string", "\x1b^private\x1b\\", 0, {}},
    {"osc with utf-8 text", "\x1b]2;caf\xc3\xa9\a", 0, {}},
    // A control byte or another Esc ends an unterminated string and counts.
    {"osc cut by enter", "\x1b]11;rgb:00\r", 0, {ch(13)}},
    {"dcs cut by ctrl-c", "\x1bP1$r\x03", 0, {interrupt}},
    {"osc cut by a key", "\x1b]11;rgb\x1b[A", 0, {ext(scan_up)}},
    // Unterminated at the timeout: dropped; a bare introducer is typed.
    {"unterminated osc at timeout", "\x1b]11;rgb:0000/0000/0000", esc_timeout_ms, {}},
    {"unterminated dcs at timeout", "\x1bP1$r0m", esc_timeout_ms, {}},
    {"alt-p at timeout", "\x1bP", esc_timeout_ms, {esc_key, ch('P')}},
    {"alt-] at timeout", "\x1b]", esc_timeout_ms, {esc_key, ch(']')}},
    {"focus in", "\x1b[I", 0, {}},
    {"intermediate byte", "\x1b[1 q", 0, {}},
    {"keypad 5", "\x1b[E", 0, {}},
    {"ss3 keypad begin", "\x1bOE", 0, {}},
    {"linux unknown", "\x1b[[Z", 0, {}},
    {"linux keypad 5", "\x1b[G", 0, {}},
    {"sgr mouse report",
     "\x1b[<0;12;7M"
     "a",
     0,
     {ch('a')}},
    {"modifyOtherKeys ctrl-enter", "\x1b[27;5;13~", 0, {}},
    {"kitty ctrl-a", "\x1b[97;5u", 0, {}},
    {"ss3 unknown final",
     "\x1bOZ"
     "b",
     0,
     {ch('b')}},
    {"many parameters", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16A", 0, {ext(scan_up)}},
    {"huge parameter", "\x1b[99999999999999999999~", 0, {}},
    // Application keypad.
    {"keypad enter", "\x1bOM", 0, {ch(13)}},
    {"keypad 0", "\x1bOp", 0, {ch('0')}},
    {"keypad 9", "\x1bOy", 0, {ch('9')}},
    {"keypad star", "\x1bOj", 0, {ch('*')}},
    {"keypad plus", "\x1bOk", 0, {ch('+')}},
    {"keypad minus", "\x1bOm", 0, {ch('-')}},
    {"keypad point", "\x1bOn", 0, {ch('.')}},
    {"keypad slash", "\x1bOo", 0, {ch('/')}},
    // Plain bytes.
    {"backspace del", "\x7f", 0, {ch(8)}},
    {"backspace ^H", "\x08", 0, {ch(8)}},
    {"enter cr", "\r", 0, {ch(13)}},
    {"enter lf", "\n", 0, {ch(13)}},
    {"tab", "\t", 0, {ch(9)}},
    {"ctrl-c", "\x03", 0, {interrupt}},
    {"ctrl-z", "\x1a", 0, {suspend}},
    {"ctrl-a", "\x01", 0, {ch(1)}},
    {"ctrl underscore", "\x1f", 0, {ch(31)}},
    {"ctrl at", std::string(1, '\0'), 0, {ext(scan_ctrl_2)}},
    {"printable", " aZ~", 0, {ch(' '), ch('a'), ch('Z'), ch('~')}},
    // UTF-8 input becomes code page 437; a character without a code is
    // refused, and invalid bytes give nothing.
    {"e acute", "\xc3\xa9", 0, {ch(0x82)}},
    {"micro sign", "\xc2\xb5", 0, {ch(0xE6)}},
    {"greek mu", "\xce\xbc", 0, {ch(0xE6)}},
    {"light shade", "\xe2\x96\x91", 0, {ch(0xB0)}},
    {"double corner", "\xe2\x95\x94", 0, {ch(0xC9)}},
    {"no-break space", "\xc2\xa0", 0, {ch(0xFF)}},
    // The picture characters of the control codes give those codes, as
    // Alt and the code on the PC keypad did: the arrow of code 27 is key
    // 27 (the fuzz target once counted it as a key from nowhere), the note
    // of code 13 is Enter.
    {"left arrow glyph", "\xe2\x86\x90", 0, {esc_key}},
    {"eighth note glyph", "\xe2\x99\xaa", 0, {ch(13)}},
    {"euro has no code",
     "\xe2\x82\xac"
     "a",
     0,
     {unshowable, ch('a')}},
    {"emoji has no code",
     "\xf0\x9f\x98\x80"
     "a",
     0,
     {unshowable, ch('a')}},
    {"cjk between letters",
     "a\xe4\xb8\xad"
     "b",
     0,
     {ch('a'), unshowable, ch('b')}},
    {"latin-1 byte",
     "\xe9"
     "a",
     0,
     {ch('a')}},
    {"stray continuation",
     "\x80"
     "a",
     0,
     {ch('a')}},
    {"byte ff", "\xff", 0, {}},
    {"lead without continuation",
     "\xc3"
     "a",
     0,
     {ch('a')}},
    {"overlong slash", "\xc0\xaf", 0, {}},
    {"overlong three bytes", "\xe0\x80\xaf", 0, {}},
    {"surrogate", "\xed\xa0\x80", 0, {}},
    {"beyond U+10FFFF", "\xf4\x90\x80\x80", 0, {}},
    {"unfinished utf-8 at timeout", "\xe2\x96", esc_timeout_ms, {}},
    // Esc on its own and Alt+key.
    {"alt-x", "\x1bx", 0, {esc_key, ch('x')}},
    {"alt-e acute", "\x1b\xc3\xa9", 0, {esc_key, ch(0x82)}},
    {"esc esc then key", "\x1b\x1b[A", 0, {esc_key, ext(scan_up)}},
    {"esc before enter", "\x1b\r", 0, {esc_key, ch(13)}},
    {"lone esc at timeout", "\x1b", esc_timeout_ms, {esc_key}},
    {"two escs at timeout", "\x1b\x1b", esc_timeout_ms, {esc_key, esc_key}},
    {"esc [ at timeout", "\x1b[", esc_timeout_ms, {esc_key, ch('[')}},
    {"esc O at timeout", "\x1bO", 2 * esc_timeout_ms, {esc_key, ch('O')}},
    {"unfinished csi at timeout", "\x1b[1;5", esc_timeout_ms, {esc_key, ch('['), ch('1'), ch(';'), ch('5')}},
    // A byte that cannot continue a sequence ends it and is decoded itself.
    {"csi cut by esc", "\x1b[\x1b[B", 0, {ext(scan_down)}},
    {"csi cut by enter", "\x1b[1\r", 0, {ch(13)}},
    {"ss3 cut by tab", "\x1bO\t", 0, {ch(9)}},
    // Several keys in one buffer.
    {"mixed buffer",
     "ab\x1b[A\x1bOP\x1b[[E\r\x7f\xc3\xa9\x1b[3;5~z",
     0,
     {ch('a'), ch('b'), ext(scan_up), ext(scan_f1), ext(scan_f5), ch(13), ch(8), ch(0x82), ext(scan_del),
      ch('z')}},
};

class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, DecodesBytesToEvents)
{
    const DecodeCase& c = GetParam();
    std::string pending = c.bytes;
    std::vector<InputEvent> out;
    const int wait = decode_keys(pending, c.elapsed_ms, out);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(pending, "");
    EXPECT_EQ(wait, -1);
}

// Test names from the case names: letters and digits kept, the rest '_'.
std::string case_name(const ::testing::TestParamInfo<DecodeCase>& param)
{
    std::string name;
    for (const char* p = param.param.name; *p; ++p) {
        const bool alnum = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9');
        name += alnum ? *p : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(AllFamilies, DecodeTable, ::testing::ValuesIn(decode_cases), case_name);

TEST(DecodeKeys, LoneEscWaitsUntilTheTimeout)
{
    std::string pending = "\x1b";
    std::vector<InputEvent> out;

    EXPECT_EQ(decode_keys(pending, 0, out), esc_timeout_ms);
    EXPECT_EQ(pending, "\x1b");
    EXPECT_TRUE(out.empty());

    EXPECT_EQ(decode_keys(pending, 60, out), esc_timeout_ms - 60);
    EXPECT_EQ(decode_keys(pending, esc_timeout_ms - 1, out), 1);
    EXPECT_EQ(pending, "\x1b");
    EXPECT_TRUE(out.empty());

    EXPECT_EQ(decode_keys(pending, esc_timeout_ms, out), -1);
    EXPECT_EQ(pending, "");
    EXPECT_EQ(out, std::vector<InputEvent>{esc_key});
}

TEST(DecodeKeys, KeysBeforeAnUnfinishedSequenceAreDecodedAtOnce)
{
    std::string pending = "a\r\x1b[1;";
    std::vector<InputEvent> out;
    const int wait = decode_keys(pending, 30, out);
    EXPECT_EQ(out, (std::vector<InputEvent>{ch('a'), ch(13)}));
    EXPECT_EQ(pending, "\x1b[1;");
    EXPECT_EQ(wait, esc_timeout_ms - 30);
}

TEST(DecodeKeys, UnfinishedUtf8WaitsLikeAnEscapeSequence)
{
    std::string pending = "\xe2\x95";
    std::vector<InputEvent> out;
    EXPECT_GT(decode_keys(pending, 0, out), 0);
    EXPECT_EQ(pending, "\xe2\x95");
    EXPECT_TRUE(out.empty());
}

// Every way of cutting a sequence in two: the first part waits and yields
// nothing, the second completes exactly one key.
TEST(DecodeKeys, SequenceSplitAcrossTwoCalls)
{
    const struct {
        std::string bytes;
        std::vector<InputEvent> expected;
    } cases[] = {
        {"\x1b[15;5~", {ext(scan_f5)}},
        {"\x1b[[B", {ext(scan_f2)}},
        {"\x1bOQ", {ext(scan_f2)}},
        {"\x1b[24$", {ext(scan_f12)}},
        {"\xe2\x95\x9d", {ch(0xBC)}},
        {"\xf0\x9f\x98\x80", {unshowable}}, // has no code page 437 character
        {"\x1b[?64;1;2;4c", {attributes("?64;1;2;4")}},
        {"\x1b]11;rgb:0000/0000/0000\x1b\\", {}},
        {"\x1bP1$r0m\x1b\\", {}},
    };
    for (const auto& c : cases) {
        for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
            SCOPED_TRACE(::testing::PrintToString(c.bytes) + " cut at " + std::to_string(cut));
            std::string pending = c.bytes.substr(0, cut);
            std::vector<InputEvent> out;
            EXPECT_GT(decode_keys(pending, 50, out), 0);
            EXPECT_TRUE(out.empty());
            pending += c.bytes.substr(cut);
            EXPECT_EQ(decode_keys(pending, 0, out), -1);
            EXPECT_EQ(pending, "");
            EXPECT_EQ(out, c.expected);
        }
    }
}

// A sequence is taken whole up to max_sequence_bytes.  One that runs longer
// without ending (the fuzzer fed "\x1b[000" and a stream of '#' in small
// chunks, and pending grew with every call) is taken as typed at once, so
// pending stays short however the bytes come.
TEST(DecodeKeys, OverlongSequenceIsTakenAsTyped)
{
    // Parameters up to the limit, the final byte last.
    const std::string params = std::string(max_sequence_bytes - 3, '1');
    const struct {
        const char* name;
        std::string bytes;
        std::vector<InputEvent> expected;
    } cases[] = {
        {"longest csi", "\x1b[" + params + "~", {}},
        {"longest csi key", "\x1b[1" + std::string(max_sequence_bytes - 4, ';') + "A", {ext(scan_up)}},
        {"longest ss3 key", "\x1bO" + std::string(max_sequence_bytes - 3, '5') + "D", {ext(scan_left)}},
        {"csi one byte too long", "\x1b[" + params + "1~", {}},
        {"endless parameters", "\x1b[" + std::string(300, '0'), {}},
        {"endless intermediates", "\x1b[000" + std::string(300, '#'), {}},
        {"endless ss3", "\x1bO" + std::string(300, '9'), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<InputEvent> expected = c.expected;
        if (c.bytes.size() > max_sequence_bytes) {
            // The Esc alone, then every byte after it as a key of its own.
            expected = {esc_key};
            for (std::size_t k = 1; k < c.bytes.size(); ++k)
                expected.push_back(ch(c.bytes[k]));
        }
        // One byte a call, never a pause: the same keys as all at once.
        std::string pending;
        std::vector<InputEvent> out;
        for (char b : c.bytes) {
            pending += b;
            decode_keys(pending, 0, out);
            ASSERT_LT(pending.size(), max_sequence_bytes);
        }
        decode_keys(pending, esc_timeout_ms, out);
        EXPECT_EQ(pending, "");
        EXPECT_EQ(out, expected);

        std::string whole = c.bytes;
        std::vector<InputEvent> once;
        EXPECT_EQ(decode_keys(whole, 0, once), -1);
        EXPECT_EQ(once, expected);
    }
}

// A control string is swallowed up to max_control_string_bytes, however the
// bytes come; a longer one is cut there and what follows is decoded afresh.
TEST(DecodeKeys, ControlStringsAreBoundedInLength)
{
    const std::string fits = "\x1b]" + std::string(max_control_string_bytes - 3, 'x') + "\a";
    const std::string too_long = "\x1b]" + std::string(max_control_string_bytes, 'y') + "\a";
    for (const std::string& bytes : {fits, too_long}) {
        std::string pending;
        std::vector<InputEvent> out;
        for (char b : bytes) {
            pending += b;
            decode_keys(pending, 0, out);
            ASSERT_LE(pending.size(), max_control_string_bytes);
        }
        decode_keys(pending, esc_timeout_ms, out);
        EXPECT_EQ(pending, "");
        std::vector<InputEvent> expected;
        if (bytes == too_long) {
            // Esc, ] and 510 y's make the longest string; two y's are left.
            expected = {ch('y'), ch('y')};
            expected.push_back(ch(7));
        }
        EXPECT_EQ(out, expected);
    }
}

// While a reply is awaited an answer may come as slowly as the terminal
// likes, byte by byte or with its Esc long before the rest: it never turns
// into keys.  Typed keys still come through, and the cursor position answer
// is a reply then, not F3.
TEST(DecodeKeys, AwaitedRepliesNeverTimeOutIntoKeys)
{
    const std::string answers = "\x1b[?62;22c\x1b[2;1R";
    const std::vector<InputEvent> replies = {attributes("?62;22"), position("2;1")};
    for (const int pause : {0, 120, 200, 5000}) {
        SCOPED_TRACE(pause);
        // Byte by byte, each after the pause.
        std::string pending;
        std::vector<InputEvent> out;
        for (char b : answers) {
            pending += b;
            const int wait = decode_keys(pending, pause, out, true);
            EXPECT_EQ(wait, pending.empty()
                                ? -1
                                : (pause >= esc_timeout_ms ? esc_timeout_ms : esc_timeout_ms - pause));
        }
        EXPECT_EQ(out, replies);
        // The Esc alone first, the rest after the pause.
        pending = "\x1b";
        out.clear();
        EXPECT_GT(decode_keys(pending, pause, out, true), 0);
        EXPECT_TRUE(out.empty());
        pending += answers.substr(1);
        decode_keys(pending, pause, out, true);
        EXPECT_EQ(out, replies);
        EXPECT_EQ(pending, "");
    }
    // Unfinished answers wait; keys typed meanwhile do not.
    std::string pending = "x\x1b]11;rgb:00";
    std::vector<InputEvent> out;
    EXPECT_EQ(decode_keys(pending, 10 * esc_timeout_ms, out, true), esc_timeout_ms);
    EXPECT_EQ(out, std::vector<InputEvent>{ch('x')});
    EXPECT_EQ(pending, "\x1b]11;rgb:00");
    // Once nothing is awaited, the time limits hold again.
    decode_keys(pending, esc_timeout_ms, out);
    EXPECT_EQ(pending, "");
    EXPECT_EQ(out, std::vector<InputEvent>{ch('x')});
    // A cursor position answer is one only while awaited, and only as row
    // and column; unasked it is a modified F3 or nothing.
    const struct {
        const char* bytes;
        bool awaited;
        std::vector<InputEvent> expected;
    } cases[] = {
        {"\x1b[1;5R", true, {position("1;5")}},
        {"\x1b[1;5R", false, {ext(scan_f3)}},
        {"\x1b[24;80R", true, {position("24;80")}},
        {"\x1b[24;80R", false, {}},
        {"\x1b[R", true, {ext(scan_f3)}},
        {"\x1b[5R", true, {}},
        {"\x1b[?5;1R", true, {}},
    };
    for (const auto& c : cases) {
        std::string p = c.bytes;
        std::vector<InputEvent> o;
        decode_keys(p, 0, o, c.awaited);
        EXPECT_EQ(o, c.expected) << ::testing::PrintToString(std::string(c.bytes)) << " awaited "
                                 << c.awaited;
    }
}

} // namespace

TEST(DecodeKeys, SixelsAreTheFeatureFourOfThePrimaryAnswer)
{
    struct Case {
        const char* report;
        bool sixels;
    };
    const Case cases[] = {
        {"?62;4;22", true},
        {"?64;1;2;4", true},
        {"?4;6", false} /* 4 is the class here */,
        {"?1;2", false},
        {"?6", false},
        {"?62;14;22", false},
        {"?62;44", false},
        {">4;4;0", false} /* secondary */,
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::reports_sixels(c.report), c.sixels) << c.report;
}
