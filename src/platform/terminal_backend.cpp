#define NCURSES_WIDECHAR 1
#include "platform/terminal_backend.h"

#include "platform/command_io.h"
#include "platform/cp437.h"
#include "platform/temp_files.h"
#include "platform/terminal_colours.h"
#include "platform/terminfo_caps.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform {

namespace {

// Process-wide terminal bookkeeping for the signal handlers: the handlers
// cannot reach the backend object, so they get the few facts they need here.
struct TerminalRescue {
    bool saved = false;
    termios original{};
    char restore[256] = {};
    std::size_t restore_len = 0;
    int signal_pipe[2] = {-1, -1};
    TerminalBackend* owner = nullptr;
    // The ending signals whose handlers terminal_start installed, to be put
    // back to their default when the terminal is given back.
    bool caught[NSIG] = {};
};
TerminalRescue rescue;

void append_restore(const std::string& s)
{
    std::size_t n = s.size();
    if (rescue.restore_len + n < sizeof rescue.restore) {
        std::memcpy(rescue.restore + rescue.restore_len, s.data(), n);
        rescue.restore_len += n;
    }
}

// What a crash writes to give the terminal back: `first` (what removes a
// picture), then normal attributes, the cursor and the normal screen.
void set_restore_sequences(const std::string& first)
{
    rescue.restore_len = 0;
    append_restore(first);
    append_restore(terminfo_string("sgr0"));
    append_restore(terminfo_string("cnorm"));
    append_restore(terminfo_string("rmcup"));
}

// Bytes that bypass ncurses (pictures, terminal requests).  ncurses has
// flushed its own output before any of these go out.
void write_raw(std::string_view bytes)
{
    std::fflush(stdout);
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{STDOUT_FILENO, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else {
            return; // the terminal has gone; the next read finds out
        }
    }
}

// Async-signal-safe: puts the terminal back for a crash or a fatal signal.
void emergency_restore()
{
    if (rescue.restore_len > 0) {
        ssize_t r = ::write(STDOUT_FILENO, rescue.restore, rescue.restore_len);
        (void)r;
    }
    if (rescue.saved)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &rescue.original);
}

extern "C" void on_fatal_signal(int sig)
{
    remove_all_temporaries();
    emergency_restore();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

extern "C" void on_async_signal(int sig)
{
    int saved_errno = errno;
    if (rescue.signal_pipe[1] >= 0) {
        auto b = static_cast<unsigned char>(sig);
        ssize_t r = ::write(rescue.signal_pipe[1], &b, 1);
        (void)r;
    }
    errno = saved_errno;
}

extern "C" void restore_at_exit()
{
    if (rescue.owner != nullptr)
        terminal_stop(*rescue.owner);
}

void install_handler(int sig, void (*fn)(int))
{
    struct sigaction sa {};
    sa.sa_handler = fn;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(sig, &sa, nullptr);
}

// Signals whose default action ends the process, other than SIGKILL and the
// two the program ignores (SIGPIPE, SIGXFSZ).  The faults, and a CPU limit
// that a long computation reached, give the terminal back in the handler
// itself; the others arrive through the self-pipe and end the program where
// it waits for a key.  The real-time signals (SIGRTMIN to SIGRTMAX, known
// only when the program runs) belong to the others.
constexpr int fault_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS, SIGXCPU};
constexpr int ending_signals[] = {
    SIGHUP,    SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// A signal the program was started with ignored (nohup's SIGHUP, say)
// stays ignored.
void catch_ending_signal(int sig, void (*fn)(int))
{
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
        return;
    install_handler(sig, fn);
    rescue.caught[sig] = true;
}

void catch_ending_signals()
{
    for (int sig : ending_signals)
        catch_ending_signal(sig, on_async_signal);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        catch_ending_signal(sig, on_async_signal);
    for (int sig : fault_signals)
        catch_ending_signal(sig, on_fatal_signal);
}

// Once the terminal is given back, the signals end the program the usual way.
void release_ending_signals()
{
    for (int sig = 1; sig < NSIG; ++sig) {
        if (rescue.caught[sig])
            install_handler(sig, SIG_DFL);
        rescue.caught[sig] = false;
    }
}

// Eight-colour terminals (xterm, the Linux console) offer only 64 pairs,
// numbered 0..63 with pair 0 fixed at white on black: that combination
// (light gray on black) takes pair 0 and the other 63 take 1..63.
short colour_pair(int fg, int bg, int mode)
{
    if (mode >= 16)
        return static_cast<short>(bg * 16 + fg + 1);
    const int n = bg * 8 + (fg & 7);
    if (n == 7)
        return 0;
    return static_cast<short>(n < 7 ? n + 1 : n);
}

void init_colours(TerminalBackend& t)
{
    t.colour_mode = 0;
    if (!has_colors())
        return;
    start_color();
    if (COLORS >= 256 && COLOR_PAIRS > 128)
        t.colour_mode = 256;
    else if (COLORS >= 16 && COLOR_PAIRS > 128)
        t.colour_mode = 16;
    else if (COLORS >= 8 && COLOR_PAIRS >= 64)
        t.colour_mode = 8;
    else
        return;
    for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < (t.colour_mode >= 16 ? 16 : 8); ++fg) {
            short f = 0, b = 0;
            if (t.colour_mode == 256) {
                f = pc_to_xterm256[static_cast<std::size_t>(fg)];
                b = pc_to_xterm256[static_cast<std::size_t>(bg)];
            } else {
                f = static_cast<short>(ansi_colour(fg, 16));
                b = static_cast<short>(ansi_colour(bg, 16));
            }
            const short pair = colour_pair(fg, bg, t.colour_mode);
            if (pair != 0)
                init_pair(pair, f, b);
        }
    }
}

