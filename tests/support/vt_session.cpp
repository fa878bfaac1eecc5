/*
 * Runs a program on a pseudo-terminal and plays the terminal for it, with libvterm keeping the
 * screen that tests read back. Output travels from the pty through drain and take_in into
 * libvterm, while replies collect in s.answer until flush_answer writes them to the program. The
 * waiting calls are loops around vt_pump, so a program's output is taken in just while such a
 * call, or a write, is running. A session must first be set up by vt_start, which forks the
 * program, or by vt_open_screen, which makes a bare screen for vt_feed. Callbacks hold the
 * session's address, so it must not move afterwards.
 */
#include "support/vt_session.h"

#include "shell/title_screen.h"

#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vt {

namespace {

using clock_type = std::chrono::steady_clock;

// Shared by vt_make_temp_dir and vt_remove_temp_dir: the second deletes nothing whose path does
// not start with this text.
const char temp_prefix[] = "/tmp/trovex-e2e-";

// With 0.3 ms to go this gives 1, so callers can take 0 to mean that the deadline has passed.
int ms_left(clock_type::time_point deadline)
{
    // Rounded up, so that a wait never ends before its time.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock_type::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

clock_type::time_point after_ms(int ms)
{
    return clock_type::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms);
}

// libvterm hands the terminal's replies (device attributes, cursor position
// reports, key presses) here; they go to the program on the next flush.
void on_output(const char* bytes, std::size_t len, void* user)
{
    // This runs in the middle of a libvterm call, so the bytes are queued here rather than written
    // to the pty.
    static_cast<VtSession*>(user)->answer.append(bytes, len);
}

int on_settermprop(VTermProp prop, VTermValue* val, void* user)
{
    auto& s = *static_cast<VtSession*>(user);
    switch (prop) {
    case VTERM_PROP_CURSORVISIBLE: s.cursor_visible = val->boolean != 0; break;
    case VTERM_PROP_ALTSCREEN: s.alt_screen = val->boolean != 0; break;
    case VTERM_PROP_TITLE: s.title = val->string ? val->string : ""; break;
    default: break;
    }
    return 1;
}

int on_bell(void* user)
{
    ++static_cast<VtSession*>(user)->bell_count;
    return 1;
}

// The entries are positional and must keep libvterm's order. Damage and scrolling need no callback
// because cells are read from the screen on request.
const VTermScreenCallbacks screen_callbacks = {
    nullptr, // damage
    nullptr, // moverect
    nullptr, // movecursor
    on_settermprop, on_bell,
    nullptr, // resize
    nullptr, // sb_pushline
    nullptr, // sb_popline
};

// Takes in bytes the program wrote: kept, counted and given to libvterm,
// except device attributes and cursor position requests when the test
// answers those itself.
void take_in(VtSession& s, const char* bytes, std::size_t len)
{
    // Counting and keeping come before the requests are cut out, so raw_output also holds requests
    // that libvterm never sees.
    s.bytes_received += len;
    if (s.keep_raw_output)
        s.raw_output.append(bytes, len);
    struct Request {
        std::string_view bytes;
        int* count;
        const std::optional<std::string>* answer;
    };
    // Both spellings of the device attributes request share one counter and one answer.
    const Request requests[] = {{"\x1b[c", &s.attribute_requests, &s.device_attributes},
                                {"\x1b[0c", &s.attribute_requests, &s.device_attributes},
                                {"\x1b[6n", &s.position_requests, &s.cursor_position}};
    std::string_view data(bytes, len);
    for (;;) {
        // Finds the earliest request of any kind, so that answers keep the order of the questions.
        // npos is the largest size_t, so a failed find never passes i < at. In "ab", ESC[6n, "cd",
        // ESC[c the matches are at 2 and 8: the position request is handled first, and the next
        // search starts after its 4 bytes, at "cd".
        std::size_t at = std::string_view::npos;
        const Request* found = nullptr;
        for (const Request& r : requests) {
            const std::size_t i = data.find(r.bytes);
            if (i < at) {
                at = i;
                found = &r;
            }
        }
        if (found == nullptr)
            break;
        ++*found->count;
        const std::size_t request = found->bytes.size();
        // The text before the request goes in first, so any reply it causes is queued ahead of the
        // test's own answer. The request itself is withheld, or libvterm would answer it as well.
        if (*found->answer) {
            vterm_input_write(s.term, data.data(), at);
            s.answer += **found->answer;
        } else {
            vterm_input_write(s.term, data.data(), at + request); // libvterm answers
        }
        data.remove_prefix(at + request);
    }
    vterm_input_write(s.term, data.data(), data.size());
}

// Writes all of bytes to the pty.  While the program does not read, its own
// output may be what blocks it, so output is taken in between attempts.
bool write_all(VtSession& s, const char* bytes, std::size_t len, int timeout_ms)
{
    // One deadline covers the whole string, however many partial writes it takes.
    const auto deadline = after_ms(timeout_ms);
    while (len > 0) {
        // The pty is non-blocking (set in vt_start), so this may write a part of the bytes or fail
        // with EAGAIN instead of hanging.
        const ssize_t n = ::write(s.fd, bytes, len);
        if (n > 0) {
            bytes += n;
            len -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        const int left = ms_left(deadline);
        if (left == 0)
            return false;
        // Waits for room or for output, at most 10 ms at a time, so that the deadline is looked at
        // again.
        pollfd p{s.fd, POLLOUT | POLLIN, 0};
        const int r = ::poll(&p, 1, left < 10 ? left : 10);
        if (r > 0 && (p.revents & POLLIN)) {
            // Take output in without flushing answers (we are flushing now).
            char buf[4096];
            const ssize_t got = ::read(s.fd, buf, sizeof buf);
            if (got > 0)
                take_in(s, buf, static_cast<std::size_t>(got));
        }
        if (r > 0 && (p.revents & (POLLHUP | POLLERR)) && !(p.revents & POLLOUT))
            return false;
    }
    return true;
}

// The limit of four rounds keeps a program that goes on asking from holding the caller here;
// replies still queued after that wait for the next flush.
void flush_answer(VtSession& s)
{
    // Replies generated while writing them are sent in the next round.
    for (int round = 0; round < 4 && !s.answer.empty() && s.fd >= 0; ++round) {
        // The queue is swapped out first because write_all may take in output, which can append
        // new replies to s.answer while the old ones are being written.
        std::string pending;
        pending.swap(s.answer);
        if (!write_all(s, pending.data(), pending.size(), 1000))
            return;
    }
}

bool press(VtSession& s, VTermKey key)
{
    if (!s.term || s.fd < 0)
        return false;
    // Replies already queued go out before the key, and s.answer is then free to catch the key's
    // own bytes. libvterm picks those bytes by the modes the program has set, such as application
    // cursor keys.
    flush_answer(s);
    vterm_keyboard_key(s.term, key, VTERM_MOD_NONE);
    std::string bytes;
    bytes.swap(s.answer);
    return write_all(s, bytes.data(), bytes.size(), 2000);
}

// Searches PATH in the parent, because execve does not search and the forked child should do as
// little as possible. A name with a slash is used as it is; if relative, it is resolved after the
// child's chdir.
std::string find_program(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return program;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // The <= lets an empty last entry be seen: for "/bin:" the second round starts at 5, the
    // string's length, and gives an empty entry, which stands for the current directory.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (dir.empty())
            dir = ".";
        const std::string candidate = dir + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    // With no match the bare name goes to execve, and vt_start reports the error if that fails.
    return program;
}

std::string env_name(const std::string& entry)
{
    return entry.substr(0, entry.find('='));
}

// Drops every entry of the same name, then adds the new one if it has a value. "TERM=xterm"
// therefore replaces TERM, while a bare "LINES" removes LINES.
void env_set(std::vector<std::string>& env, const std::string& entry)
{
    const std::string name = env_name(entry);
    std::erase_if(env, [&](const std::string& e) { return env_name(e) == name; });
    if (entry.find('=') != std::string::npos)
        env.push_back(entry);
}

std::vector<std::string> child_environment(const std::vector<std::string>& extra_env)
{
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e)
        env.emplace_back(*e);
    // ncurses takes LINES and COLUMNS over the pty's window size.
    env_set(env, "LINES");
    env_set(env, "COLUMNS");
    // The terminal is libvterm, whatever runs the tests.
    for (const char* name : {"TERM_PROGRAM", "TERM_PROGRAM_VERSION", "LC_TERMINAL", "LC_TERMINAL_VERSION",
                             "COLORTERM", "VTE_VERSION", "KITTY_WINDOW_ID", "KONSOLE_VERSION", "WT_SESSION",
                             "TMUX", "STY", "MLTERM", "ALACRITTY_LOG"})
        env_set(env, name);
    env_set(env, "TERM=xterm-256color");
    env_set(env, "LANG=C.UTF-8");
    env_set(env, "LC_ALL=C.UTF-8");
    // The caller's entries come last so that they win over the settings above; a bare name among
    // them unsets a variable.
    for (const auto& e : extra_env)
        env_set(env, e);
    return env;
}

// Each further byte carries six bits of the code. For example U+2588 takes the three-byte branch
// and becomes E2 96 88.
void append_utf8(std::string& out, char32_t c)
{
    const auto u = static_cast<std::uint32_t>(c);
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// The pixel size lets a program work out the size of a cell: with cell_width 8, 80 columns are
// reported as 640 pixels.
winsize window_size(const VtSession& s, int cols, int rows)
{
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_xpixel = static_cast<unsigned short>(cols * s.cell_width);
    ws.ws_ypixel = static_cast<unsigned short>(rows * s.cell_height);
    return ws;
}

bool get_cell(const VtSession& s, int row, int col, VTermScreenCell& cell)
{
    if (!s.screen || row < 0 || row >= s.rows || col < 0 || col >= s.cols)
        return false;
    VTermPos pos{row, col};
    return vterm_screen_get_cell(s.screen, pos, &cell) != 0;
}

bool is_continuation(const VTermScreenCell& cell)
{
    // libvterm marks the second column of a double-width character with -1 in place of a
    // character.
    return cell.chars[0] == static_cast<std::uint32_t>(-1);
}

VtColour make_colour(const VtSession& s, const VTermColor& c, bool foreground)
{
    VtColour out;
    out.is_default = foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c);
    out.is_indexed = VTERM_COLOR_IS_INDEXED(&c);
    out.index = out.is_indexed ? c.indexed.idx : -1;
    // The conversion overwrites its argument, so it works on a copy. The result carries both the
    // palette index (-1 if there is none) and the resolved RGB values.
    VTermColor rgb = c;
    vterm_screen_convert_color_to_rgb(s.screen, &rgb);
    out.r = rgb.rgb.red;
    out.g = rgb.rgb.green;
    out.b = rgb.rgb.blue;
    return out;
}

// Row text with, for each byte of it, the screen column it came from.
std::string row_text_with_columns(const VtSession& s, int row, std::vector<int>* columns)
{
    std::string out;
    if (row < 0 || row >= s.rows)
        return out;
    for (int col = 0; col < s.cols; ++col) {
        VTermScreenCell cell{};
        if (!get_cell(s, row, col, cell) || is_continuation(cell))
            continue;
        // A cell that was never written counts as a space, so the texts after it keep their
        // distance.
        if (cell.chars[0] == 0) {
            out += ' ';
        } else {
            for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
                append_utf8(out, static_cast<char32_t>(cell.chars[i]));
        }
        // Gives each byte just added this cell's column. If "é" is in column 0 and "x" in column
        // 1, the text has three bytes and columns becomes 0, 0, 1.
        if (columns)
            columns->resize(out.size(), col);
    }
    return out;
}

// Takes in what the pty holds right now, but stops after the first chunk
// once the deadline has passed: a program that writes without pause must
// not keep the caller past its timeout.
std::size_t drain(VtSession& s, clock_type::time_point deadline)
{
    std::size_t total = 0;
    char buf[16384];
    // The test for total == 0 allows a read even when the deadline is already over, so a call made
    // late still makes progress.
    while (!s.eof && (total == 0 || clock_type::now() < deadline)) {
        const ssize_t n = ::read(s.fd, buf, sizeof buf);
        if (n > 0) {
            const auto len = static_cast<std::size_t>(n);
            total += len;
            take_in(s, buf, len);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // 0 or EIO: every holder of the slave side has closed it.
        s.eof = true;
    }
    return total;
}

// Clearing pid matters once the child is reaped: the system may reuse the number, and the
// destructor must not signal a stranger. A death by signal is given as shells do, so SIGKILL (9)
// yields 137.
void record_status(VtSession& s, int wstatus)
{
    s.exited = true;
    s.pid = -1;
    if (WIFEXITED(wstatus)) {
        s.exit_status = WEXITSTATUS(wstatus);
    } else if (WIFSIGNALED(wstatus)) {
        s.killed_by_signal = true;
        s.term_signal = WTERMSIG(wstatus);
        s.exit_status = 128 + s.term_signal;
    }
}

// Never blocks, and once the status is recorded it just returns true, since a child can be reaped
// a single time.
bool try_reap(VtSession& s)
{
    if (s.exited)
        return true;
    if (s.pid <= 0)
        return false;
    int wstatus = 0;
    const pid_t r = ::waitpid(s.pid, &wstatus, WNOHANG);
    if (r == s.pid) {
        record_status(s, wstatus);
        return true;
    }
    return false;
}

} // namespace

VtSession::~VtSession()
{
    // The pid > 1 test matters because kill with -1 would signal every process the user may
    // signal.
    if (pid > 1 && !exited) {
        ::kill(-pid, SIGKILL); // the child leads its own process group
        ::kill(pid, SIGKILL);
        // Reaps the child so that it does not stay a zombie, but gives up after 500 waits of 10
        // ms, about five seconds.
        for (int i = 0; i < 500; ++i) {
            int wstatus = 0;
            const pid_t r = ::waitpid(pid, &wstatus, WNOHANG);
            if (r == pid || (r < 0 && errno != EINTR))
                break;
            ::usleep(10000);
        }
    }
    if (fd >= 0)
        ::close(fd);
    if (term)
        vterm_free(term);
}

bool vt_start(VtSession& s, const std::string& program, const std::vector<std::string>& args, int cols,
              int rows, const std::string& cwd, const std::vector<std::string>& extra_env)
{
    // A session serves one run: term stays set after the program ends, so a second start is
    // refused.
    if (s.term || s.fd >= 0 || s.pid > 0) {
        s.error = "session already started";
        return false;
    }
    if (cols <= 0 || rows <= 0 || cols > 1000 || rows > 1000) {
        s.error = "bad window size";
        return false;
    }

    // Everything the child needs is built before fork: it only calls
    // async-signal-safe functions until exec.
    const std::string path = find_program(program);
    std::vector<std::string> argv_store;
    argv_store.push_back(program);
    argv_store.insert(argv_store.end(), args.begin(), args.end());
    // These pointers lead into argv_store, which must be complete by now and stay unchanged until
    // the fork, since growing it could move the strings. The same holds for envp and env_store.
    std::vector<char*> argv;
    for (auto& a : argv_store)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_store = child_environment(extra_env);
    std::vector<char*> envp;
    for (auto& e : env_store)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // The child reports a failed chdir or exec through this pipe; a
    // successful exec closes it.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        s.error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }

    winsize ws = window_size(s, cols, rows);
    int master = -1;
    // forkpty makes the child a session leader with the pty as its controlling terminal, which is
    // what lets the destructor kill the whole group by -pid. The window size is in place before
    // the program can ask for it.
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) {
        s.error = std::string("forkpty: ") + std::strerror(errno);
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (pid == 0) {
        ::close(report[0]);
        // Every signal at its default, as a terminal starts its shell,
        // whatever this process was started with.
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        // Ignored signals and the signal mask survive execve, so both are reset here. The
        // dispositions of SIGKILL and SIGSTOP cannot be changed.
        for (int sig = 1; sig < NSIG; ++sig) {
            if (sig != SIGKILL && sig != SIGSTOP)
                ::sigaction(sig, &dfl, nullptr);
        }
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        int err = 0;
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) {
            err = errno;
        } else {
            ::execve(path.c_str(), argv.data(), envp.data());
            err = errno;
        }
        // Reached just when chdir or execve failed. Leaving by _exit keeps the forked copy from
        // running the parent's exit handlers or flushing its buffers.
        ssize_t ignored = ::write(report[1], &err, sizeof err);
        (void)ignored;
        ::_exit(127);
    }

