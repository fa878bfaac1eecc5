#include "platform/files.h"

#include "platform/failure.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

int open_failure_code(int err)
{
    switch (err) {
    case ENOENT: return fail_file_not_found;
    case ENOTDIR: return fail_path_not_found;
    case EMFILE:
    case ENFILE: return fail_too_many_files;
    case ENOSPC:
    case EDQUOT:
    case EIO: return fail_disk_write;
    default: return fail_access_denied;
    }
}

// Writes all bytes, retrying short writes and interrupted calls.
bool write_all(int fd, std::string_view data)
{
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string with_crlf(std::string_view line)
{
    std::string s(line);
    s += "\r\n";
    return s;
}

} // namespace

TextOut::~TextOut()
{
    if (fd >= 0)
        ::close(fd);
}

bool file_exists(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    bool regular = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    ::close(fd);
    return regular;
}

CreateResult create_text_file(TextOut& f, const std::string& path)
{
    if (f.fd >= 0)
        close_text_file(f);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        int err = errno;
        if (err == ENOENT || err == ENOTDIR || err == EISDIR || path.empty())
            return CreateResult::PathNotFound;
        throw RuntimeFailure(open_failure_code(err), "cannot create " + path + ": " + std::strerror(err));
    }
    f.fd = fd;
    f.name = path;
    return CreateResult::Ok;
}

void write_text_line(TextOut& f, std::string_view line)
{
    if (f.fd < 0)
        throw RuntimeFailure(fail_file_not_open, "file not open");
    if (!write_all(f.fd, with_crlf(line))) {
        int err = errno;
        throw RuntimeFailure(fail_disk_write, "cannot write " + f.name + ": " + std::strerror(err));
    }
}

void close_text_file(TextOut& f)
{
    if (f.fd < 0)
        return;
    int fd = f.fd;
    f.fd = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        int err = errno;
        throw RuntimeFailure(fail_disk_write, "cannot close " + f.name + ": " + std::strerror(err));
    }
}

void replace_file(const std::string& path, const std::vector<std::string>& lines)
{
    TextOut f;
    if (create_text_file(f, path) != CreateResult::Ok)
        throw RuntimeFailure(fail_path_not_found, "cannot create " + path);
    for (const std::string& line : lines)
        write_text_line(f, line);
    close_text_file(f);
}

bool same_file(const std::string& a, const std::string& b)
{
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

namespace {

std::string directory_of(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

OutputName classify_output(const std::string& path, int links_left)
{
    if (path.empty())
        return OutputName::MissingDirectory;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return S_ISREG(st.st_mode) ? OutputName::RegularFile : OutputName::NotRegular;
    if (errno != ENOENT)
        return OutputName::MissingDirectory;
    // A link to nothing: the file would be made where it points.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        std::string target(4096, '\0');
        ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || links_left == 0)
            return OutputName::MissingDirectory;
        target.resize(static_cast<std::size_t>(n));
        if (target[0] != '/')
            target = directory_of(path) + "/" + target;
        return classify_output(target, links_left - 1);
    }
    // Nothing of that name: the file can be made when its directory exists.
    if (path.back() != '/' && ::stat(directory_of(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return OutputName::Absent;
    return OutputName::MissingDirectory;
}

} // namespace

OutputName classify_output_name(const std::string& path) { return classify_output(path, 8); }

bool open_text_in(TextIn& f, const std::string& path)
{
    close_text_in(f);
    // Non-blocking, so that a FIFO without a writer is refused, not waited on.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    f.fd = fd;
    f.name = path;
    f.buffer.clear();
    f.at_eof = false;
    return true;
}

bool read_text_line(TextIn& f, std::string& line, std::size_t max_len)
{
    line.clear();
    bool started = false; // part of this line was already taken from the buffer
    auto take = [&](std::size_t n) {
        if (line.size() < max_len)
            line.append(f.buffer, 0, std::min(n, max_len - line.size()));
        f.buffer.erase(0, n);
    };
    for (;;) {
        std::size_t end = f.buffer.find_first_of("\r\n");
        if (end != std::string::npos && (f.buffer[end] == '\n' || end + 1 < f.buffer.size() || f.at_eof)) {
            std::size_t skip = 1;
            if (f.buffer[end] == '\r' && end + 1 < f.buffer.size() && f.buffer[end + 1] == '\n')
                skip = 2;
            take(end);
            f.buffer.erase(0, skip);
            return true;
        }
        if (f.at_eof) {
            if (f.buffer.empty())
                return started;
            take(f.buffer.size());
            return true;
        }
        // No whole line end yet: keep only what the line can hold (and a
        // last CR, which may be the start of CR LF).
        std::size_t keep = end == std::string::npos ? 0 : 1;
        if (f.buffer.size() > keep) {
            take(f.buffer.size() - keep);
            started = true;
        }
        char chunk[4096];
        ssize_t n = f.fd >= 0 ? ::read(f.fd, chunk, sizeof chunk) : 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int err = errno;
            throw RuntimeFailure(fail_disk_read, "cannot read " + f.name + ": " + std::strerror(err));
        }
        if (n == 0)
            f.at_eof = true;
        else
            f.buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

void close_text_in(TextIn& f)
{
    if (f.fd >= 0)
        ::close(f.fd);
    f.fd = -1;
    f.buffer.clear();
    f.at_eof = false;
}

void printer_write_line(PrinterChannel& p, std::string_view line)
{
    if (p.fd < 0) {
        p.fd = ::open(p.path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        if (p.fd < 0) {
            int err = errno;
            throw RuntimeFailure(fail_device_write, "cannot open the printer spool " + p.path + ": " +
                                                        std::strerror(err));
        }
    }
    if (!write_all(p.fd, with_crlf(line))) {
        int err = errno;
        throw RuntimeFailure(fail_device_write, "cannot write the printer spool " + p.path + ": " +
                                                    std::strerror(err));
    }
}

void printer_close(PrinterChannel& p)
{
    if (p.fd >= 0)
        ::close(p.fd);
    p.fd = -1;
}

} // namespace platform