attr_t cell_attrs(const TerminalBackend& t, std::uint8_t attr, short& pair)
{
    int fg = attr & 0x0F;
    int bg = (attr >> 4) & 0x07;
    attr_t a = A_NORMAL;
    pair = 0;
    if (t.colour_mode == 0) {
        // Monochrome: light backgrounds become reverse video.
        if (bg == 7 || bg == 3 || bg == 2 || bg == 6)
            a |= A_REVERSE;
        if (fg >= 8)
            a |= A_BOLD;
        return a;
    }
    pair = colour_pair(fg, bg, t.colour_mode);
    if (t.colour_mode == 8 && fg >= 8)
        a |= A_BOLD;
    return a;
}

chtype acs_for(std::uint8_t ch)
{
    switch (static_cast<AcsPiece>(cp437_acs_class(ch))) {
    case AcsPiece::ULCorner: return ACS_ULCORNER;
    case AcsPiece::URCorner: return ACS_URCORNER;
    case AcsPiece::LLCorner: return ACS_LLCORNER;
    case AcsPiece::LRCorner: return ACS_LRCORNER;
    case AcsPiece::HLine: return ACS_HLINE;
    case AcsPiece::VLine: return ACS_VLINE;
    case AcsPiece::LTee: return ACS_LTEE;
    case AcsPiece::RTee: return ACS_RTEE;
    case AcsPiece::TTee: return ACS_TTEE;
    case AcsPiece::BTee: return ACS_BTEE;
    case AcsPiece::Plus: return ACS_PLUS;
    case AcsPiece::Board: return ACS_CKBOARD;
    case AcsPiece::Block: return ACS_BLOCK;
    default: break;
    }
    return static_cast<chtype>(static_cast<unsigned char>(cp437_ascii_fallback(ch)));
}

void draw_cell(const TerminalBackend& t, int sx, int sy, const Cell& cell)
{
    short pair = 0;
    attr_t a = cell_attrs(t, cell.attr, pair);
    if (t.utf8) {
        wchar_t wc[2] = {static_cast<wchar_t>(cp437_to_unicode(cell.ch)), 0};
        cchar_t cc;
        setcchar(&cc, wc, a, pair, nullptr);
        mvadd_wch(sy, sx, &cc);
    } else {
        chtype c = acs_for(cell.ch) | a | static_cast<chtype>(COLOR_PAIR(pair));
        mvaddch(sy, sx, c);
    }
}