    ::close(report[1]);
    int child_err = 0;
    ssize_t got = 0;
    // Blocks until the child sends its errno or a successful exec closes the pipe, which reads as
    // 0 bytes. The parent's own write end had to be closed first, or that end of file would never
    // come.
    do {
        got = ::read(report[0], &child_err, sizeof child_err);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);

    // Stored before the exec result is looked at, so that a failed start is also reaped below and
    // cleaned up by the destructor. The pty is then made non-blocking, which drain and write_all
    // rely on to stop at EAGAIN.
    s.fd = master;
    s.pid = pid;
    s.cols = cols;
    s.rows = rows;
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);

    s.term = vterm_new(rows, cols);
    vterm_set_utf8(s.term, 1);
    vterm_output_set_callback(s.term, on_output, &s);
    s.screen = vterm_obtain_screen(s.term);
    vterm_screen_set_callbacks(s.screen, &screen_callbacks, &s);
    vterm_screen_enable_altscreen(s.screen, 1);
    // The reset comes after the callbacks are set, because it reports the initial properties, such
    // as cursor visibility, through them.
    vterm_screen_reset(s.screen, 1);

    if (got == static_cast<ssize_t>(sizeof child_err)) {
        s.error = (cwd.empty() ? "" : "chdir " + cwd + " or ") + std::string("exec ") + path + ": " +
                  std::strerror(child_err);
        int status = 0;
        vt_wait_exit(s, 2000, status);
        return false;
    }
    return true;
}

