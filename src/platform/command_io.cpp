#include "platform/command_io.h"

#include "platform/files.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Reads fd to its end (blocking) after the bytes already in bytes.
bool read_to_end(int fd, std::string& bytes, std::string& why, std::size_t limit)
{
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            why = std::strerror(errno);
            return false;
        }
        if (n == 0)
            return true;
        bytes.append(chunk, static_cast<std::size_t>(n));
        if (bytes.size() > limit) {
            why = "it is too large for a netlist";
            return false;
        }
    }
}

// Why a file of this type is no netlist to read; "" when it may be read.
std::string unreadable_type(mode_t mode)
{
    if (S_ISDIR(mode))
        return "it is a directory";
    if (S_ISSOCK(mode))
        return "it is a socket, not a netlist file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device, not a netlist file";
    if (!S_ISREG(mode) && !S_ISFIFO(mode))
        return "it is not a regular file";
    return "";
}

// A program blocked opening the FIFO for writing is woken by our open but
// may not have run yet: give it a moment (poll wakes as soon as a writer
// opens, while a FIFO nobody writes stays silent) before taking the FIFO
// for one without a writer.
bool writer_arrives(int fd)
{
    pollfd p{fd, POLLIN, 0};
    int r = -1;
    do
        r = ::poll(&p, 1, 200);
    while (r < 0 && errno == EINTR);
    return r > 0;
}

} // namespace

bool read_whole_file(const std::string& path, std::string& bytes, std::string& why, std::size_t limit)
{
    bytes.clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (why = unreadable_type(st.st_mode); !why.empty())
        return false;
    // Never blocks: a FIFO opens at once with or without a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = false;
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
    } else if (why = unreadable_type(st.st_mode); why.empty()) {
        ok = true;
        if (S_ISFIFO(st.st_mode)) {
            // End of file at once: no program has the FIFO open for
            // writing.  Data, or none yet (EAGAIN): a writer is there, and
            // what it writes is read to its end.
            char first[4096];
            ssize_t n = -1;
            do
                n = ::read(fd, first, sizeof first);
            while (n < 0 && errno == EINTR);
            if (n == 0 && writer_arrives(fd)) {
                // A writer that was waiting in its open() for a reader
                // has come in since.
                do
                    n = ::read(fd, first, sizeof first);
                while (n < 0 && errno == EINTR);
            }
            if (n == 0) {
                why = "it is a FIFO with no program writing to it";
                ok = false;
            } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                why = std::strerror(errno);
                ok = false;
            } else if (n > 0) {
                bytes.append(first, static_cast<std::size_t>(n));
            }
        }
        if (ok) {
            const int flags = ::fcntl(fd, F_GETFL);
            ok = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
            if (!ok)
                why = std::strerror(errno);
        }
        ok = ok && read_to_end(fd, bytes, why, limit);
    }
    ::close(fd);
    if (!ok)
        bytes.clear();
    return ok;
}

bool read_standard_input(std::string& bytes, std::string& why, std::size_t limit)
{
    bytes.clear();
    struct stat st {};
    if (::fstat(STDIN_FILENO, &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (::isatty(STDIN_FILENO)) {
        why = "it is a terminal: give a file, or pipe or redirect a netlist into standard input";
        return false;
    }
    // A pipe, a FIFO, a regular file or a socket another program writes:
    // read to its end.
    if (S_ISDIR(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
        why = unreadable_type(st.st_mode);
        return false;
    }
    const bool ok = read_to_end(STDIN_FILENO, bytes, why, limit);
    if (!ok)
        bytes.clear();
    return ok;
}

bool is_standard_input_file(const std::string& path)
{
    struct stat in {};
    struct stat out {};
    return ::fstat(STDIN_FILENO, &in) == 0 && S_ISREG(in.st_mode) && ::stat(path.c_str(), &out) == 0 &&
           in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

int stdout_columns()
{
    struct winsize ws {};
    if (::isatty(STDOUT_FILENO) && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0)
        return ws.ws_col;
    return 80;
}

bool utf8_locale()
{
    if (!std::setlocale(LC_CTYPE, ""))
        return false;
    const char* codeset = ::nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

bool write_stdout(std::string_view text)
{
    return write_all(STDOUT_FILENO, text);
}

bool write_stderr(std::string_view text)
{
    return write_all(STDERR_FILENO, text);
}

} // namespace platform
