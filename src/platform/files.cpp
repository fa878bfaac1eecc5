#include "platform/files.h"

#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/temp_files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The DOS failure code for what the system said.  `creating`: the call
// made a new file, so a missing name means a missing directory.
int failure_code(int err, bool creating)
{
    switch (err) {
    case ENOENT: return creating ? fail_path_not_found : fail_file_not_found;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return fail_path_not_found;
    case EMFILE:
    case ENFILE: return fail_too_many_files;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO: return fail_disk_write;
    default: return fail_access_denied;
    }
}

[[noreturn]] void fail(int code, const std::string& what, int err)
{
    throw RuntimeFailure(code, what + ": " + std::strerror(err));
}

std::string with_crlf(std::string_view line)
{
    std::string s(line);
    s += "\r\n";
    return s;
}

// A file system that cannot sync (EINVAL) has nothing to sync.
bool sync_ok(int fd)
{
    return ::fsync(fd) == 0 || errno == EINVAL;
}

void clear_nonblock(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// Closes a descriptor when it goes out of scope, unless released.
struct FdGuard {
    int fd = -1;
    FdGuard() = default;
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    ~FdGuard()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int release() { return std::exchange(fd, -1); }
};

struct PathParts {
    std::string dir;  // "." for a name without a directory
    std::string base; // empty for a name ending in '/'
};

PathParts split_path(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The file a name leads to: the symbolic links of its last part followed,
// so that a link's target is replaced and not the link (links among its
// directories need no following: the rename happens in the same
// directory).  False for a loop or a link too long to read.
bool follow_links(const std::string& path, std::string& target)
{
    constexpr int max_links = 40;
    target = path;
    std::vector<char> buf(PATH_MAX);
    for (int i = 0; i < max_links; ++i) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true; // not a link; what stands there is for the caller to find
        const ssize_t n = ::readlink(target.c_str(), buf.data(), buf.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= buf.size())
            return false;
        const std::string to(buf.data(), static_cast<std::size_t>(n));
        const std::size_t slash = target.find_last_of('/');
        if (to.front() == '/' || slash == std::string::npos)
            target = to;
        else
            target = target.substr(0, slash + 1) + to;
    }
    return false;
}

// New files get what the process's umask leaves of rw for everyone.
mode_t new_file_mode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Gives a replacement the owner and group of the file it replaces where the
// system lets it (root: always); otherwise the new file is the user's own.
// Done before the permissions are set, since a change of owner clears the
// set-user-ID bits.
void keep_owner(int fd, const struct stat& st)
{
    if (st.st_uid == ::geteuid() && st.st_gid == ::getegid())
        return;
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
        const int group_kept = ::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
        (void)group_kept;
    }
}

// In a sticky directory (/tmp, say) only the owner of a file, the owner of
// the directory and root may rename over it; anyone else who may write the
// file can only write it in place.
bool sticky_directory_keeps(const std::string& dir, const struct stat& file)
{
    struct stat d {};
    const uid_t me = ::geteuid();
    return me != 0 && file.st_uid != me && ::stat(dir.c_str(), &d) == 0 && (d.st_mode & S_ISVTX) != 0 &&
           d.st_uid != me;
}

// The temporary file's name: ".name.tmp-XXXXXX" beside the target, the
// name shortened (never inside a UTF-8 character) to keep within NAME_MAX.
std::string temp_template(const PathParts& p)
{
    constexpr std::string_view suffix = ".tmp-XXXXXX";
    std::size_t keep = std::min(p.base.size(), std::size_t{NAME_MAX} - 1 - suffix.size());
    while (keep > 0 && keep < p.base.size() && (static_cast<unsigned char>(p.base[keep]) & 0xC0) == 0x80)
        --keep;
    const std::string dir = p.dir == "/" ? "/" : p.dir + "/";
    return dir + "." + p.base.substr(0, keep) + std::string(suffix);
}

// The whole of a file that is small enough to keep in memory.
bool read_whole(const std::string& path, std::string& out)
{
    constexpr std::size_t max_kept = 16u << 20;
    out.clear();
    FdGuard in;
    in.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (in.fd < 0)
        return false;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(in.fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || out.size() + static_cast<std::size_t>(n) > max_kept)
            return false;
        if (n == 0)
            return true;
        out.append(chunk, static_cast<std::size_t>(n));
    }
}

// Syncs the directory so that the rename itself lasts; a file system that
// cannot do it has nothing more to make last.
void sync_directory(const std::string& dir)
{
    FdGuard d;
    d.fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d.fd >= 0)
        (void)::fsync(d.fd);
}

// Lines are written out in pieces of this size; written in place, this
// much is kept in memory before the lines go to the spool file.
constexpr std::size_t write_piece = 65536;
constexpr std::size_t in_place_kept = 256 * 1024;

