/*
 * Opens up files that a test has locked, so that they can be deleted, and swaps the process-wide
 * LC_CTYPE for an object's lifetime. make_removable relies on change_inode_flags to unlock each
 * inode before it widens the permissions.
 */
#include "support/system_state.h"

#include <clocale>
#include <system_error>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace fs = std::filesystem;

bool change_inode_flags(const fs::path& path, int set, int clear)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = (flags | set) & ~clear;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

void make_removable(const fs::path& dir)
{
    std::error_code ec;
    // Flags go first, since chmod fails on an immutable inode. In the walk, a directory likewise
    // gets owner access before increment() descends into it.
    change_inode_flags(dir, 0, FS_IMMUTABLE_FL | FS_APPEND_FL);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_symlink(ec))
            continue;
        change_inode_flags(it->path(), 0, FS_IMMUTABLE_FL | FS_APPEND_FL);
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
}

// saved is initialised before ok, copying the old name before the second setlocale can overwrite
// its buffer.
CtypeLocale::CtypeLocale(const char* name)
    : saved(std::setlocale(LC_CTYPE, nullptr)), ok(std::setlocale(LC_CTYPE, name) != nullptr)
{}

CtypeLocale::~CtypeLocale()
{
    std::setlocale(LC_CTYPE, saved.c_str());
}
