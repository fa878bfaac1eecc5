#pragma once
// Runs a program in a pseudo-terminal and renders its output with libvterm,
// so end-to-end tests can check what a person at the terminal would see.
//
// Every call that waits takes a timeout; none of them can hang a test.
// A VtSession must stay where it is once started (libvterm keeps a pointer
// to it for its callbacks), so it can be neither copied nor moved.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace vt {

// Bytes a terminal sends for keys.  The cursor keys come in both forms: the
// normal form below, and the application form ("\x1bOA") that a terminal
// sends after the program switched the keypad on (ncurses keypad(), smkx).
// vt_press_* sends whichever form the terminal's current mode calls for.
inline constexpr char vt_key_up[] = "\x1b[A";
inline constexpr char vt_key_down[] = "\x1b[B";
inline constexpr char vt_key_right[] = "\x1b[C";
inline constexpr char vt_key_left[] = "\x1b[D";
inline constexpr char vt_key_up_app[] = "\x1bOA";
inline constexpr char vt_key_down_app[] = "\x1bOB";
inline constexpr char vt_key_right_app[] = "\x1bOC";
inline constexpr char vt_key_left_app[] = "\x1bOD";
inline constexpr char vt_key_f1[] = "\x1bOP";
inline constexpr char vt_key_enter[] = "\r";
inline constexpr char vt_key_backspace[] = "\x7f";
inline constexpr char vt_key_escape[] = "\x1b";
inline constexpr char vt_key_tab[] = "\t";

struct VtSession {
    int fd = -1;    // pty master, non-blocking
    pid_t pid = -1; // child; -1 once reaped or never started
    VTerm* term = nullptr;
    VTermScreen* screen = nullptr;
    int cols = 0;
    int rows = 0;
    // The size of a cell in pixels that the pty reports (TIOCGWINSZ), as a
    // terminal that can show images does; 0 x 0 (none) unless set before
    // vt_start.
    int cell_width = 0;
    int cell_height = 0;

    bool cursor_visible = true;
    bool alt_screen = false;
    int bell_count = 0;
    std::string title;

    std::size_t bytes_received = 0;
    bool keep_raw_output = true; // append everything received to raw_output
    std::string raw_output;

    bool eof = false;     // the pty was closed on the far side
    bool exited = false;  // the child was reaped
    int exit_status = -1; // exit code, or 128 + signal
    bool killed_by_signal = false;
    int term_signal = 0;

    std::string error;  // why vt_start (or start_trovex) failed
    std::string answer; // terminal replies waiting to go to the program

    // How the terminal answers a primary device attributes request (ESC [ c
    // or ESC [ 0 c).  Unset: libvterm answers itself, "ESC [ ? 1 ; 2 c" (no
    // sixels).  Set: these bytes are the answer instead; "" never answers.
    std::optional<std::string> device_attributes;
    int attribute_requests = 0; // how many such requests the program sent
    // The same for the cursor position request (ESC [ 6 n): unset, libvterm
    // answers "ESC [ row ; col R"; set, these bytes; "" never answers.
    std::optional<std::string> cursor_position;
    int position_requests = 0;

    VtSession() = default;
    VtSession(const VtSession&) = delete;
    VtSession& operator=(const VtSession&) = delete;
    ~VtSession();
};

struct VtColour {
    bool is_default = true;
    bool is_indexed = false;
    int index = -1; // palette index when is_indexed
    // Always filled in, indexed colours through libvterm's palette (whose
    // 6x6x6 cube steps by 0x33, unlike xterm's): compare index, not these,
    // for palette colours.
    std::uint8_t r = 0, g = 0, b = 0;
};

struct VtAttrs {
    bool bold = false;
    bool underline = false;
    bool italic = false;
    bool blink = false;
    bool reverse = false;
    bool strike = false;
};

struct VtCell {
    std::u32string chars; // empty for the right half of a wide character
    std::string text;     // chars as UTF-8, " " for a blank cell
    int width = 1;
    VtColour fg;
    VtColour bg;
    VtAttrs attrs;
};

// Starts program (a path, or a name looked up in PATH) with args in a pty of
// cols x rows, working directory cwd ("" keeps the current one).  The child
// gets this process's environment with TERM=xterm-256color, LANG=C.UTF-8 and
// LC_ALL=C.UTF-8, LINES and COLUMNS removed, and none of the variables that
// name the terminal this process runs in (TERM_PROGRAM, COLORTERM, TMUX,
// KITTY_WINDOW_ID, ...): the terminal is libvterm.  extra_env entries
// "NAME=value" override those, a bare "NAME" removes the variable.  Returns
// false with s.error set when the program cannot be started.
bool vt_start(VtSession& s, const std::string& program, const std::vector<std::string>& args, int cols,
              int rows, const std::string& cwd, const std::vector<std::string>& extra_env = {});