// An unnamed file in the temporary directory, gone once it is closed.
int open_spool()
{
    const char* env = std::getenv("TMPDIR");
    const std::string dir = env != nullptr && *env != '\0' ? env : "/tmp";
#ifdef O_TMPFILE
    const int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
#endif
    std::string name = dir + "/.trovex-spool-XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0)
        ::unlink(name.c_str());
    return named;
}

// The lines kept in memory go out: to the temporary file, or written in
// place to the spool file.
void write_pending(TextOut& f)
{
    int& to = f.in_place ? f.spool_fd : f.fd;
    if (f.in_place && to < 0)
        to = open_spool();
    if (to < 0 || !write_all(to, f.pending)) {
        const int err = errno;
        abandon_replace(f);
        fail(fail_disk_write, "cannot write " + f.name, err);
    }
    f.pending.clear();
}

// Written in place: the spool file's lines, then those kept in memory.
bool write_spooled(TextOut& f)
{
    if (f.spool_fd >= 0) {
        if (::lseek(f.spool_fd, 0, SEEK_SET) != 0)
            return false;
        char chunk[write_piece];
        for (;;) {
            const ssize_t n = ::read(f.spool_fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            if (n == 0)
                break;
            if (!write_all(f.fd, std::string_view(chunk, static_cast<std::size_t>(n))))
                return false;
        }
    }
    return write_all(f.fd, f.pending);
}

// Writing in place: the lines go over the old contents at the end; a
// failure there puts the old contents back where they could be read.
void finish_in_place(TextOut& f)
{
    std::string old;
    const bool can_restore = read_whole(f.target, old);
    int err = 0;
    if (::ftruncate(f.fd, 0) != 0) {
        err = errno;
    } else if (!write_spooled(f) || !sync_ok(f.fd)) {
        err = errno;
        if (can_restore && ::ftruncate(f.fd, 0) == 0 && ::lseek(f.fd, 0, SEEK_SET) == 0 &&
            write_all(f.fd, old))
            (void)::fsync(f.fd);
    }
    if (err != 0) {
        abandon_replace(f);
        fail(failure_code(err, false), "cannot write " + f.name, err);
    }
    const int fd = std::exchange(f.fd, -1);
    f.pending.clear();
    f.in_place = false;
    if (f.spool_fd >= 0)
        ::close(std::exchange(f.spool_fd, -1));
    if (::close(fd) != 0 && errno != EINTR) {
        err = errno;
        fail(fail_disk_write, "cannot close " + f.name, err);
    }
}

} // namespace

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

OutputName classify_output_name(const std::string& path)
{
    std::string target;
    if (path.empty() || !follow_links(path, target))
        return OutputName::InvalidPath;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0)
        return S_ISREG(st.st_mode) ? OutputName::Regular : OutputName::NotRegular;
    // A directory we may not search hides what is there: the write says why
    // it cannot go on.
    if (errno == EACCES)
        return OutputName::Absent;
    if (errno != ENOENT)
        return OutputName::InvalidPath;
    const PathParts p = split_path(target);
    struct stat dir {};
    if (p.base.empty() || ::stat(p.dir.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))
        return OutputName::InvalidPath;
    return OutputName::Absent;
}

bool file_name_from_typed(std::string_view typed, std::string& name)
{
    name.clear();
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    for (char ch : typed) {
        const auto c = static_cast<std::uint8_t>(ch);
        if (c >= 0x20 && c < 0x7F) {
            name += ch; // printable ASCII is the same in every encoding
            continue;
        }
        const std::size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(cp437_to_unicode(c)), &state);
        if (n == static_cast<std::size_t>(-1))
            return false;
        name.append(bytes, n);
    }
    return true;
}

TextOut::~TextOut()
{
    abandon_replace(*this);
}

