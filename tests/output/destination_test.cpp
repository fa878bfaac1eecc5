#include "butterworth_chebychev/ladder_flow.h"
#include "ladder/classic_ladder.h"
#include "ladder/result_screens.h"
#include "ladder/scaling.h"
#include "output/destination.h"
#include "platform/failure.h"
#include "report/netlist_text.h"
#include "support/child_process.h"
#include "support/designs.h"
#include "support/file_bytes.h"
#include "support/scripted.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tvx;
namespace fs = std::filesystem;

namespace {

// The save of an LP/HP/BP/BR result screen.
void save_ladder(tvx::Ui& ui, tvx::DesignState& ds)
{
    tvx::save_netlist(ui, tvx::netlist_lines(ds, tvx::describe_ladder(ds), ds.freq));
}

int count_of(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

using OutputInTempDir = InTempDir;

// A 3-pole Butterworth low-pass, 50 ohms, 10 MHz, ready for its result screen.
// The 3-pole 10 MHz Butterworth low-pass of the netlist fixture.
void butterworth_lowpass(DesignState& ds)
{
    ds = support::designed(LowPass, 3, 10);
}

} // namespace

TEST(OutputChoice, KeysAndPrompt)
{
    struct Case {
        platform::DosKey key;
        OutputChoice want;
    };
    const Case cases[] = {
        {{'s', 0}, OutputChoice::Save},
        {{'S', 0}, OutputChoice::Save},
        {{'p', 0}, OutputChoice::Print},
        {{'P', 0}, OutputChoice::Print},
        {{'c', 0}, OutputChoice::Continue},
        {{'C', 0}, OutputChoice::Continue},
        {{13, 0}, OutputChoice::Continue},
        {{27, 0}, OutputChoice::Continue},
        {platform::key_down(), OutputChoice::Continue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key.code));
        ScriptedScreen s;
        platform::add_key(s.keys, c.key);
        EXPECT_EQ(output_choice(s.ui), c.want);
        EXPECT_EQ(s.text(1, 1, 34), "(S)ave to file (P)rint or (C)ont? ");
        EXPECT_EQ(s.con.cy, 2); // written with a line end
    }
}

TEST_F(OutputInTempDir, OpenfileNamesAndRetries)
{
    const std::string longest = std::string(251, 'x') + ".ckt"; // 255 characters
    const std::string too_long = std::string(296, 'x') + ".ckt";
    struct Case {
        const char* name;
        std::string keys;
        std::string written; // the file that receives the new line
        int beeps;
        int name_questions;
        const char* message; // shown once, or nullptr
    };
    const Case cases[] = {
        {"Enter alone replaces the default without asking", "\r", "trovex.ckt", 0, 1, nullptr},
        {"blanks around the name are dropped", "  c.ckt  \r", "c.ckt", 0, 1, nullptr},
        {"new name", "new.ckt\r", "new.ckt", 0, 1, nullptr},
        {"existing file, n, another name", "a.ckt\rnb.ckt\r", "b.ckt", 1, 2,
         "File exists!  Overwrite (Y/N)?"},
        {"existing file, Enter counts as no", "a.ckt\r\rb.ckt\r", "b.ckt", 1, 2,
         "File exists!  Overwrite (Y/N)?"},
        {"existing file, y overwrites", "a.ckt\ry", "a.ckt", 1, 1, "File exists!  Overwrite (Y/N)?"},
        {"existing file, Y overwrites", "a.ckt\rY", "a.ckt", 1, 1, "File exists!  Overwrite (Y/N)?"},
        {"a link to a file asks, then replaces the file", "link.ckt\ry", "a.ckt", 1, 1,
         "File exists!  Overwrite (Y/N)?"},
        {"unreadable file still counts as existing", "locked.ckt\rnb.ckt\r", "b.ckt", 1, 2,
         "File exists!  Overwrite (Y/N)?"},
        {"missing directory", "nodir/x.ckt\rb.ckt\r", "b.ckt", 1, 2, " Invalid path...try again."},
        {"a directory's name", "sub\r\r", "trovex.ckt", 1, 2, " Invalid path...try again."},
        {"a FIFO, refused before any question", "fifo\rb.ckt\r", "b.ckt", 1, 2, " Invalid path...try again."},
        {"a device, refused before any question", "/dev/full\rb.ckt\r", "b.ckt", 1, 2,
         " Invalid path...try again."},
        {"the longest name the line takes", longest + "\r", longest, 0, 1, nullptr},
        {"a name longer than the line takes", too_long + "\rb.ckt\r", "b.ckt", 1, 2,
         " Invalid path...try again."},
        {"a character the locale cannot write", "\x82t\x82.ckt\rb.ckt\r", "b.ckt", 1, 2,
         " Invalid path...try again."},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path here = dir_ / std::to_string(++round);
        fs::create_directory(here);
        fs::current_path(here);
        write_bytes("a.ckt", "keep a\r\n");
        write_bytes("trovex.ckt", "old default\r\n");
        write_bytes("locked.ckt", "keep locked\r\n");
        ::chmod("locked.ckt", 0);
        fs::create_directory("sub");
        fs::create_symlink("a.ckt", "link.ckt");
        ASSERT_EQ(::mkfifo("fifo", 0600), 0);

        ScriptedScreen s;
        platform::add_keys(s.keys, c.keys);
        save_netlist(s.ui, {"new"});
        EXPECT_TRUE(s.keys.keys.empty());
        EXPECT_EQ(s.keys.beeps, c.beeps);
        EXPECT_EQ(s.ui.help_key, "openfile");
        const std::string screen = s.dump();
        EXPECT_EQ(count_of(screen, "Enter the filename.ext to save."), c.name_questions) << screen;
        EXPECT_EQ(count_of(screen, "\n <CR> for default"), c.name_questions) << screen;
        if (c.message != nullptr) {
            EXPECT_EQ(count_of(screen, std::string("\n") + c.message), 1) << screen;
        }
        EXPECT_EQ(count_of(screen, "File exists!"), c.message != nullptr && *c.message == 'F' ? 1 : 0)
            << screen;
        ::chmod("locked.ckt", 0600);
        EXPECT_EQ(read_bytes(c.written), "new\r\n");
        if (c.written != "a.ckt") {
            EXPECT_EQ(read_bytes("a.ckt"), "keep a\r\n");
        }
        if (c.written != "trovex.ckt") {
            EXPECT_EQ(read_bytes("trovex.ckt"), "old default\r\n");
        }
        EXPECT_EQ(read_bytes("locked.ckt"), "keep locked\r\n");
        EXPECT_TRUE(fs::is_directory("sub"));
        EXPECT_TRUE(fs::is_symlink("link.ckt"));
        EXPECT_TRUE(fs::is_fifo("fifo"));
        EXPECT_FALSE(fs::exists("nodir"));
        EXPECT_FALSE(fs::exists(std::string(255, 'x')));
    }
    fs::current_path(dir_);
}