void query_size(TerminalBackend& t)
{
    winsize ws{};
    t.cell_width = t.cell_height = 0;
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        t.cols = ws.ws_col;
        t.rows = ws.ws_row;
        t.cell_width = ws.ws_xpixel / ws.ws_col;
        t.cell_height = ws.ws_ypixel / ws.ws_row;
        if (is_term_resized(t.rows, t.cols))
            resizeterm(t.rows, t.cols);
    } else {
        t.cols = COLS;
        t.rows = LINES;
    }
    t.too_small = t.cols < screen_cols || t.rows < screen_rows;
    t.full_repaint = true;
}

void show_enlarge_message(TerminalBackend& t)
{
    attrset(A_NORMAL);
    erase();
    const std::vector<std::string> lines = enlarge_message_lines(t.cols);
    for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < t.rows; ++i)
        mvaddnstr(static_cast<int>(i), 0, lines[i].c_str(), std::max(1, t.cols));
    curs_set(0);
    refresh();
}

void suspend(TerminalBackend& t)
{
    if (t.picture != nullptr && t.device)
        write_raw(picture_clear_bytes(*t.device, t.target));
    endwin();
    std::signal(SIGTSTP, SIG_DFL);
    ::kill(::getpid(), SIGTSTP);
    // Back after fg: take the terminal again and repaint it whole.
    install_handler(SIGTSTP, on_async_signal);
    reset_prog_mode();
    clearok(curscr, TRUE);
    query_size(t);
}

[[noreturn]] void end_now(TerminalBackend& t, int status)
{
    // exit() unwinds no stack: a save or conversion under way leaves its
    // temporary file to the table.
    remove_all_temporaries();
    terminal_stop(t);
    std::exit(status);
}

// The terminal given back, the program ends by the signal that came, as it
// would have without the handler (a core dump where that is the default).
[[noreturn]] void end_by_signal(TerminalBackend& t, int sig)
{
    // A save or conversion under way: its temporary file goes first.
    remove_all_temporaries();
    terminal_stop(t);
    install_handler(sig, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(sig);
    std::_Exit(128 + sig); // not reached: the default action ends the process
}

// Handles the signals that arrived through the self-pipe.
void drain_signals(TerminalBackend& t, Console& con)
{
    unsigned char sigs[32];
    ssize_t n = ::read(rescue.signal_pipe[0], sigs, sizeof sigs);
    for (ssize_t i = 0; i < n; ++i) {
        int sig = sigs[i];
        if (sig == SIGWINCH || sig == SIGCONT) {
            query_size(t);
            if (t.too_small && t.picture == nullptr)
                show_enlarge_message(t);
            else
                t.present(con);
        } else if (sig == SIGTSTP) {
            suspend(t);
            t.present(con);
        } else {
            end_by_signal(t, sig);
        }
    }
}

// Reads what the keyboard has sent into the decoder; waits at most wait_ms
// (-1: until something happens).  Returns false when nothing arrived.
bool pump_input(TerminalBackend& t, Console& con, int wait_ms)
{
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {rescue.signal_pipe[0], POLLIN, 0}};
    int r = ::poll(fds, 2, wait_ms);
    if (r < 0)
        return false;
    if (fds[1].revents & POLLIN)
        drain_signals(t, con);
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        char buf[256];
        ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
            end_now(t, 129); // the terminal has gone away
        if (n > 0) {
            t.pending.append(buf, static_cast<std::size_t>(n));
            t.last_byte = std::chrono::steady_clock::now();
            return true;
        }
    }
    return false;
}