void begin_replace(TextOut& f, const std::string& path)
{
    abandon_replace(f);
    f.name = path;
    if (path.empty() || !follow_links(path, f.target))
        throw RuntimeFailure(fail_path_not_found, "invalid file name " + path);
    const PathParts parts = split_path(f.target);
    struct stat st {};
    const bool exists = ::stat(f.target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        const int err = errno;
        fail(failure_code(err, true), "cannot reach " + path, err);
    }
    if ((exists && !S_ISREG(st.st_mode)) || parts.base.empty())
        throw RuntimeFailure(exists ? fail_access_denied : fail_path_not_found, path + " is no regular file");

    // An existing file is replaced only where it may be written.  Opening it
    // for writing (it is not truncated) asks the system itself, which binds
    // root too: a read-only mount, an immutable or append-only file.
    FdGuard old;
    if (exists) {
        old.fd = ::open(f.target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (old.fd < 0) {
            const int err = errno;
            fail(failure_code(err, false), "cannot write " + path, err);
        }
        if (::fstat(old.fd, &st) != 0 || !S_ISREG(st.st_mode))
            throw RuntimeFailure(fail_access_denied, path + " is no regular file");
    }

    // Where the directory takes no new file, or no rename over this one,
    // but the file may be written, the only way to save is over it.
    auto write_in_place = [&] {
        clear_nonblock(old.fd);
        f.fd = old.release();
        f.in_place = true;
    };
    if (exists && sticky_directory_keeps(parts.dir, st)) {
        write_in_place();
        return;
    }
    std::string temp = temp_template(parts);
    const int fd = create_temporary(temp);
    if (fd < 0) {
        const int err = errno;
        if (exists && (err == EACCES || err == EPERM || err == EROFS)) {
            write_in_place();
            return;
        }
        fail(failure_code(err, true), "cannot create a file beside " + path, err);
    }
    f.fd = fd;
    f.temp = temp;

    mode_t mode = new_file_mode();
    if (exists) {
        keep_owner(fd, st);
        mode = st.st_mode & 07777;
    }
    if (::fchmod(fd, mode) != 0) {
        const int err = errno;
        abandon_replace(f);
        fail(fail_access_denied, "cannot set the permissions of " + path, err);
    }
}

void write_text_line(TextOut& f, std::string_view line)
{
    write_text_bytes(f, line);
    write_text_bytes(f, "\r\n");
}

void write_text_bytes(TextOut& f, std::string_view bytes)
{
    if (f.fd < 0)
        throw RuntimeFailure(fail_file_not_open, "file not open");
    if (!f.in_place && f.pending.empty() && bytes.size() >= write_piece) {
        // A large piece goes out as it is, not copied first.
        if (!write_all(f.fd, bytes)) {
            const int err = errno;
            abandon_replace(f);
            fail(fail_disk_write, "cannot write " + f.name, err);
        }
        return;
    }
    f.pending += bytes;
    if (f.pending.size() >= (f.in_place ? in_place_kept : write_piece))
        write_pending(f);
}

namespace {

// The temporary file written out, synced and closed, ready to be renamed.
void complete_temporary(TextOut& f)
{
    if (!f.pending.empty())
        write_pending(f);
    if (!sync_ok(f.fd)) {
        const int err = errno;
        abandon_replace(f);
        fail(fail_disk_write, "cannot write " + f.name, err);
    }
    const int fd = std::exchange(f.fd, -1);
    if (::close(fd) != 0 && errno != EINTR) {
        const int err = errno;
        abandon_replace(f);
        fail(fail_disk_write, "cannot close " + f.name, err);
    }
}

void rename_completed(TextOut& f)
{
    if (!rename_temporary(f.temp, f.target)) {
        const int err = errno;
        abandon_replace(f);
        fail(failure_code(err, false), "cannot replace " + f.name, err);
    }
    f.temp.clear();
    sync_directory(split_path(f.target).dir);
}

} // namespace

void finish_replace(TextOut& f)
{
    if (f.fd < 0)
        throw RuntimeFailure(fail_file_not_open, "file not open");
    if (f.in_place) {
        finish_in_place(f);
        return;
    }
    complete_temporary(f);
    rename_completed(f);
}

TextOut& stage_file(StagedFiles& s, const std::string& path)
{
    s.files.push_back(std::make_unique<TextOut>());
    try {
        begin_replace(*s.files.back(), path);
    } catch (...) {
        s.files.pop_back();
        throw;
    }
    return *s.files.back();
}

void commit_staged(StagedFiles& s)
{
    try {
        // What can fail is done for every file before any is put in place:
        // the writing out, then the files written over in place (each puts
        // its old contents back when it fails), and only then the renames.
        for (auto& f : s.files)
            if (f->fd < 0)
                throw RuntimeFailure(fail_file_not_open, "file not open");
        for (auto& f : s.files)
            if (!f->in_place)
                complete_temporary(*f);
        for (auto& f : s.files)
            if (f->in_place)
                finish_in_place(*f);
        // Each put in place so that it can be undone: when one cannot be,
        // those before it are taken back.
        struct Put {
            TextOut* f;
            bool exchanged;
        };
        std::vector<Put> put;
        for (auto& f : s.files) {
            if (f->temp.empty())
                continue;
            bool exchanged = false;
            if (!put_temporary(f->temp, f->target, exchanged)) {
                const int err = errno;
                for (auto p = put.rbegin(); p != put.rend(); ++p)
                    take_back_temporary(p->f->temp, p->f->target, p->exchanged);
                fail(failure_code(err, false), "cannot replace " + f->name, err);
            }
            put.push_back({f.get(), exchanged});
        }
        for (const Put& p : put) {
            if (p.exchanged)
                remove_temporary(p.f->temp); // the old file
            p.f->temp.clear();
            sync_directory(split_path(p.f->target).dir);
        }
    } catch (...) {
        discard_staged(s);
        throw;
    }
    s.files.clear();
}

void discard_staged(StagedFiles& s) noexcept
{
    for (auto& f : s.files)
        abandon_replace(*f);
    s.files.clear();
}

void abandon_replace(TextOut& f) noexcept
{
    if (f.fd >= 0)
        ::close(f.fd);
    f.fd = -1;
    if (f.spool_fd >= 0)
        ::close(f.spool_fd);
    f.spool_fd = -1;
    if (!f.temp.empty())
        remove_temporary(f.temp);
    f.temp.clear();
    f.in_place = false;
    f.pending.clear();
}

void replace_file(const std::string& path, const std::vector<std::string>& lines)
{
    TextOut f;
    begin_replace(f, path);
    for (const std::string& line : lines)
        write_text_line(f, line);
    finish_replace(f);
}

bool same_file(const std::string& a, const std::string& b)
{
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

TextIn::~TextIn()
{
    close_text_in(*this);
}

bool open_text_in(TextIn& f, const std::string& path)
{
    close_text_in(f);
    // O_NONBLOCK: a FIFO would otherwise wait here for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    clear_nonblock(fd);
    f.fd = fd;
    f.name = path;
    f.buffer.clear();
    f.pos = 0;
    f.at_eof = false;
    return true;
}

bool read_text_line(TextIn& f, std::string& line, std::size_t max_len)
{
    line.clear();
    bool started = false; // part of this line was already taken from the buffer
    auto take = [&](std::size_t n) {
        if (line.size() < max_len)
            line.append(f.buffer, f.pos, std::min(n, max_len - line.size()));
        f.pos += n;
    };
    for (;;) {
        const std::size_t end = f.buffer.find_first_of("\r\n", f.pos);
        if (end != std::string::npos && (f.buffer[end] == '\n' || end + 1 < f.buffer.size() || f.at_eof)) {
            std::size_t skip = 1;
            if (f.buffer[end] == '\r' && end + 1 < f.buffer.size() && f.buffer[end + 1] == '\n')
                skip = 2;
            take(end - f.pos);
            f.pos += skip;
            return true;
        }
        if (f.at_eof) {
            if (f.pos == f.buffer.size())
                return started;
            take(f.buffer.size() - f.pos);
            return true;
        }
        // No whole line end yet: keep only what the line can hold (and a
        // last CR, which may be the start of CR LF).
        const std::size_t keep = end == std::string::npos ? 0 : 1;
        if (f.buffer.size() - f.pos > keep) {
            take(f.buffer.size() - f.pos - keep);
            started = true;
        }
        f.buffer.erase(0, f.pos);
        f.pos = 0;
        constexpr std::size_t chunk = 65536;
        const std::size_t had = f.buffer.size();
        f.buffer.resize(had + chunk);
        const ssize_t n = f.fd >= 0 ? ::read(f.fd, f.buffer.data() + had, chunk) : 0;
        f.buffer.resize(had + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            throw RuntimeFailure(fail_disk_read, "cannot read " + f.name + ": " + std::strerror(err));
        }
        if (n == 0)
            f.at_eof = true;
    }
}

void rewind_text_in(TextIn& f)
{
    if (f.fd < 0)
        throw RuntimeFailure(fail_file_not_open, "file not open");
    if (::lseek(f.fd, 0, SEEK_SET) != 0) {
        const int err = errno;
        fail(fail_disk_read, "cannot read " + f.name + " again", err);
    }
    f.buffer.clear();
    f.pos = 0;
    f.at_eof = false;
}

void close_text_in(TextIn& f)
{
    if (f.fd >= 0)
        ::close(f.fd);
    f.fd = -1;
    f.buffer.clear();
    f.pos = 0;
    f.at_eof = false;
}

PrinterChannel::~PrinterChannel()
{
    printer_close(*this);
}

void printer_write_line(PrinterChannel& p, std::string_view line)
{
    if (p.fd < 0) {
        // O_NONBLOCK: a FIFO that nobody reads fails at once (ENXIO) instead
        // of waiting for a reader that may never come.
        const int fd =
            ::open(p.path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
        if (fd < 0) {
            const int err = errno;
            fail(fail_device_write,
                 err == ENXIO ? "nobody reads the printer FIFO " + p.path
                              : "cannot open the printer spool " + p.path,
                 err);
        }
        // The lines then wait for a slow reader, as for a slow printer.
        clear_nonblock(fd);
        p.fd = fd;
    }
    if (!write_all(p.fd, with_crlf(line))) {
        const int err = errno;
        fail(fail_device_write, "cannot write the printer spool " + p.path, err);
    }
}

void printer_close(PrinterChannel& p)
{
    if (p.fd >= 0)
        ::close(p.fd);
    p.fd = -1;
}

} // namespace platform