// A screen with no program behind it, for output made in the test itself:
// vt_feed renders bytes on it as the terminal would.
bool vt_open_screen(VtSession& s, int cols, int rows);
void vt_feed(VtSession& s, const std::string& bytes);

// Waits up to timeout_ms for output, then takes in everything available.
// Returns the number of bytes taken in.
std::size_t vt_pump(VtSession& s, int timeout_ms);

// Pumps until utf8_text is on the screen (within one row).
bool vt_wait_for_text(VtSession& s, const std::string& utf8_text, int timeout_ms);
// Pumps until nothing arrived for quiet_ms (true), or timeout_ms passed (false).
bool vt_wait_quiet(VtSession& s, int quiet_ms, int timeout_ms);
// Pumps until the child ends and reaps it; status is the exit code, or
// 128 + signal number.  False when it still runs after timeout_ms.
bool vt_wait_exit(VtSession& s, int timeout_ms, int& status);

// Writes bytes to the program as typed keys.  False if they could not all be
// written within a second or two.
bool vt_send(VtSession& s, const std::string& bytes);
// Cursor keys as the terminal would send them in its current keypad mode.
bool vt_press_up(VtSession& s);
bool vt_press_down(VtSession& s);
bool vt_press_left(VtSession& s);
bool vt_press_right(VtSession& s);
bool vt_press_enter(VtSession& s);

// Sets the pty's window size (the program gets SIGWINCH) and the screen's.
void vt_resize(VtSession& s, int cols, int rows);

// Text of row (0-based), cols columns wide, blanks as spaces; "" off screen.
std::string vt_row_text(const VtSession& s, int row);
// All rows joined by '\n'.
std::string vt_screen_text(const VtSession& s);
// Where utf8_text first appears (0-based row and column); false if nowhere.
bool vt_find_text(const VtSession& s, const std::string& utf8_text, int& row, int& col);

VtCell vt_cell(const VtSession& s, int row, int col);
// First character of the cell: U+0020 for a blank, 0 for the right half of
// a wide character or a cell off screen.
char32_t vt_cell_char(const VtSession& s, int row, int col);
std::string vt_cell_text(const VtSession& s, int row, int col);
VtColour vt_cell_fg(const VtSession& s, int row, int col);
VtColour vt_cell_bg(const VtSession& s, int row, int col);
VtAttrs vt_cell_attrs(const VtSession& s, int row, int col);

void vt_cursor(const VtSession& s, int& row, int& col);
bool vt_cursor_visible(const VtSession& s);
bool vt_alt_screen(const VtSession& s);
// Whether the program put the terminal's cursor keys in application mode
// (DECCKM, which ncurses' keypad() does).
bool vt_app_cursor_keys(VtSession& s);

// A fresh, empty directory under /tmp; "" on failure.
std::string vt_make_temp_dir();
// Removes a directory made by vt_make_temp_dir and all it holds; refuses
// any other path.
void vt_remove_temp_dir(const std::string& dir);
// A working directory of its own for one test, removed at the end of its
// scope (declare it before the session, so the program has gone by then).
struct VtTempDir {
    std::string path = vt_make_temp_dir();
    VtTempDir() = default;
    VtTempDir(const VtTempDir&) = delete;
    VtTempDir& operator=(const VtTempDir&) = delete;
    ~VtTempDir() { vt_remove_temp_dir(path); }
};

std::string vt_utf8(char32_t c);

// The trovex under test (TROVEX_BIN), as a user starts it.
//
// start_trovex is how an end-to-end test starts trovex: it launches it with
// extra_args in a cols x rows terminal in cwd (extra_env as for vt_start),
// waits for the graphics title screen's "Press any key to start...", presses
// Enter and waits until the title has gone.  The screen is then the task
// menu's (or the enlarge message in a terminal smaller than 80x25).  With
// "--no-title" among extra_args it does not wait for a title.  False with
// s.error set (the screen included) when any step fails.
bool start_trovex(VtSession& s, int cols, int rows, const std::string& cwd,
                  const std::vector<std::string>& extra_args = {},
                  const std::vector<std::string>& extra_env = {});
// The title screen step of start_trovex alone, for a trovex started some
// other way (through a shell that sets a limit first, say).
bool pass_title_screen(VtSession& s);
// Only launches it: for tests of what comes before the task menu (the title
// screen itself, a refused terminal).
bool launch_trovex(VtSession& s, int cols, int rows, const std::string& cwd,
                   const std::vector<std::string>& extra_args = {},
                   const std::vector<std::string>& extra_env = {});
// Waits until utf8_text is nowhere on the screen.
bool vt_wait_gone(VtSession& s, const std::string& utf8_text, int timeout_ms);

} // namespace vt