TEST_F(OutputInTempDir, NameTypedInAUtf8LocaleIsCreatedAsTyped)
{
    const CtypeLocale utf8("C.UTF-8");
    ASSERT_TRUE(utf8.ok);
    ScriptedScreen s;
    platform::add_keys(s.keys, "\x82t\x82.ckt\r"); // é arrives as its code page 437 code
    save_netlist(s.ui, {"new"});
    EXPECT_EQ(s.keys.beeps, 0);
    EXPECT_EQ(read_bytes("\xc3\xa9t\xc3\xa9.ckt"), "new\r\n");
    EXPECT_EQ(s.text(1, 3, 8), "\u00e9t\u00e9.ckt ");
}

// Outside a UTF-8 locale the screen shows "é" as "e": the name prompt
// refuses it at the keystroke with the beep, and the name is what was shown.
TEST_F(OutputInTempDir, NameCharacterTheScreenCannotShowIsRefusedAtTheKeystroke)
{
    const CtypeLocale c_locale("C");
    ASSERT_TRUE(c_locale.ok);
    ScriptedScreen s;
    s.keys.ascii_only = true;
    platform::add_keys(s.keys, "x\x82.ckt\r");
    save_netlist(s.ui, {"new"});
    EXPECT_TRUE(s.keys.keys.empty());
    EXPECT_EQ(s.keys.beeps, 1);
    EXPECT_EQ(read_bytes("x.ckt"), "new\r\n");
    EXPECT_EQ(s.dump().find("Invalid path"), std::string::npos) << s.dump();
}

TEST_F(OutputInTempDir, DefaultNameThatIsNoRegularFileIsRefused)
{
    for (const char* kind : {"directory", "fifo"}) {
        SCOPED_TRACE(kind);
        const fs::path here = dir_ / kind;
        fs::create_directory(here);
        fs::current_path(here);
        if (std::string(kind) == "fifo") {
            ASSERT_EQ(::mkfifo(default_netlist_name, 0600), 0);
        } else {
            fs::create_directory(default_netlist_name);
        }
        ScriptedScreen s;
        platform::add_keys(s.keys, "\rother.ckt\r");
        save_netlist(s.ui, {"new"});
        EXPECT_EQ(s.keys.beeps, 1);
        EXPECT_EQ(count_of(s.dump(), "\n Invalid path...try again."), 1) << s.dump();
        EXPECT_EQ(read_bytes("other.ckt"), "new\r\n");
        EXPECT_EQ(fs::is_fifo(default_netlist_name), std::string(kind) == "fifo");
        fs::current_path(dir_);
    }
}

