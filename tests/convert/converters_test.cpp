// The conversion dialogues, driven by scripted keys in a scratch directory.
#include "convert/conversion.h"
#include "convert/converters.h"
#include "platform/failure.h"
#include "support/child_process.h"
#include "support/scripted.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace tvx;
namespace fs = std::filesystem;

namespace {

const std::string old_text = "old file\r\n";

std::string fixture(const std::string& name)
{
    return read_bytes(fs::path(FIXTURE_DIR) / name);
}

class ConverterDialogue : public InTempDir {
protected:
    void SetUp() override
    {
        InTempDir::SetUp();
        lowpass = fixture("lowpass_bw3_10mhz.ckt");
        ASSERT_FALSE(lowpass.empty());
        write_bytes("trovex.ckt", lowpass);
        write_bytes("in.ckt", lowpass);
        write_bytes("out.ard", old_text);
        fs::create_directory("sub");
        ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    }
    std::string lowpass;
};

int count_of(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

// The name dialogues of the ARD conversion: what is written where, the
// beeps and the messages (those still in the window at the end).
TEST_F(ConverterDialogue, NameDialogues)
{
    struct Case {
        const char* what;
        std::string keys;
        const char* written; // the file that gets the ARD netlist, or nullptr
        int beeps;
        std::vector<const char*> shown;
        std::vector<const char*> not_shown = {};
        bool no_default_input = false;
    };
    const std::string long_name(300, 'a');
    const Case cases[] = {
        {"Enter takes both defaults",
         "\r\r",
         "ntrovex.ckt",
         0,
         {"using trovex.ckt...", "File exists....", "What shall I call the modified file?",
          "using NTroVex.ckt..."},
         {"Overwrite"}},
        {"names typed, blanks around them dropped",
         "  in.ckt \rnew.ard\r",
         "new.ard",
         0,
         {"File exists...."}},
        {"help each time it is typed (a key closes it), then the defaults",
         "help\r help\r HELP\r \r\r",
         "ntrovex.ckt",
         0,
         {" You may enter the name to convert now", "using trovex.ckt..."},
         {" File doesn't exist!"}},
        {"Help with a capital is a file name",
         "Help\r\r\r",
         "ntrovex.ckt",
         1,
         {" File doesn't exist!"},
         {" You may enter the name to convert now"}},
        {"quit at the first prompt", "quit\r", nullptr, 0, {}, {"File exists....", "What shall"}},
        {"QUIT at the first prompt", "QUIT\r", nullptr, 0, {}, {"File exists...."}},
        {"help then quit", "help\r quit\r", nullptr, 0, {" You may enter the name to convert now"}},
        {"Quit with a capital is a file name", "Quit\r\r\r", "ntrovex.ckt", 1, {" File doesn't exist!"}},
        {"quit at the second prompt", "\rquit\r", nullptr, 0, {"File exists....", "What shall I call"}},
        {"help at the second prompt, then QUIT",
         "\rhelp\r QUIT\r",
         nullptr,
         0,
         {" You may enter the name to save now"}},
        {"a missing file, then the default",
         "none.ckt\r\r\r",
         "ntrovex.ckt",
         1,
         {" File doesn't exist!", "Enter the filename.ext to Open.", " <CR> for default",
          "using trovex.ckt..."}},
        {"the default input missing",
         "\rin.ckt\r\r",
         "ntrovex.ckt",
         1,
         {"using trovex.ckt...", " TroVex.ckt doesn't exist!", "File exists...."},
         {},
         true},
        {"a name longer than a file name as the input",
         long_name + "\r\r\r",
         "ntrovex.ckt",
         1,
         {" File doesn't exist!", "using trovex.ckt..."}},
        {"a directory or a FIFO is no input", "sub\rpipe\rin.ckt\r\r", "ntrovex.ckt", 2, {"File exists...."}},
        {"an existing output, y", "\rout.ard\ry", "out.ard", 1, {"File exists!  Overwrite (Y/N)?"}},
        {"an existing output, Y", "\rout.ard\rY", "out.ard", 1, {"File exists!  Overwrite (Y/N)?"}},
        {"an existing output, n and another name",
         "\rout.ard\rnnew.ard\r",
         "new.ard",
         1,
         {"File exists!  Overwrite (Y/N)?", "Enter the filename.ext to Open."}},
        {"an existing output, another key asks again", "\rout.ard\rxy", "out.ard", 2, {"Overwrite (Y/N)?"}},
        {"a missing directory",
         "\rnodir/x.ard\rnew.ard\r",
         "new.ard",
         1,
         {" Invalid path...try again.", "Enter the filename.ext to Open.", " <CR> for default"}},
        {"a directory as the output",
         "\rsub\r\r",
         "ntrovex.ckt",
         1,
         {" Invalid path...try again."},
         {"Overwrite"}},
        {"a FIFO as the output",
         "\rpipe\r\r",
         "ntrovex.ckt",
         1,
         {" Invalid path...try again."},
         {"Overwrite"}},
        {"a device as the output", "\r/dev/null\r\r", "ntrovex.ckt", 1, {" Invalid path...try again."}},
        {"a name longer than a file name",
         "\r" + long_name + "\r\r",
         "ntrovex.ckt",
         1,
         {" Invalid path...try again."}},
        {"the input as the output",
         "in.ckt\r./in.ckt\rnew.ard\r",
         "new.ard",
         1,
         {" That is the file to convert...try again."},
         {"Overwrite"}},
        {"the default input as the output",
         "\rtrovex.ckt\r\r",
         "ntrovex.ckt",
         1,
         {" That is the file to convert...try again."}},
        {"the default output as the input",
         "ntrovex.ckt\r\rnew.ard\r",
         "new.ard",
         1,
         {"using NTroVex.ckt...", " That is the file to convert...try again."}},
        // Every retry prompt takes quit and help as well.
        {"quit after a missing file",
         "none.ckt\rquit\r",
         nullptr,
         1,
         {" File doesn't exist!"},
         {"What shall"}},
        {"QUIT after the default input is missing",
         "\rQUIT\r",
         nullptr,
         1,
         {" TroVex.ckt doesn't exist!"},
         {"What shall"},
         true},
        {"help twice after a missing file, then a name",
         "none.ckt\rhelp\r help\r in.ckt\r\r",
         "ntrovex.ckt",
         1,
         {" File doesn't exist!", " You may enter the name to convert now", "File exists...."}},
        {"quit after an invalid output path",
         "\rnodir/x.ard\rquit\r",
         nullptr,
         1,
         {" Invalid path...try again."}},
        {"help after an invalid output path, then a name",
         "\rnodir/x.ard\rhelp\r new.ard\r",
         "new.ard",
         1,
         {" Invalid path...try again.", " You may enter the name to save now"}},
        {"quit after the input named as the output",
         "in.ckt\rin.ckt\rquit\r",
         nullptr,
         1,
         {" That is the file to convert...try again."}},
        {"quit after an overwrite refused", "\rout.ard\rnquit\r", nullptr, 1, {"Overwrite (Y/N)?"}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path here = dir_ / std::to_string(++round);
        fs::create_directory(here);
        fs::current_path(here);
        write_bytes("in.ckt", lowpass);
        if (!c.no_default_input)
            write_bytes("trovex.ckt", lowpass);
        write_bytes("out.ard", old_text);
        if (std::string(c.what).find("default output as the input") != std::string::npos)
            write_bytes("ntrovex.ckt", lowpass);
        fs::create_directory("sub");
        ASSERT_EQ(::mkfifo("pipe", 0600), 0);

        ScriptedScreen s;
        platform::add_keys(s.keys, c.keys);
        ASSERT_TRUE(returns_before_keys_run_out([&] { ts2ard(s.ui); })) << s.dump();
        EXPECT_TRUE(s.keys.keys.empty());
        EXPECT_EQ(s.keys.beeps, c.beeps);
        const std::string screen = s.dump();
        EXPECT_NE(screen.find("- TS2ARD Transform -"), std::string::npos);
        for (const char* m : c.shown)
            EXPECT_NE(screen.find(m), std::string::npos) << m << "\n" << screen;
        for (const char* m : c.not_shown)
            EXPECT_EQ(screen.find(m), std::string::npos) << m << "\n" << screen;

        const std::string ard = fixture("convert/lowpass_bw3_10mhz.ard");
        const std::string written = c.written != nullptr ? c.written : "";
        if (!written.empty()) {
            EXPECT_EQ(read_bytes(written), ard) << written;
        }
        // Nothing else was written; the input is never changed.
        EXPECT_EQ(read_bytes("in.ckt"), lowpass);
        if (!c.no_default_input) {
            EXPECT_EQ(read_bytes("trovex.ckt"), lowpass);
        }
        if (written != "out.ard") {
            EXPECT_EQ(read_bytes("out.ard"), old_text);
        }
        for (const char* other : {"ntrovex.ckt", "new.ard"}) {
            if (written != other) {
                EXPECT_TRUE(!fs::exists(other) || read_bytes(other) == lowpass) << other;
            }
        }
        fs::current_path(dir_);
    }
}

TEST_F(ConverterDialogue, WindowAndBanner)
{
    struct Case {
        std::function<void(Ui&)> run;
        int x, y; // interior (1, 1) on the screen
        std::vector<const char*> banner;
    };
    const Case cases[] = {
        {ts2ard,
         6,
         6,
         {"    Touchstone to ARD Converter  ", "Converts TVX Touchstone .ckt files to ARRL Radio Designer"}},
        {lpdual,
         4,
         6,
         {"Dual Conversion", "Converts TVX Touchstone .ckt files to their dual form", "** Note:  LP only"}},
        {hpdual,
         6,
         5,
         {"Dual Conversion", "Converts TVX Touchstone .ckt files to their dual form", "** Note:  HP only"}},
    };
    for (const Case& c : cases) {
        ScriptedScreen s;
        platform::add_keys(s.keys, "quit\r");
        c.run(s.ui);
        int y = c.y;
        for (const char* line : c.banner)
            EXPECT_EQ(s.text(c.x, y++, static_cast<int>(std::string(line).size())), line);
        EXPECT_EQ(s.text(c.x, y++, 52), "type 'help' for help, or 'quit' to leave this module");
        EXPECT_EQ(s.text(c.x, y++, 10), std::string(10, ' '));
        EXPECT_EQ(s.text(c.x, y, 39), "Enter the name of the file to convert? ");
        EXPECT_EQ(s.attr(c.x, c.y), 0x1E);
        // The window stays when the conversion ends.
        EXPECT_EQ(s.ui.stack.depth, 1);
    }
}

// The help window opens over the converter for its own topic and closes
// with a key.
TEST_F(ConverterDialogue, HelpShowsTheConvertersTopic)
{
    ScriptedScreen s;
    platform::add_keys(s.keys, "help\r");
    EXPECT_FALSE(returns_before_keys_run_out([&] { lpdual(s.ui); }));
    EXPECT_NE(s.dump().find("low-pass *.ckt file to its dual form"), std::string::npos) << s.dump();
    platform::add_keys(s.keys, " quit\r");
    lpdual(s.ui);
    EXPECT_EQ(s.dump().find("low-pass *.ckt file to its dual form"), std::string::npos);
}

// Outside a UTF-8 locale a character the screen cannot show is refused at
// the keystroke at every name prompt of the converters, with the beep.
TEST_F(ConverterDialogue, NameCharacterTheScreenCannotShowIsRefusedAtTheKeystroke)
{
    ScriptedScreen s;
    s.keys.ascii_only = true;
    // At the first prompt, after a missing file, and for the output.
    platform::add_keys(s.keys, "n\x82one\rin\x82.ckt\rn\x82"
                               "ew.ard\r");
    ts2ard(s.ui);
    EXPECT_TRUE(s.keys.keys.empty());
    EXPECT_EQ(s.keys.beeps, 4); // three refused characters and the missing file
    EXPECT_EQ(read_bytes("new.ard"), fixture("convert/lowpass_bw3_10mhz.ard"));
    EXPECT_EQ(s.dump().find("Invalid path"), std::string::npos) << s.dump();
}

TEST(AskImpedance, AskedUntilItIsANumberAboveZero)
{
    struct Case {
        const char* typed;
        double z;
    };
    const Case good[] = {{"50", 50}, {"  75.5", 75.5}, {"50 ohms", 50}, {"1e3", 1000}, {"0.01", 0.01}};
    const char* bad[] = {"abc", "0", "-5", "", "   ", "50ohms", "1e200", "1e-200", "-0"};
    for (const Case& c : good) {
        ScriptedScreen s;
        platform::add_keys(s.keys, std::string(c.typed) + "\r");
        EXPECT_DOUBLE_EQ(ask_impedance(s.ui), c.z) << c.typed;
        EXPECT_EQ(s.keys.beeps, 0) << c.typed;
    }
    for (const char* b : bad) {
        SCOPED_TRACE(b);
        ScriptedScreen s;
        platform::add_keys(s.keys, std::string(b) + "\r50\r");
        EXPECT_DOUBLE_EQ(ask_impedance(s.ui), 50);
        EXPECT_TRUE(s.keys.keys.empty());
        EXPECT_EQ(s.keys.beeps, 1);
        EXPECT_EQ(count_of(s.dump(), " The impedance must be a number of ohms above 0."), 1);
        EXPECT_EQ(count_of(s.dump(), "What is the impedance of the filter input?"), 2);
    }
}

TEST_F(ConverterDialogue, LowPassDualWithTheDefaults)
{
    ScriptedScreen s;
    platform::add_keys(s.keys, "\r\r50\r");
    lpdual(s.ui);
    EXPECT_TRUE(s.keys.keys.empty());
    EXPECT_EQ(s.keys.beeps, 0);
    EXPECT_EQ(read_bytes("ntrovex.ckt"), fixture("convert/lowpass_bw3_10mhz.lpdual"));
    EXPECT_EQ(read_bytes("trovex.ckt"), lowpass);
}

// The wrong filter type ends the conversion with a beep and the message;
// a new output file keeps the first line, an existing one stays as it was.
TEST_F(ConverterDialogue, WrongTypeIsRefused)
{
    struct Case {
        std::function<void(Ui&)> run;
        const char* input_fixture;
        const char* keys;
        const char* output;
        bool existed;
        const char* message;
    };
    const Case cases[] = {
        {lpdual, "convert/highpass_cheb05_3db_n4_10mhz.ckt", "in.ckt\rnew.ard\r50\r", "new.ard", false,
         "Not a Low Pass Filter!"},
        {hpdual, "lowpass_bw3_10mhz.ckt", "in.ckt\rnew.ard\r50\r", "new.ard", false,
         "Not a High Pass Filter!"},
        {lpdual, "convert/bandpass_bw3_100mhz_bw10.ckt", "in.ckt\rout.ard\ry50\r", "out.ard", true,
         "Not a Low Pass Filter!"},
        {hpdual, "narrowbp_bw3_10mhz_1000nh_matched50.ckt", "in.ckt\r\r50\r", "ntrovex.ckt", true,
         "Not a High Pass Filter!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        write_bytes("in.ckt", fixture(c.input_fixture));
        fs::remove("new.ard");
        write_bytes("out.ard", old_text);
        write_bytes("ntrovex.ckt", old_text);
        ScriptedScreen s;
        platform::add_keys(s.keys, c.keys);
        c.run(s.ui);
        EXPECT_TRUE(s.keys.keys.empty());
        const std::string screen = s.dump();
        EXPECT_NE(screen.find(c.message), std::string::npos) << screen;
        EXPECT_NE(screen.find("aborting conversion...."), std::string::npos) << screen;
        EXPECT_EQ(s.keys.beeps, c.existed && std::string(c.output) == "out.ard" ? 2 : 1);
        EXPECT_EQ(read_bytes(c.output),
                  c.existed ? old_text : "* TVX Touchstone LPF file converted its dual form.\r\n");
    }
}

// A netlist with a NUL byte in a value: every converter refuses it with a
// beep and the number of the line, and writes nothing, over an old file or
// in a new one.
TEST_F(ConverterDialogue, LineWithANulIsRefusedAndNothingWritten)
{
    std::string spoiled = lowpass;
    const std::size_t at = spoiled.find("L=1591.549");
    ASSERT_NE(at, std::string::npos);
    spoiled.insert(at + 10, std::string("\0\0", 2));
    const int line = 1 + static_cast<int>(std::count(spoiled.begin(), spoiled.begin() + at, '\n'));
    const std::function<void(Ui&)> runs[] = {ts2ard, lpdual, hpdual};
    for (const auto& run : runs) {
        for (const bool existed : {false, true}) {
            SCOPED_TRACE(existed);
            write_bytes("in.ckt", spoiled);
            fs::remove("out.ard");
            if (existed)
                write_bytes("out.ard", old_text);
            ScriptedScreen s;
            platform::add_keys(s.keys, existed ? "in.ckt\rout.ard\ry50\r" : "in.ckt\rout.ard\r50\r");
            run(s.ui);
            const std::string screen = s.dump();
            EXPECT_NE(screen.find(" Line " + std::to_string(line) + " holds a NUL character!"),
                      std::string::npos)
                << screen;
            EXPECT_NE(screen.find("aborting conversion...."), std::string::npos) << screen;
            EXPECT_EQ(fs::exists("out.ard"), existed);
            if (existed) {
                EXPECT_EQ(read_bytes("out.ard"), old_text);
            }
            for (const auto& e : fs::directory_iterator("."))
                EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
        }
    }
}

// A converted file that cannot be written ends in the run-time failure,
// with nothing reported as done.
TEST_F(ConverterDialogue, UnwritableOutputIsARunTimeFailure)
{
    std::string name = "ro/x.ard";
    if (::geteuid() == 0) {
        if (!fs::is_directory("/sys/kernel"))
            GTEST_SKIP() << "running as root and no sysfs";
        name = "/sys/x.ard"; // sysfs takes no new files, even from root
    } else {
        fs::create_directory("ro");
        ::chmod("ro", 0555);
    }
    ScriptedScreen s;
    platform::add_keys(s.keys, "\r" + name + "\r");
    try {
        ts2ard(s.ui);
        FAIL() << "a conversion that could not write its file returned";
    } catch (const platform::RuntimeFailure& e) {
        EXPECT_EQ(e.code, platform::fail_access_denied);
    }
    EXPECT_FALSE(fs::exists(name));
}

namespace {

// A file of `units` copies of unit, after head.
void write_repeated(const std::string& name, const std::string& head, const std::string& unit,
                    std::size_t units)
{
    std::string bytes = head;
    bytes.reserve(head.size() + unit.size() * units);
    for (std::size_t i = 0; i < units; ++i)
        bytes += unit;
    write_bytes(name, bytes);
}

// The CR LF file of the lines.
std::string crlf(const std::vector<std::string>& lines, std::size_t from = 0)
{
    std::string out;
    for (std::size_t i = from; i < lines.size(); ++i)
        out += lines[i] + "\r\n";
    return out;
}

} // namespace

// A conversion reads and writes one line at a time: an input of millions of
// lines (empty ones, comments, elements, a line far longer than the reader
// takes) converts in a few megabytes, to the same lines as the conversion
// of a small file gives.  Held in memory, its lines alone would take
// hundreds of megabytes.
TEST_F(ConverterDialogue, AnyLengthOfInputConvertsInBoundedMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' allocator keeps freed memory for a while: the lines
    // are still checked, the memory is not.
    constexpr bool bounded = false;
#else
    constexpr bool bounded = true;
#endif
    const std::vector<std::string> head = {"! Type: LPF Fo: 10", "CKT", "DEF2P 1 3 FIL",
                                           std::string(3000000, 'x')};
    const std::vector<std::string> unit = {
        "", "", "", "", "", "", "", "", "! c", "CAP 2 0 C=1", "IND 1 2 L=10"};
    // 1.65 million lines, 5 MB (fewer where only the lines are checked).
    const std::size_t units = bounded ? 150000 : 20000;
    std::string head_bytes, unit_bytes;
    for (const std::string& l : head)
        head_bytes += l + "\n";
    for (const std::string& l : unit)
        unit_bytes += l + "\r\n";
    write_repeated("big.ckt", head_bytes, unit_bytes, units);

    struct Case {
        const char* what;
        std::function<void(Ui&)> run;
        const char* keys;
        const char* output;
        std::vector<std::string> (*expected_lines)(const std::vector<std::string>&);
    };
    const Case cases[] = {
        {"ts2ard", ts2ard, "big.ckt\rbig.ard\r", "big.ard",
         [](const std::vector<std::string>& in) { return ts2ard_lines(in).lines; }},
        {"lpdual", lpdual, "big.ckt\rbig.dual\r50\r", "big.dual",
         [](const std::vector<std::string>& in) { return dual_lines(in, DualKind::LowPass, 50).lines; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto convert = [&](std::string& report) {
            ScriptedScreen s;
            platform::add_keys(s.keys, c.keys);
            c.run(s.ui);
            report = s.keys.keys.empty() ? "done" : "keys left";
        };
        const ChildResult r =
            bounded ? run_with_memory_bound(convert, 8u << 20, 100) : run_in_child(convert, 100);
        ASSERT_TRUE(r.exited) << "killed by signal " << r.status;
        ASSERT_EQ(r.report, "done") << "status " << r.status;

        // The lines of the big file are those of the head and one unit,
        // then those of every further unit (the dual's two-port line has
        // the same last node in both).
        std::vector<std::string> small = head;
        small.insert(small.end(), unit.begin(), unit.end());
        const std::vector<std::string> small_out = c.expected_lines(small);
        std::vector<std::string> only_head = head;
        const std::size_t head_out = c.expected_lines(only_head).size();
        const std::string unit_out = crlf(small_out, head_out);
        ASSERT_FALSE(unit_out.empty());
        std::string want = crlf(small_out);
        want.reserve(want.size() + unit_out.size() * (units - 1));
        for (std::size_t i = 1; i < units; ++i)
            want += unit_out;
        const std::string got = read_bytes(c.output);
        EXPECT_EQ(got.size(), want.size());
        EXPECT_TRUE(got == want);
        fs::remove(c.output);
    }
}