// No pty is involved here: replies to what vt_feed passes in stay in s.answer, and the calls that
// need a program return at once.
bool vt_open_screen(VtSession& s, int cols, int rows)
{
    if (s.term || cols <= 0 || rows <= 0 || cols > 1000 || rows > 1000)
        return false;
    s.cols = cols;
    s.rows = rows;
    s.term = vterm_new(rows, cols);
    vterm_set_utf8(s.term, 1);
    vterm_output_set_callback(s.term, on_output, &s);
    s.screen = vterm_obtain_screen(s.term);
    vterm_screen_set_callbacks(s.screen, &screen_callbacks, &s);
    vterm_screen_reset(s.screen, 1);
    return true;
}

void vt_feed(VtSession& s, const std::string& bytes)
{
    if (s.term)
        take_in(s, bytes.data(), bytes.size());
}

std::size_t vt_pump(VtSession& s, int timeout_ms)
{
    if (s.fd < 0 || !s.term)
        return 0;
    // Replies go out before the wait, since the program may write nothing more until it has them.
    flush_answer(s);
    if (s.eof)
        return 0;
    // Even a zero timeout takes in a backlog, for up to 50 ms.
    const auto deadline = after_ms(timeout_ms < 50 ? 50 : timeout_ms);
    pollfd p{s.fd, POLLIN, 0};
    int r = 0;
    do {
        r = ::poll(&p, 1, timeout_ms < 0 ? 0 : timeout_ms);
    } while (r < 0 && errno == EINTR);
    if (r <= 0)
        return 0;
    const std::size_t n = drain(s, deadline);
    flush_answer(s);
    return n;
}

