// Output files are replaced safely and never lost: real failures (that
// bind root too) in a forked child, the old file compared byte for byte
// afterwards; names are classified without opening them; input files and
// the printer spool never wait on a FIFO.
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/temp_files.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/system_state.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::OutputName;
using platform::RuntimeFailure;

namespace {

constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;

const std::string old_bytes = "old netlist\r\nsecond line\r\n";
// 320 bytes in all: more than the file-size limit the tests set.
const std::vector<std::string> new_lines(10, std::string(30, 'n'));

std::string new_bytes()
{
    std::string s;
    for (const std::string& line : new_lines)
        s += line + "\r\n";
    return s;
}

std::string old_file(const fs::path& path)
{
    write_bytes(path, old_bytes);
    return path.string();
}

// What a failed save must leave as it was: the kind of file, its inode,
// owner and permissions, and for a regular file every byte.
std::string fingerprint(const std::string& name)
{
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0)
        return "absent";
    std::string f = std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " " +
                    std::to_string(st.st_uid) + " " + std::to_string(st.st_rdev);
    if (S_ISREG(st.st_mode))
        f += " " + read_bytes(name);
    return f;
}

// Temporary files (".name.tmp-XXXXXX") left in a directory.
int temp_files(const fs::path& dir)
{
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().filename().string().find(".tmp-") != std::string::npos)
            ++n;
    return n;
}

bool private_mounts(std::string& skip)
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        skip = std::string("no private mount namespace here: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// A file-size limit below the new file's size; writes past it fail (EFBIG)
// instead of raising SIGXFSZ.
void limit_file_size()
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit lim{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &lim);
}