// Decodes pending bytes; returns how long to wait for the rest of a sequence.
int decode_pending(TerminalBackend& t, Console& con)
{
    auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t.last_byte)
            .count();
    std::vector<InputEvent> events;
    int wait = decode_keys(t.pending, static_cast<int>(elapsed), events, t.attributes_pending);
    for (const InputEvent& e : events) {
        if (e.kind == InputKind::Interrupt)
            end_now(t, 130);
        if (e.kind == InputKind::Suspend) {
            suspend(t);
            t.present(con);
            continue;
        }
        if (e.kind == InputKind::Unshowable) {
            // Typed text holds only what the screen can show: refuse the
            // character rather than change it.
            t.tone(900, 25);
            continue;
        }
        if (e.kind == InputKind::DeviceAttributes) {
            // Only the answer awaited counts; a late one is just dropped.
            if (t.attributes_pending && e.report.front() == '?') {
                t.sixels = reports_sixels(e.report);
                t.reply_begun = true;
            }
            continue;
        }
        if (e.kind == InputKind::CursorPosition) {
            t.reply_begun = true;
            t.position_answered = true;
            continue;
        }
        t.queue.push_back(DosKey{e.key.code, e.key.scan});
    }
    return wait;
}

int ms_since(std::chrono::steady_clock::time_point then)
{
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - then)
            .count();
    return static_cast<int>(std::clamp<long long>(ms, 0, 1 << 30));
}

// Asks for the primary device attributes and the cursor position, and waits
// for the answers as reply_wait_left says; keys typed meanwhile are kept
// for later.  The cursor is put on the second row first: a position answer
// there can never look like a modified F3 (ESC [ 1 ; m R), however late.
void ask_device_attributes(TerminalBackend& t, Console& con)
{
    t.attributes_asked = true;
    t.attributes_pending = true;
    t.reply_begun = t.position_answered = false;
    move(std::min(1, std::max(0, t.rows - 1)), 0);
    refresh();
    write_raw("\x1b[c\x1b[6n");
    const auto asked = std::chrono::steady_clock::now();
    for (;;) {
        const int wait = decode_pending(t, con);
        const bool coming = !t.pending.empty() && static_cast<unsigned char>(t.pending[0]) == 0x1B;
        const int left = reply_wait_left(ms_since(asked), ms_since(t.last_byte), t.reply_begun || coming,
                                         t.position_answered);
        if (left <= 0)
            break;
        pump_input(t, con, wait < 0 ? left : std::min(wait, left));
    }
    t.attributes_pending = false;
}

bool direct_colour_terminal()
{
    return terminfo_flag("RGB") || terminfo_number("colors") >= direct_colours;
}

PictureTarget picture_target(const TerminalBackend& t)
{
    TerminalTraits traits;
    const char* term = std::getenv("TERM");
    const char* tmux = std::getenv("TMUX");
    traits.term = term != nullptr ? term : "";
    traits.utf8 = t.utf8;
    traits.colours = t.colour_mode >= 256 && direct_colour_terminal() ? direct_colours : t.colour_mode;
    traits.sixels = t.sixels;
    traits.multiplexer = traits.term.rfind("screen", 0) == 0 || traits.term.rfind("tmux", 0) == 0 ||
                         (tmux != nullptr && *tmux != '\0');
    traits.cell_width = t.cell_width;
    traits.cell_height = t.cell_height;
    return choose_target(*t.device, traits);
}

// The picture in the middle of the 80x25 screen's place, or of the whole
// terminal when it is smaller.
void present_picture(TerminalBackend& t)
{
    if (!t.full_repaint && t.picture->version == t.picture_version)
        return;
    t.target = picture_target(t);
    const int aw = std::min(t.cols, screen_cols), ah = std::min(t.rows, screen_rows);
    const CellRect area{(t.cols - aw) / 2, (t.rows - ah) / 2, aw, ah};
    write_raw(picture_bytes(*t.device, *t.picture, t.target, picture_rect(t.target, area)));
    t.picture_version = t.picture->version;
    t.full_repaint = false;
}