namespace {

// Takes output in until the text is on the screen (shown) or no longer is,
// at most step_ms at a time; false at the deadline or when the program's
// side of the pty closed first.
bool wait_text(VtSession& s, const std::string& utf8_text, bool shown, int timeout_ms, int step_ms)
{
    const auto deadline = after_ms(timeout_ms);
    for (;;) {
        int row = 0, col = 0;
        // The screen is checked before the pty's state and the clock, so text already there
        // succeeds with a zero timeout, and so does text in the program's last output.
        if (vt_find_text(s, utf8_text, row, col) == shown)
            return true;
        if (s.eof || s.fd < 0)
            return false;
        const int left = ms_left(deadline);
        if (left == 0)
            return false;
        vt_pump(s, left < step_ms ? left : step_ms);
    }
}

} // namespace

bool vt_wait_for_text(VtSession& s, const std::string& utf8_text, int timeout_ms)
{
    // The step can be the whole timeout because vt_pump returns early when output arrives.
    return wait_text(s, utf8_text, true, timeout_ms, timeout_ms);
}

bool vt_wait_quiet(VtSession& s, int quiet_ms, int timeout_ms)
{
    const auto deadline = after_ms(timeout_ms);
    auto quiet_until = after_ms(quiet_ms);
    for (;;) {
        if (s.eof || s.fd < 0)
            return true;
        const int quiet_left = ms_left(quiet_until);
        if (quiet_left == 0)
            return true;
        const int left = ms_left(deadline);
        if (left == 0)
            return false;
        // Any output restarts the quiet period, even if it changes no cell: with quiet_ms 150,
        // bytes at 100 ms move its end to 250 ms.
        if (vt_pump(s, quiet_left < left ? quiet_left : left) > 0)
            quiet_until = after_ms(quiet_ms);
    }
}

