// The conversion dialogues, driven by scripted keys in a scratch directory.
#include "convert/converters.h"
#include "platform/failure.h"
#include "support/scripted.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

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
        {"help once, then a second help is a file name",
         "help\r help\r\r\r",
         "ntrovex.ckt",
         1,
         {" You may enter the name to convert now", " File doesn't exist!", "Enter the filename.ext to Open.",
          " <CR> for default", "using trovex.ckt..."}},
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