// Without the picture library the picture's words are all that can be
// shown: each text run as plain text at its place.
void present_picture_as_text(TerminalBackend& t)
{
    if (!t.full_repaint && t.picture->version == t.picture_version)
        return;
    attrset(A_NORMAL);
    erase();
    const Canvas& c = *t.picture;
    const int aw = std::min(t.cols, screen_cols), ah = std::min(t.rows, screen_rows);
    const int ox = (t.cols - aw) / 2, oy = (t.rows - ah) / 2;
    for (const TextRun& run : c.texts) {
        if (c.width <= 0 || c.height <= 0 || run.x1 < 0 || run.y1 < 0 || run.x0 >= c.width ||
            run.y0 >= c.height)
            continue;
        const int col = std::clamp(run.x0 * aw / c.width, 0, aw - 1);
        const int row = std::clamp((run.y0 + run.y1) / 2 * ah / c.height, 0, ah - 1);
        mvaddnstr(oy + row, ox + col, run.text.c_str(), aw - col);
    }
    curs_set(0);
    refresh();
    t.picture_version = c.version;
    t.full_repaint = false;
}

} // namespace

int reply_wait_left(int since_request_ms, int since_last_byte_ms, bool begun, bool answered)
{
    if (answered)
        return 0;
    const int limit = reply_limit_ms - since_request_ms;
    if (!begun)
        return std::max(0, std::min(limit, attributes_timeout_ms - since_request_ms));
    return std::max(0, std::min(limit, reply_gap_ms - since_last_byte_ms));
}

std::vector<std::string> enlarge_message_lines(int cols)
{
    const auto width = static_cast<std::size_t>(std::max(1, cols));
    std::vector<std::string> lines;
    std::string_view rest = enlarge_message;
    while (!rest.empty()) {
        std::size_t take = std::min(width, rest.size());
        if (take < rest.size()) {
            // Break at the last blank that fits; a word longer than the
            // line is cut.
            const std::size_t blank = rest.substr(0, take + 1).find_last_of(' ');
            if (blank != std::string_view::npos && blank > 0)
                take = blank;
        }
        lines.emplace_back(rest.substr(0, take));
        rest.remove_prefix(take);
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
    }
    return lines;
}

bool have_terminal()
{
    return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
}

void terminal_start(TerminalBackend& t)
{
    if (t.active)
        return;
    // Only the character set follows the user's locale: numbers on the
    // screen, in netlists and as typed always use the decimal point.
    t.utf8 = utf8_locale();

    if (::tcgetattr(STDIN_FILENO, &rescue.original) == 0)
        rescue.saved = true;
    if (rescue.signal_pipe[0] < 0 && ::pipe(rescue.signal_pipe) == 0) {
        for (int fd : rescue.signal_pipe) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }

    // A terminal without cursor addressing (TERM=dumb, say) cannot show
    // the screen at all: refuse it rather than paint garbage.  The type is
    // checked before newterm, which does not free all it took when it fails.
    SCREEN* scr = terminal_can_address() ? newterm(nullptr, stdout, stdin) : nullptr;
    if (scr == nullptr) {
        std::fprintf(stderr, "trovex: cannot use this terminal (TERM=%s)\n",
                     std::getenv("TERM") ? std::getenv("TERM") : "");
        std::exit(2);
    }
    raw();
    noecho();
    nonl();
    typeahead(-1);
    intrflush(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    init_colours(t);

    set_restore_sequences("");
    rescue.owner = &t;

    install_handler(SIGWINCH, on_async_signal);
    install_handler(SIGCONT, on_async_signal);
    install_handler(SIGTSTP, on_async_signal);
    catch_ending_signals();
    // A write past the file-size limit or into a pipe nobody reads then
    // fails with an error the program reports, instead of killing it with
    // the terminal left raw.
    install_handler(SIGXFSZ, SIG_IGN);
    install_handler(SIGPIPE, SIG_IGN);
    static bool registered = false;
    if (!registered) {
        std::atexit(restore_at_exit);
        registered = true;
    }
    t.active = true;
    query_size(t);
}

bool TerminalBackend::shows_as_typed(std::uint8_t ch) const
{
    return ch >= 0x20 && (utf8 || ch < 0x7F);
}

void terminal_stop(TerminalBackend& t)
{
    if (!t.active)
        return;
    t.active = false;
    if (t.picture != nullptr && t.device)
        write_raw(picture_clear_bytes(*t.device, t.target));
    t.picture = nullptr;
    attrset(A_NORMAL);
    curs_set(1);
    endwin();
    std::fflush(stdout);
    if (rescue.saved)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &rescue.original);
    rescue.owner = nullptr;
    rescue.restore_len = 0;
    release_ending_signals();
}