bool vt_wait_exit(VtSession& s, int timeout_ms, int& status)
{
    const auto deadline = after_ms(timeout_ms);
    for (;;) {
        if (try_reap(s)) {
            // What the program wrote before it ended is still in the pty.
            // (Something it left behind may go on writing; that must not
            // keep us here past the deadline.)
            if (s.fd >= 0 && s.term) {
                while (!s.eof && vt_pump(s, 0) > 0 && ms_left(deadline) > 0) {}
            }
            status = s.exit_status;
            return true;
        }
        if (s.pid <= 0)
            return false;
        const int left = ms_left(deadline);
        if (left == 0)
            return false;
        const int step = left < 20 ? left : 20;
        // With the pty closed vt_pump would return at once and this loop would spin, so it sleeps
        // instead. While the pty is open it must be read, or a program blocked on a full pty would
        // never reach its exit.
        if (s.eof || s.fd < 0) {
            ::usleep(static_cast<useconds_t>(step) * 1000u);
        } else {
            vt_pump(s, step);
        }
    }
}

bool vt_send(VtSession& s, const std::string& bytes)
{
    if (s.fd < 0 || !s.term)
        return false;
    flush_answer(s);
    return write_all(s, bytes.data(), bytes.size(), 2000);
}

bool vt_press_up(VtSession& s)
{
    return press(s, VTERM_KEY_UP);
}
bool vt_press_down(VtSession& s)
{
    return press(s, VTERM_KEY_DOWN);
}
bool vt_press_left(VtSession& s)
{
    return press(s, VTERM_KEY_LEFT);
}
bool vt_press_right(VtSession& s)
{
    return press(s, VTERM_KEY_RIGHT);
}
bool vt_press_enter(VtSession& s)
{
    return press(s, VTERM_KEY_ENTER);
}

