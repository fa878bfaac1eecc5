#include "ladder/flows.h"
#include "ladder/results.h"
#include "ladder/scaling.h"
#include "netlist/output.h"
#include "platform/failure.h"
#include "support/scripted.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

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

int count_of(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

using OutputInTempDir = InTempDir;

// A 3-pole Butterworth low-pass, 50 ohms, 10 MHz, ready for its result screen.
void butterworth_lowpass(DesignState& ds)
{
    ds.ftype = LowPass;
    ds.poles = 3;
    ds.freq = 10e6;
    ds.ripple = 0;
    ds.zsrc = 50;
    ds.zload = 50;
    compute_ladder(ds);
}

} // namespace

TEST(OutputChoice, KeysAndPrompt)
{
    struct Case {
        platform::DosKey key;
        OutputChoice want;
    };
    const Case cases[] = {
        {{'s', 0}, OutputChoice::Save},      {{'S', 0}, OutputChoice::Save},
        {{'p', 0}, OutputChoice::Print},     {{'P', 0}, OutputChoice::Print},
        {{'c', 0}, OutputChoice::Continue},  {{'C', 0}, OutputChoice::Continue},
        {{13, 0}, OutputChoice::Continue},   {{27, 0}, OutputChoice::Continue},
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
    struct Case {
        const char* name;
        const char* keys;
        const char* written; // the file that receives the new line
        int beeps;
        int name_questions;
        const char* message; // shown once, or nullptr
    };
    const Case cases[] = {
        {"Enter alone replaces the default without asking", "\r", "trovex.ckt", 0, 1, nullptr},
        {"blanks around the name are dropped", "  c.ckt  \r", "c.ckt", 0, 1, nullptr},
        {"new name", "new.ckt\r", "new.ckt", 0, 1, nullptr},
        {"existing file, n, another name", "a.ckt\rnb.ckt\r", "b.ckt", 1, 2, "File exists!  Overwrite (Y/N)?"},
        {"existing file, Enter counts as no", "a.ckt\r\rb.ckt\r", "b.ckt", 1, 2, "File exists!  Overwrite (Y/N)?"},
        {"existing file, y overwrites", "a.ckt\ry", "a.ckt", 1, 1, "File exists!  Overwrite (Y/N)?"},
        {"existing file, Y overwrites", "a.ckt\rY", "a.ckt", 1, 1, "File exists!  Overwrite (Y/N)?"},
        {"unreadable file still counts as existing", "locked.ckt\rnb.ckt\r", "b.ckt", 1, 2,
         "File exists!  Overwrite (Y/N)?"},
        {"missing directory", "nodir/x.ckt\rb.ckt\r", "b.ckt", 1, 2, " Invalid path...try again."},
        {"a directory's name", "sub\r\r", "trovex.ckt", 1, 2, " Invalid path...try again."},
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

        ScriptedScreen s;
        platform::add_keys(s.keys, c.keys);
        {
            platform::TextOut f;
            openfile(s.ui, s.ds, f);
            platform::write_text_line(f, "new");
            close_netlist(f);
        }
        EXPECT_TRUE(s.keys.keys.empty());
        EXPECT_EQ(s.keys.beeps, c.beeps);
        EXPECT_EQ(s.ds.help_key, "openfile");
        const std::string screen = s.dump();
        EXPECT_EQ(count_of(screen, "Enter the filename.ext to save."), c.name_questions) << screen;
        EXPECT_EQ(count_of(screen, "\n <CR> for default"), c.name_questions) << screen;
        if (c.message != nullptr) {
            EXPECT_EQ(count_of(screen, std::string("\n") + c.message), 1) << screen;
        }
        ::chmod("locked.ckt", 0600);
        EXPECT_EQ(read_bytes(c.written), "new\r\n");
        const std::string written = c.written;
        if (written != "a.ckt") {
            EXPECT_EQ(read_bytes("a.ckt"), "keep a\r\n");
        }
        if (written != "trovex.ckt") {
            EXPECT_EQ(read_bytes("trovex.ckt"), "old default\r\n");
        }
        EXPECT_EQ(read_bytes("locked.ckt"), "keep locked\r\n");
        EXPECT_TRUE(fs::is_directory("sub"));
        EXPECT_FALSE(fs::exists("nodir"));
    }
    fs::current_path(dir_);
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
    EXPECT_EQ(read_bytes(platform::printer_spool_name),
              "    Lowpass Filter values are:\r\n"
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

TEST_F(OutputInTempDir, FullDeviceEndsWithTheRunTimeFailure)
{
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "/dev/full is not writable here";
    ScriptedScreen s;
    butterworth_lowpass(s.ds);
    platform::add_keys(s.keys, "/dev/full\ry");
    try {
        save_ladder_netlist(s.ui, s.ds);
        FAIL() << "a save into a full device reported success";
    } catch (const platform::RuntimeFailure& e) {
        EXPECT_EQ(e.code, platform::fail_disk_write);
    }
    EXPECT_TRUE(s.keys.keys.empty());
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
        save_ladder_netlist(s.ui, s.ds);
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
        save_ladder_netlist(s.ui, s.ds);
        FAIL() << "a save that cannot create its file reported success";
    } catch (const platform::RuntimeFailure& e) {
        EXPECT_EQ(e.code, platform::fail_access_denied);
    }
    EXPECT_TRUE(s.keys.keys.empty());
    EXPECT_FALSE(fs::exists(name));
}
