#include "platform/temp_files.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// One temporary file: its template is whole before `used` is set (only its
// last six characters change as the file is made), and `used` is cleared
// before the slot is taken again.
struct TempSlot {
    std::atomic<int> used{0};
    char name[PATH_MAX] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);

// The process's table of temporary files (its one piece of static state,
// since a signal handler has no other way to them).  More files than this
// open at once are refused.
constexpr std::size_t temp_slots = 64;
std::array<TempSlot, temp_slots> temp_table;

// Every signal but the faults, which arrive only from the code that runs.
struct BlockedSignals {
    sigset_t old{};
    BlockedSignals()
    {
        sigset_t all;
        sigfillset(&all);
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT})
            sigdelset(&all, sig);
        pthread_sigmask(SIG_BLOCK, &all, &old);
    }
    BlockedSignals(const BlockedSignals&) = delete;
    BlockedSignals& operator=(const BlockedSignals&) = delete;
    ~BlockedSignals() { pthread_sigmask(SIG_SETMASK, &old, nullptr); }
};

TempSlot* slot_of(const std::string& name)
{
    for (TempSlot& s : temp_table)
        if (s.used.load(std::memory_order_acquire) != 0 && name == s.name)
            return &s;
    return nullptr;
}

void clear_slot(TempSlot* s)
{
    if (s != nullptr)
        s->used.store(0, std::memory_order_release);
}

constexpr int guarded_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGXFSZ, SIGUSR1, SIGUSR2};

extern "C" void remove_and_end(int sig)
{
    remove_all_temporaries();
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    // Blocked while the handler runs: delivered, with its default action,
    // as the handler returns.
    raise(sig);
}

} // namespace

int create_temporary(std::string& name)
{
    if (name.size() >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return -1;
    }
    BlockedSignals blocked;
    for (TempSlot& s : temp_table) {
        if (s.used.load(std::memory_order_acquire) != 0)
            continue;
        // Entered before the file exists: a signal taken on another thread
        // while it is made still finds it.
        std::memcpy(s.name, name.c_str(), name.size() + 1);
        s.used.store(1, std::memory_order_release);
        const int fd = ::mkostemp(s.name, O_CLOEXEC);
        if (fd < 0) {
            const int err = errno;
            clear_slot(&s);
            errno = err;
            return -1;
        }
        name = s.name;
        return fd;
    }
    errno = EMFILE;
    return -1;
}

bool rename_temporary(const std::string& name, const std::string& target)
{
    BlockedSignals blocked;
    if (::rename(name.c_str(), target.c_str()) != 0)
        return false;
    clear_slot(slot_of(name));
    return true;
}

bool put_temporary(const std::string& name, const std::string& target, bool& exchanged)
{
    BlockedSignals blocked;
    // Only a regular file is exchanged: a directory put there since is left
    // to the rename, which refuses it.
    struct stat st {};
    exchanged = ::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                ::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0;
    if (exchanged)
        return true;
    // No target to exchange with, or a file system that cannot exchange.
    if (errno != ENOENT && errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    if (::rename(name.c_str(), target.c_str()) != 0)
        return false;
    clear_slot(slot_of(name));
    return true;
}

void take_back_temporary(const std::string& name, const std::string& target, bool exchanged) noexcept
{
    const int saved = errno;
    BlockedSignals blocked;
    if (exchanged)
        ::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE);
    else
        ::unlink(target.c_str());
    errno = saved;
}

void remove_temporary(const std::string& name) noexcept
{
    const int saved = errno;
    BlockedSignals blocked;
    ::unlink(name.c_str());
    clear_slot(slot_of(name));
    errno = saved;
}

void remove_all_temporaries() noexcept
{
    const int saved = errno;
    for (TempSlot& s : temp_table)
        if (s.used.load(std::memory_order_acquire) != 0)
            ::unlink(s.name);
    errno = saved;
}

void remove_temporaries_on_signals()
{
    for (int sig : guarded_signals) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
            continue;
        struct sigaction sa {};
        sa.sa_handler = remove_and_end;
        sigfillset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
    }
}

void fill_closed_standard_descriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is fd itself: the ones below are open.
        const int opened = ::open("/dev/null", O_RDONLY | O_NOCTTY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

} // namespace platform