void vt_resize(VtSession& s, int cols, int rows)
{
    if (s.fd < 0 || !s.term || cols <= 0 || rows <= 0)
        return;
    // libvterm is resized before the ioctl, which sends SIGWINCH: the redraw that follows must
    // meet a screen of the new size.
    vterm_set_size(s.term, rows, cols);
    s.cols = cols;
    s.rows = rows;
    winsize ws = window_size(s, cols, rows);
    ::ioctl(s.fd, TIOCSWINSZ, &ws);
}

std::string vt_row_text(const VtSession& s, int row)
{
    return row_text_with_columns(s, row, nullptr);
}

std::string vt_screen_text(const VtSession& s)
{
    std::string out;
    for (int row = 0; row < s.rows; ++row) {
        if (row > 0)
            out += '\n';
        out += vt_row_text(s, row);
    }
    return out;
}

// Searches from the top, one row at a time, so text that wraps onto the next row is not found. col
// is a screen column rather than a byte offset, and both results are left alone when nothing
// matches.
bool vt_find_text(const VtSession& s, const std::string& utf8_text, int& row, int& col)
{
    for (int r = 0; r < s.rows; ++r) {
        std::vector<int> columns;
        const std::string text = row_text_with_columns(s, r, &columns);
        const std::size_t at = text.find(utf8_text);
        if (at != std::string::npos) {
            row = r;
            col = at < columns.size() ? columns[at] : s.cols;
            return true;
        }
    }
    return false;
}

VtCell vt_cell(const VtSession& s, int row, int col)
{
    VtCell out;
    VTermScreenCell cell{};
    if (!get_cell(s, row, col, cell))
        return out;
    out.width = cell.width;
    out.fg = make_colour(s, cell.fg, true);
    out.bg = make_colour(s, cell.bg, false);
    out.attrs.bold = cell.attrs.bold != 0;
    out.attrs.underline = cell.attrs.underline != 0;
    out.attrs.italic = cell.attrs.italic != 0;
    out.attrs.blink = cell.attrs.blink != 0;
    out.attrs.reverse = cell.attrs.reverse != 0;
    out.attrs.strike = cell.attrs.strike != 0;
    // The second half of a wide character keeps its colours but has width 0 and no text, so
    // joining cell texts does not repeat the character.
    if (is_continuation(cell)) {
        out.width = 0;
        return out;
    }
    if (cell.chars[0] == 0) {
        out.chars = U" ";
    } else {
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
            out.chars += static_cast<char32_t>(cell.chars[i]);
    }
    for (char32_t c : out.chars)
        append_utf8(out.text, c);
    return out;
}