void TerminalBackend::present(const Console& con)
{
    if (!active)
        return;
    if (picture != nullptr && picture_as_text) {
        present_picture_as_text(*this);
        return;
    }
    if (picture != nullptr) {
        present_picture(*this);
        return;
    }
    if (too_small) {
        show_enlarge_message(*this);
        return;
    }
    const int ox = (cols - screen_cols) / 2;
    const int oy = (rows - screen_rows) / 2;
    if (full_repaint) {
        attrset(A_NORMAL);
        erase();
    }
    for (int y = 1; y <= screen_rows; ++y) {
        for (int x = 1; x <= screen_cols; ++x) {
            const Cell& c = cell_at(con.screen, x, y);
            Cell& s = cell_at(shown, x, y);
            if (!full_repaint && c == s)
                continue;
            draw_cell(*this, ox + x - 1, oy + y - 1, c);
            s = c;
        }
    }
    full_repaint = false;
    if (con.cursor_visible) {
        curs_set(1);
        move(oy + con.wy1 + con.cy - 2, ox + con.wx1 + con.cx - 2);
    } else {
        curs_set(0);
    }
    refresh();
}

DosKey TerminalBackend::next_key(Console& con)
{
    wait_key(con);
    DosKey k = queue.front();
    queue.pop_front();
    return k;
}

void TerminalBackend::wait_key(Console& con)
{
    for (;;) {
        // The picture takes any size; the text screen needs 80x25.
        const bool refusing = too_small && picture == nullptr;
        if (!queue.empty() && !refusing)
            return;
        int wait = decode_pending(*this, con);
        if (!queue.empty() && !refusing)
            return;
        if (refusing)
            queue.clear(); // keys typed at the enlarge message mean nothing
        pump_input(*this, con, refusing ? -1 : wait);
    }
}

bool TerminalBackend::key_waiting(Console& con)
{
    if (!queue.empty())
        return true;
    pump_input(*this, con, 0);
    decode_pending(*this, con);
    return !queue.empty();
}

void TerminalBackend::tone(int, int)
{
    if (active)
        beep();
}

bool TerminalBackend::graphics_begin(Console& con, const Canvas& canvas)
{
    if (!active)
        return false;
    PictureLoad load = PictureLoad::ok;
    if (!device && !picture_as_text)
        device = make_picture_device(environ, &load);
    if (load == PictureLoad::no_library)
        picture_as_text = true; // and goes on without the picture
    if (picture_as_text) {
        picture = &canvas;
        full_repaint = true;
        return true;
    }
    if (!device)
        return false;
    // ncurses' own output (the alternate screen, a clear) goes out first.
    attrset(A_NORMAL);
    erase();
    curs_set(0);
    refresh();
    if (!attributes_asked)
        ask_device_attributes(*this, con);
    picture = &canvas;
    target = picture_target(*this);
    set_restore_sequences(target.mode == PictureMode::kitty ? picture_clear_bytes(*device, target) : "");
    full_repaint = true;
    return true;
}

void TerminalBackend::graphics_end(Console&)
{
    if (picture == nullptr)
        return;
    picture = nullptr;
    set_restore_sequences("");
    if (!active)
        return;
    if (device)
        write_raw(picture_clear_bytes(*device, target));
    // ncurses must not trust what it last drew: everything is repainted.
    clearok(curscr, TRUE);
    full_repaint = true;
}

} // namespace platform