TEST_F(OutputInTempDir, SaveThatFailsPartWayKeepsTheOldFile)
{
    write_bytes("a.ckt", "keep a\r\n");
    DesignState ds;
    butterworth_lowpass(ds);
    const ChildResult r = run_in_child([&](std::string& report) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{100, 100}; // the netlist is 402 bytes
        ::setrlimit(RLIMIT_FSIZE, &lim);
        ScriptedScreen s;
        s.ds = ds;
        platform::add_keys(s.keys, "a.ckt\ry");
        try {
            save_ladder(s.ui, s.ds);
            report = "saved";
        } catch (const platform::RuntimeFailure& e) {
            report = "code " + std::to_string(e.code);
        }
    });
    ASSERT_TRUE(r.exited) << r.status;
    EXPECT_EQ(r.report, "code " + std::to_string(platform::fail_disk_write));
    EXPECT_EQ(read_bytes("a.ckt"), "keep a\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(OutputInTempDir, SavedLadderIsByteExact)
{
    // Low-pass, 10 MHz, Butterworth 3 poles, 50 ohms; S, then Enter for the
    // default name.
    ScriptedScreen s;
    platform::add_keys(s.keys, "\r10\r3\r0\r50\r50\rys\r");
    ladder_flow(s.ui, s.ds);
    EXPECT_TRUE(s.keys.keys.empty());
    const std::string want = read_bytes(fs::path(FIXTURE_DIR) / "lowpass_bw3_10mhz.ckt");
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(read_bytes("trovex.ckt"), want);
    EXPECT_FALSE(fs::exists(platform::printer_spool_name));
}

TEST_F(OutputInTempDir, PrintAndContinueWriteNoNetlist)
{
    {
        ScriptedScreen s;
        butterworth_lowpass(s.ds);
        platform::add_keys(s.keys, "P");
        lphp_results(s.ui, s.ds);
        platform::printer_close(s.ui.printer);
    }
    EXPECT_EQ(read_bytes(platform::printer_spool_name), "    Lowpass Filter values are:\r\n"
                                                        "      318.310 pF par\r\n"
                                                        "      1591.549 nH ser\r\n"
                                                        "      318.310 pF par\r\n"
                                                        "\r\n\r\n\r\n");
    EXPECT_FALSE(fs::exists("trovex.ckt"));
    fs::remove(platform::printer_spool_name);

    ScriptedScreen s;
    butterworth_lowpass(s.ds);
    platform::add_keys(s.keys, "c");
    lphp_results(s.ui, s.ds);
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(OutputInTempDir, TooManyOpenFilesEndsWithTheRunTimeFailure)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers need free file descriptors of their own";
#endif
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    ScriptedScreen s;
    butterworth_lowpass(s.ds);
    platform::add_keys(s.keys, "x.ckt\r");
    rlimit low = old;
    low.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> fds;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        fds.push_back(fd);
    int failure = -1;
    try {
        save_ladder(s.ui, s.ds);
    } catch (const platform::RuntimeFailure& e) {
        failure = e.code;
    }
    for (int fd : fds)
        ::close(fd);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &old), 0);
    EXPECT_EQ(failure, platform::fail_too_many_files);
    EXPECT_FALSE(fs::exists("x.ckt"));
}

TEST_F(OutputInTempDir, CreationRefusedEndsWithTheRunTimeFailure)
{
    // A directory without write permission; root may write anywhere, but
    // sysfs takes no new files even from root.
    std::string name = "ro/x.ckt";
    if (::geteuid() == 0) {
        if (!fs::is_directory("/sys/kernel"))
            GTEST_SKIP() << "running as root and no sysfs";
        name = "/sys/x.ckt";
    } else {
        fs::create_directory("ro");
        ::chmod("ro", 0555);
    }
    ScriptedScreen s;
    butterworth_lowpass(s.ds);
    platform::add_keys(s.keys, name + "\r");
    try {
        save_ladder(s.ui, s.ds);
        FAIL() << "a save that cannot create its file reported success";
    } catch (const platform::RuntimeFailure& e) {
        EXPECT_EQ(e.code, platform::fail_access_denied);
    }
    EXPECT_TRUE(s.keys.keys.empty());
    EXPECT_FALSE(fs::exists(name));
}