// Continues as the user nobody, whom permission bits bind; the directory
// becomes nobody's so that only the file's own bits stand in the way.
bool become_nobody(const fs::path& dir, std::string& skip)
{
    if (::geteuid() != 0)
        return true;
    if (::chown(dir.c_str(), nobody, nogroup) != 0 || ::setgroups(0, nullptr) != 0 ||
        ::setgid(nogroup) != 0 || ::setuid(nobody) != 0) {
        skip = std::string("cannot become the user nobody: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// The old file, made immutable or append-only.
std::string flagged_old_file(const fs::path& dir, int flag, std::string& skip)
{
    const std::string name = old_file(dir / "old.ckt");
    if (!change_inode_flags(name, flag, 0))
        skip = "cannot set the inode flags of a file here";
    return name;
}

// A directory that takes no new file: without write permission, or for
// root (whom permissions do not bind) immutable.
void lock_directory(const fs::path& dir, std::string& skip)
{
    if (::geteuid() != 0)
        ::chmod(dir.c_str(), 0555);
    else if (!change_inode_flags(dir, FS_IMMUTABLE_FL, 0))
        skip = "cannot make a directory immutable here";
}

class FilesInTempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/trovex-files-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override
    {
        make_removable(dir_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

struct FailCase {
    const char* what;
    int code;
    // Runs in the child before the save: makes the failure and returns the
    // name to save to; sets skip to the reason where this system cannot.
    std::function<std::string(const fs::path& dir, std::string& skip)> prepare;
};

void PrintTo(const FailCase& c, std::ostream* os)
{
    *os << c.what;
}

std::vector<FailCase> fail_cases()
{
    using platform::fail_access_denied;
    using platform::fail_disk_write;
    using platform::fail_path_not_found;
    return {
        {"WriteFailsPartWayAtTheFileSizeLimit", fail_disk_write,
         [](const fs::path& d, std::string&) {
             const std::string name = old_file(d / "old.ckt");
             limit_file_size();
             return name;
         }},
        {"FullFileSystem", fail_disk_write,
         [](const fs::path& d, std::string& skip) {
             const fs::path small = d / "small";
             fs::create_directory(small);
             if (!private_mounts(skip))
                 return std::string();
             if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) {
                 skip = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
                 return std::string();
             }
             const std::string name = old_file(small / "old.ckt");
             const int fd = ::open((small / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
             const std::string block(4096, 'f');
             while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {}
             ::close(fd);
             return name;
         }},
        {"ReadOnlyMount", fail_access_denied,
         [](const fs::path& d, std::string& skip) {
             const fs::path ro = d / "ro";
             fs::create_directory(ro);
             const std::string name = old_file(ro / "old.ckt");
             if (!private_mounts(skip))
                 return std::string();
             if (::mount(ro.c_str(), ro.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                 ::mount(nullptr, ro.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
                 skip = std::string("cannot make a read-only bind mount: ") + std::strerror(errno);
             return name;
         }},
        {"ImmutableFile", fail_access_denied,
         [](const fs::path& d, std::string& skip) { return flagged_old_file(d, FS_IMMUTABLE_FL, skip); }},
        {"AppendOnlyFile", fail_access_denied,
         [](const fs::path& d, std::string& skip) { return flagged_old_file(d, FS_APPEND_FL, skip); }},
        {"ReadOnlyFileOfTheUser", fail_access_denied,
         [](const fs::path& d, std::string& skip) {
             const std::string name = old_file(d / "old.ckt");
             if (::geteuid() == 0 && ::chown(name.c_str(), nobody, nogroup) != 0)
                 skip = "cannot give the file to nobody";
             ::chmod(name.c_str(), 0444);
             become_nobody(d, skip);
             return name;
         }},
        {"NewFileInADirectoryThatTakesNone", fail_access_denied,
         [](const fs::path& d, std::string& skip) {
             const fs::path locked = d / "locked";
             fs::create_directory(locked);
             lock_directory(locked, skip);
             return (locked / "new.ckt").string();
         }},
        {"InPlaceWriteFailsPartWay", fail_disk_write,
         [](const fs::path& d, std::string& skip) {
             const fs::path locked = d / "locked";
             fs::create_directory(locked);
             const std::string name = old_file(locked / "old.ckt");
             lock_directory(locked, skip);
             limit_file_size();
             return name;
         }},
        {"Fifo", fail_access_denied,
         [](const fs::path& d, std::string&) {
             ::mkfifo((d / "fifo.ckt").c_str(), 0600);
             return (d / "fifo.ckt").string();
         }},
        {"Device", fail_access_denied,
         [](const fs::path&, std::string& skip) {
             if (::access("/dev/full", F_OK) != 0)
                 skip = "no /dev/full";
             return std::string("/dev/full");
         }},
        {"Socket", fail_access_denied,
         [](const fs::path& d, std::string& skip) {
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             const std::string name = (d / "sock.ckt").string();
             std::strncpy(addr.sun_path, name.c_str(), sizeof addr.sun_path - 1);
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             if (s < 0 || ::bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0)
                 skip = "cannot make a socket";
             return name;
         }},
        {"Directory", fail_access_denied,
         [](const fs::path& d, std::string&) {
             fs::create_directory(d / "sub.ckt");
             return (d / "sub.ckt").string();
         }},
        {"MissingDirectory", fail_path_not_found,
         [](const fs::path& d, std::string&) { return (d / "nodir" / "x.ckt").string(); }},
        {"SymbolicLinkLoop", fail_path_not_found,
         [](const fs::path& d, std::string&) {
             fs::create_symlink("b.ckt", d / "a.ckt");
             fs::create_symlink("a.ckt", d / "b.ckt");
             return (d / "a.ckt").string();
         }},
    };
}

class FailedSave : public FilesInTempDir, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailedSave, LeavesTheOldFileWholeAndNoTemporaryFile)
{
    const FailCase& c = GetParam();
    const fs::path d = dir_;
    const ChildResult r = run_in_child([&](std::string& report) {
        std::string skip;
        const std::string name = c.prepare(d, skip);
        if (!skip.empty()) {
            report = "skip " + skip;
            return;
        }
        const std::string before = fingerprint(name);
        int code = 0;
        try {
            platform::replace_file(name, new_lines);
        } catch (const RuntimeFailure& e) {
            code = e.code;
        }
        report = "code " + std::to_string(code) + "\nunchanged " +
                 std::to_string(fingerprint(name) == before) + "\ntemporary files " +
                 std::to_string(temp_files(fs::path(name).parent_path()));
    });
    ASSERT_TRUE(r.exited) << "the save never returned (signal " << r.status << ")";
    ASSERT_EQ(r.status, 0) << r.report;
    if (r.report.rfind("skip ", 0) == 0)
        GTEST_SKIP() << r.report.substr(5);
    EXPECT_EQ(r.report, "code " + std::to_string(c.code) + "\nunchanged 1\ntemporary files 0");
}

INSTANTIATE_TEST_SUITE_P(Files, FailedSave, ::testing::ValuesIn(fail_cases()),
                         [](const ::testing::TestParamInfo<FailCase>& p) {
                             return std::string(p.param.what);
                         });

TEST_F(FilesInTempDir, ReplacementKeepsPermissionsAndOwnerAndNewFilesFollowTheUmask)
{
    const fs::path old = dir_ / "old.ckt";
    write_bytes(old, old_bytes);
    ASSERT_EQ(::chmod(old.c_str(), 0604), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(old.c_str(), nobody, nogroup), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(old.c_str(), &before), 0);

    const mode_t saved_mask = ::umask(027);
    platform::replace_file(old.string(), new_lines);
    platform::replace_file((dir_ / "new.ckt").string(), new_lines);
    ::umask(saved_mask);

    struct stat after {};
    ASSERT_EQ(::stat(old.c_str(), &after), 0);
    EXPECT_EQ(read_bytes(old), new_bytes());
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_NE(after.st_ino, before.st_ino); // a new file renamed over the old one

    struct stat fresh {};
    ASSERT_EQ(::stat((dir_ / "new.ckt").c_str(), &fresh), 0);
    EXPECT_EQ(fresh.st_mode & 07777, 0640u);
    EXPECT_EQ(read_bytes(dir_ / "new.ckt"), new_bytes());
    EXPECT_EQ(temp_files(dir_), 0);
}

TEST_F(FilesInTempDir, SymbolicLinksHaveTheirTargetReplaced)
{
    struct Case {
        const char* link;
        const char* points_to;
        const char* target; // relative to the test directory
        bool target_exists;
    };
    const Case cases[] = {
        {"rel.ckt", "sub/real.ckt", "sub/real.ckt", true},
        {"chain.ckt", "rel.ckt", "sub/real.ckt", true},
        {"abs.ckt", "", "sub/abs_real.ckt", true}, // absolute: filled in below
        {"sub/up.ckt", "../top.ckt", "top.ckt", true},
        {"dangling.ckt", "sub/new.ckt", "sub/new.ckt", false},
    };
    fs::create_directory(dir_ / "sub");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const fs::path target = dir_ / c.target;
        if (c.target_exists)
            write_bytes(target, old_bytes);
        const std::string points_to = *c.points_to ? c.points_to : target.string();
        if (!fs::is_symlink(dir_ / c.link))
            fs::create_symlink(points_to, dir_ / c.link);
        platform::replace_file((dir_ / c.link).string(), new_lines);
        EXPECT_TRUE(fs::is_symlink(dir_ / c.link));
        EXPECT_EQ(fs::read_symlink(dir_ / c.link).string(), points_to);
        EXPECT_EQ(read_bytes(target), new_bytes());
        EXPECT_EQ(temp_files(dir_), 0);
        EXPECT_EQ(temp_files(dir_ / "sub"), 0);
        write_bytes(target, old_bytes);
    }
}

TEST_F(FilesInTempDir, DirectoryThatTakesNoNewFileIsWrittenInPlace)
{
    const fs::path locked = dir_ / "locked";
    fs::create_directory(locked);
    const fs::path old = locked / "old.ckt";
    write_bytes(old, old_bytes);
    struct stat before {};
    ASSERT_EQ(::stat(old.c_str(), &before), 0);
    std::string skip;
    lock_directory(locked, skip);
    if (!skip.empty())
        GTEST_SKIP() << skip;
    platform::replace_file(old.string(), new_lines);
    struct stat after {};
    ASSERT_EQ(::stat(old.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(read_bytes(old), new_bytes());
    EXPECT_EQ(temp_files(locked), 0);

    // Far more lines than are kept in memory: they wait in an unnamed
    // spool file, and the memory stays bounded.
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool bounded = false; // the sanitizers' allocator keeps freed memory
#else
    constexpr bool bounded = true;
#endif
    const std::string line(98, 'v');
    const std::size_t count = 200000; // 20 MB
    const auto save = [&](std::string& report) {
        platform::TextOut f;
        platform::begin_replace(f, old.string());
        for (std::size_t i = 0; i < count; ++i)
            platform::write_text_line(f, line);
        platform::finish_replace(f);
        report = f.in_place || f.spool_fd >= 0 ? "left open" : "saved";
    };
    const ChildResult r = bounded ? run_with_memory_bound(save, 4u << 20, 60) : run_in_child(save, 60);
    ASSERT_TRUE(r.exited) << r.status;
    EXPECT_EQ(r.report, "saved");
    const std::string big = read_bytes(old);
    EXPECT_EQ(big.size(), count * 100);
    EXPECT_EQ(big.find_first_not_of("v\r\n"), std::string::npos);
    EXPECT_EQ(big.substr(big.size() - 102), "\r\n" + line + "\r\n");
    ASSERT_EQ(::stat(old.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(temp_files(locked), 0);
}

// A file of another user in a sticky directory may be written but not
// renamed over: it is written in place.
TEST_F(FilesInTempDir, OthersFileInAStickyDirectoryIsWrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the directory and the file to another user";
    const fs::path shared = dir_ / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const fs::path old = shared / "old.ckt";
    write_bytes(old, old_bytes);
    ASSERT_EQ(::chmod(old.c_str(), 0666), 0);
    struct stat before {};
    ASSERT_EQ(::stat(old.c_str(), &before), 0);
    const ChildResult r = run_in_child([&](std::string& report) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(nobody) != 0) {
            report = "skip cannot become nobody";
            return;
        }
        try {
            platform::replace_file(old.string(), new_lines);
            report = "saved";
        } catch (const RuntimeFailure& e) {
            report = "code " + std::to_string(e.code);
        }
    });
    ASSERT_TRUE(r.exited) << r.status;
    if (r.report.rfind("skip ", 0) == 0)
        GTEST_SKIP() << r.report.substr(5);
    EXPECT_EQ(r.report, "saved");
    struct stat after {};
    ASSERT_EQ(::stat(old.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(read_bytes(old), new_bytes());
    EXPECT_EQ(temp_files(shared), 0);
}

TEST_F(FilesInTempDir, UnfinishedOrKilledSaveLeavesTheOldFile)
{
    const fs::path old = dir_ / "old.ckt";
    write_bytes(old, old_bytes);
    {
        platform::TextOut f;
        platform::begin_replace(f, old.string());
        platform::write_text_line(f, "half a netlist");
        EXPECT_EQ(f.temp.substr(0, f.temp.size() - 6), (dir_ / ".old.ckt.tmp-").string());
        EXPECT_TRUE(fs::exists(f.temp));
        EXPECT_EQ(read_bytes(old), old_bytes);
    }
    EXPECT_EQ(temp_files(dir_), 0);
    EXPECT_EQ(read_bytes(old), old_bytes);

    // Killed half way: the old file stands, and what is left says what it is.
    const ChildResult r = run_in_child([&](std::string&) {
        platform::TextOut f;
        platform::begin_replace(f, old.string());
        platform::write_text_line(f, "half a netlist");
        ::raise(SIGKILL);
    });
    EXPECT_FALSE(r.exited);
    EXPECT_EQ(r.status, SIGKILL);
    EXPECT_EQ(read_bytes(old), old_bytes);
    int left = 0;
    for (const auto& e : fs::directory_iterator(dir_)) {
        const std::string n = e.path().filename().string();
        if (n != "old.ckt") {
            EXPECT_EQ(n.substr(0, 13), ".old.ckt.tmp-") << n;
            EXPECT_EQ(n.size(), 19u) << n;
            ++left;
        }
    }
    EXPECT_EQ(left, 1);
}

// Staged files go in place together: a failure at the last step, one
// target that has become a directory, puts back the file already replaced
// and leaves the new file that was to be made unmade.
TEST_F(FilesInTempDir, StagedFilesAreAllPutInPlaceOrNone)
{
    const fs::path a = dir_ / "a.s2p";
    const fs::path b = dir_ / "b.svg";
    const fs::path c = dir_ / "c.json";
    write_bytes(a, "old a\n");
    write_bytes(b, "old b\n");
    {
        platform::StagedFiles staged;
        for (const fs::path& p : {a, c, b})
            platform::write_text_line(platform::stage_file(staged, p.string()),
                                      "new " + p.filename().string());
        fs::remove(b);
        fs::create_directory(b);
        write_bytes(b / "inside", "x");
        try {
            platform::commit_staged(staged);
            FAIL() << "a commit onto a directory returned";
        } catch (const platform::RuntimeFailure& e) {
            EXPECT_NE(std::string(e.what()).find("b.svg"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(staged.files.empty());
    }
    EXPECT_EQ(read_bytes(a), "old a\n");
    EXPECT_FALSE(fs::exists(c));
    EXPECT_TRUE(fs::is_directory(b));
    EXPECT_EQ(temp_files(dir_), 0);

    fs::remove_all(b);
    write_bytes(b, "old b\n");
    platform::StagedFiles staged;
    for (const fs::path& p : {a, b, c})
        platform::write_text_line(platform::stage_file(staged, p.string()), "new");
    EXPECT_EQ(temp_files(dir_), 3);
    platform::commit_staged(staged);
    for (const fs::path& p : {a, b, c})
        EXPECT_EQ(read_bytes(p), "new\r\n") << p;
    EXPECT_EQ(temp_files(dir_), 0);

    // Discarded: nothing changes.
    for (const fs::path& p : {a, b})
        platform::write_text_line(platform::stage_file(staged, p.string()), "newer");
    platform::discard_staged(staged);
    EXPECT_EQ(read_bytes(a), "new\r\n");
    EXPECT_EQ(temp_files(dir_), 0);
}

// A signal that ends the program removes the temporary files of the
// replacements under way, and the program still ends by that signal.
TEST_F(FilesInTempDir, EndingSignalsRemoveTheTemporaryFiles)
{
    const fs::path old = dir_ / "old.ckt";
    write_bytes(old, old_bytes);
    for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGXFSZ, SIGUSR1, SIGUSR2}) {
        SCOPED_TRACE(sig);
        // The child dies by the signal: what it saw goes into a file.
        const ChildResult r = run_in_child([&](std::string&) {
            ::signal(sig, SIG_DFL);
            platform::remove_temporaries_on_signals();
            platform::TextOut f;
            platform::begin_replace(f, old.string());
            platform::TextOut g;
            platform::begin_replace(g, (dir_ / "new.ckt").string());
            platform::write_text_line(f, "half a netlist");
            write_bytes(dir_ / "seen", std::to_string(temp_files(dir_)));
            ::raise(sig);
        });
        EXPECT_FALSE(r.exited);
        EXPECT_EQ(r.status, sig);
        EXPECT_EQ(read_bytes(dir_ / "seen"), "2");
        EXPECT_EQ(temp_files(dir_), 0);
        EXPECT_EQ(read_bytes(old), old_bytes);
    }
    // One ignored at start stays ignored (nohup's HUP).
    const ChildResult ignored = run_in_child([&](std::string&) {
        ::signal(SIGHUP, SIG_IGN);
        platform::remove_temporaries_on_signals();
        ::raise(SIGHUP);
        ::_exit(7);
    });
    EXPECT_TRUE(ignored.exited);
    EXPECT_EQ(ignored.status, 7);
}

TEST_F(FilesInTempDir, LongNamesKeepTheTemporaryNameWithinTheLimit)
{
    // 255 bytes, the most a name may have; and 254 bytes of two-byte
    // characters, whose temporary name must not split one.  Of the name,
    // 243 bytes fit before ".tmp-XXXXXX" within 255.
    std::string accented;
    for (int i = 0; i < 125; ++i)
        accented += "\xc3\xa9";
    accented += ".ckt";
    const struct {
        std::string name;
        std::size_t kept;
    } cases[] = {{std::string(251, 'x') + ".ckt", 243}, {accented, 242}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.size());
        platform::TextOut f;
        platform::begin_replace(f, (dir_ / c.name).string());
        const std::string temp = fs::path(f.temp).filename().string();
        EXPECT_EQ(temp, "." + c.name.substr(0, c.kept) + temp.substr(temp.size() - 11));
        EXPECT_EQ(temp.substr(temp.size() - 11, 5), ".tmp-");
        platform::write_text_line(f, "new");
        platform::finish_replace(f);
        EXPECT_EQ(read_bytes(dir_ / c.name), "new\r\n");
    }
    EXPECT_EQ(temp_files(dir_), 0);
}

TEST_F(FilesInTempDir, SameFileFollowsLinksAndTellsFilesApart)
{
    write_bytes(dir_ / "a.ckt", "a");
    write_bytes(dir_ / "b.ckt", "a");
    fs::create_hard_link(dir_ / "a.ckt", dir_ / "hard.ckt");
    fs::create_symlink("a.ckt", dir_ / "soft.ckt");
    const std::string a = (dir_ / "a.ckt").string();
    EXPECT_TRUE(platform::same_file(a, a));
    EXPECT_TRUE(platform::same_file(a, (dir_ / "hard.ckt").string()));
    EXPECT_TRUE(platform::same_file((dir_ / "soft.ckt").string(), a));
    EXPECT_FALSE(platform::same_file(a, (dir_ / "b.ckt").string()));
    EXPECT_FALSE(platform::same_file(a, (dir_ / "missing.ckt").string()));
    EXPECT_FALSE(platform::same_file((dir_ / "missing.ckt").string(), (dir_ / "missing.ckt").string()));
}

const char* kind_name(OutputName k)
{
    switch (k) {
    case OutputName::Absent: return "Absent";
    case OutputName::Regular: return "Regular";
    case OutputName::InvalidPath: return "InvalidPath";
    case OutputName::NotRegular: return "NotRegular";
    }
    return "?";
}

TEST_F(FilesInTempDir, OutputNamesAreClassifiedWithoutOpeningThem)
{
    struct Case {
        std::string name;
        OutputName want;
    };
    const fs::path d = dir_;
    write_bytes(d / "a.ckt", "a");
    fs::create_directory(d / "sub");
    fs::create_symlink("a.ckt", d / "link.ckt");
    fs::create_symlink("sub", d / "dirlink");
    fs::create_symlink("sub/new.ckt", d / "dangling.ckt");
    fs::create_symlink("nodir/new.ckt", d / "nowhere.ckt");
    fs::create_symlink("loop2", d / "loop1");
    fs::create_symlink("loop1", d / "loop2");
    ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
    const std::vector<Case> cases = {
        {"new.ckt", OutputName::Absent},
        {"sub/new.ckt", OutputName::Absent},
        {"dangling.ckt", OutputName::Absent},
        {"a.ckt", OutputName::Regular},
        {"link.ckt", OutputName::Regular},
        {"", OutputName::InvalidPath},
        {"nodir/x.ckt", OutputName::InvalidPath},
        {"a.ckt/x.ckt", OutputName::InvalidPath},
        {"nowhere.ckt", OutputName::InvalidPath},
        {"loop1", OutputName::InvalidPath},
        {std::string(256, 'y'), OutputName::InvalidPath},
        {"new.ckt/", OutputName::InvalidPath},
        {"sub", OutputName::NotRegular},
        {"sub/", OutputName::NotRegular},
        {"dirlink", OutputName::NotRegular},
        {".", OutputName::NotRegular},
        {"fifo", OutputName::NotRegular},
        {"/dev/full", OutputName::NotRegular},
    };
    // In a child, so that a name that waited would fail the test and not hang it.
    const ChildResult r = run_in_child([&](std::string& report) {
        if (::chdir(d.c_str()) != 0)
            return;
        for (const Case& c : cases)
            report += c.name + ": " + kind_name(platform::classify_output_name(c.name)) + "\n";
    });
    ASSERT_TRUE(r.exited) << "classifying a name waited (signal " << r.status << ")";
    std::string want;
    for (const Case& c : cases)
        want += c.name + ": " + kind_name(c.want) + "\n";
    EXPECT_EQ(r.report, want);
}

TEST(FileNameFromTyped, UsesTheLocaleEncodingAndRefusesWhatItCannotWrite)
{
    struct Case {
        const char* locale;
        std::string typed; // code page 437
        bool ok;
        std::string name;
    };
    const Case cases[] = {
        {"C.UTF-8", "\x82t\x82.ckt", true, "\xc3\xa9t\xc3\xa9.ckt"},
        {"C.UTF-8", "plain name.ckt", true, "plain name.ckt"},
        {"C.UTF-8", "\xc9\xcd\xbb\xe6\x7f", true, "\u2554\u2550\u2557\u00b5\u2302"},
        {"C", "plain name.ckt", true, "plain name.ckt"},
        {"C", "\x82t\x82.ckt", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
        const CtypeLocale guard(c.locale);
        ASSERT_TRUE(guard.ok) << "no locale " << c.locale;
        std::string name = "left over";
        EXPECT_EQ(platform::file_name_from_typed(c.typed, name), c.ok);
        if (c.ok) {
            EXPECT_EQ(name, c.name);
        }
    }
}

TEST_F(FilesInTempDir, InputOpensOnlyRegularFilesAndNeverWaits)
{
    write_bytes(dir_ / "in.ckt", "one\r\ntwo\nthree");
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir_ / "sub");
    int fd = -1;
    {
        platform::TextIn in;
        ASSERT_TRUE(platform::open_text_in(in, (dir_ / "in.ckt").string()));
        fd = in.fd;
        std::string line, all;
        while (platform::read_text_line(in, line))
            all += line + "|";
        EXPECT_EQ(all, "one|two|three|");
    }
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1); // closed when it went out of scope

    const fs::path d = dir_;
    const ChildResult r = run_in_child([&](std::string& report) {
        for (const char* name : {"fifo", "sub", "missing"}) {
            platform::TextIn in;
            report += std::string(name) + " " +
                      std::to_string(platform::open_text_in(in, (d / name).string())) + "\n";
        }
    });
    ASSERT_TRUE(r.exited) << "opening waited (signal " << r.status << ")";
    EXPECT_EQ(r.report, "fifo 0\nsub 0\nmissing 0\n");
}

TEST_F(FilesInTempDir, PrinterFifoWorksWithAReaderAndFailsWithoutOne)
{
    const std::string fifo = (dir_ / "trovex.prn").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    // Nobody reads it: a printer failure at once.
    const ChildResult none = run_in_child([&](std::string& report) {
        platform::PrinterChannel p;
        p.path = fifo;
        try {
            platform::printer_write_line(p, "line");
            report = "written";
        } catch (const RuntimeFailure& e) {
            report = "code " + std::to_string(e.code);
        }
    });
    ASSERT_TRUE(none.exited) << "the print waited for a reader (signal " << none.status << ")";
    EXPECT_EQ(none.report, "code " + std::to_string(platform::fail_device_write));

    // A reader (a print command) gets the lines in order.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    {
        platform::PrinterChannel p;
        p.path = fifo;
        platform::printer_write_line(p, "first");
        platform::printer_write_line(p, "second");
    }
    char buf[64] = {};
    const ssize_t n = ::read(reader, buf, sizeof buf);
    ::close(reader);
    EXPECT_EQ(std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0), "first\r\nsecond\r\n");

    // A reader that goes away half way: a printer failure, not a signal.
    const ChildResult gone = run_in_child([&](std::string& report) {
        std::signal(SIGPIPE, SIG_IGN);
        const int r = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        platform::PrinterChannel p;
        p.path = fifo;
        platform::printer_write_line(p, "first");
        ::close(r);
        try {
            platform::printer_write_line(p, "second");
            report = "written";
        } catch (const RuntimeFailure& e) {
            report = "code " + std::to_string(e.code);
        }
    });
    ASSERT_TRUE(gone.exited) << "signal " << gone.status;
    EXPECT_EQ(gone.report, "code " + std::to_string(platform::fail_device_write));
}

} // namespace