// Gives 0 for a position off the screen and for the second half of a wide character; a blank cell
// gives a space.
char32_t vt_cell_char(const VtSession& s, int row, int col)
{
    const VtCell c = vt_cell(s, row, col);
    return c.chars.empty() ? U'\0' : c.chars[0];
}

std::string vt_cell_text(const VtSession& s, int row, int col)
{
    return vt_cell(s, row, col).text;
}
VtColour vt_cell_fg(const VtSession& s, int row, int col)
{
    return vt_cell(s, row, col).fg;
}
VtColour vt_cell_bg(const VtSession& s, int row, int col)
{
    return vt_cell(s, row, col).bg;
}
VtAttrs vt_cell_attrs(const VtSession& s, int row, int col)
{
    return vt_cell(s, row, col).attrs;
}

void vt_cursor(const VtSession& s, int& row, int& col)
{
    row = -1;
    col = -1;
    if (!s.term)
        return;
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(s.term), &pos);
    row = pos.row;
    col = pos.col;
}

bool vt_cursor_visible(const VtSession& s)
{
    return s.cursor_visible;
}
bool vt_alt_screen(const VtSession& s)
{
    return s.alt_screen;
}

bool vt_app_cursor_keys(VtSession& s)
{
    if (!s.term)
        return false;
    // libvterm has no getter for the mode; ask it which bytes Up would send.
    const std::size_t before = s.answer.size();
    // The probe's bytes land behind replies already queued, so they are read from the old length
    // onwards and cut off again before a flush can send them to the program.
    vterm_keyboard_key(s.term, VTERM_KEY_UP, VTERM_MOD_NONE);
    const std::string up = s.answer.substr(before);
    s.answer.resize(before);
    return up == vt_key_up_app;
}

std::string vt_make_temp_dir()
{
    // mkdtemp fills in the six X characters in place, so the string itself ends up as the
    // directory's name.
    std::string pattern = std::string(temp_prefix) + "XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return "";
    return pattern;
}

void vt_remove_temp_dir(const std::string& dir)
{
    // Refuses paths outside the test prefix, or with ".." in them, before deleting recursively.
    // The error_code form below keeps a failed removal from throwing in a test's tear-down.
    if (dir.rfind(temp_prefix, 0) != 0 || dir.find("..") != std::string::npos)
        return;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

std::string vt_utf8(char32_t c)
{
    std::string out;
    append_utf8(out, c);
    return out;
}

bool vt_wait_gone(VtSession& s, const std::string& utf8_text, int timeout_ms)
{
    return wait_text(s, utf8_text, false, timeout_ms, 20);
}

bool launch_trovex(VtSession& s, int cols, int rows, const std::string& cwd,
                   const std::vector<std::string>& extra_args, const std::vector<std::string>& extra_env)
{
    return vt_start(s, TROVEX_BIN, extra_args, cols, rows, cwd, extra_env);
}

bool start_trovex(VtSession& s, int cols, int rows, const std::string& cwd,
                  const std::vector<std::string>& extra_args, const std::vector<std::string>& extra_env)
{
    if (!launch_trovex(s, cols, rows, cwd, extra_args, extra_env))
        return false;
    // With --no-title there is no prompt to wait for, and waiting would run into the timeout.
    if (std::find(extra_args.begin(), extra_args.end(), "--no-title") != extra_args.end())
        return true;
    return pass_title_screen(s);
}

bool pass_title_screen(VtSession& s)
{
    constexpr int wait_ms = 8000;
    const std::string prompt = tvx::title_prompt;
    if (!vt_wait_for_text(s, prompt, wait_ms)) {
        s.error = "the title screen never showed \"" + prompt + "\":\n" + vt_screen_text(s);
        return false;
    }
    // Waiting for the prompt to go keeps the caller's next keys from being typed while the title
    // is still up.
    if (!vt_press_enter(s) || !vt_wait_gone(s, prompt, wait_ms)) {
        s.error = "the title screen did not go after Enter:\n" + vt_screen_text(s);
        return false;
    }
    return true;
}

} // namespace vt
