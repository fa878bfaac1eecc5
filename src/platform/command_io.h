// What the command-line companions of trovex need from the system: a whole
// input file, the width of the terminal standard output goes to, whether
// the locale is UTF-8 (the terminal backend asks too), and checked writes to
// standard output and error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Reads the whole file at path into bytes, a regular file or a FIFO that a
// program writes (to its end).  Never waits on the open: false at once, with
// the reason in why, when it is missing or unreadable, a directory, a
// socket, a device, a FIFO no program writes, or larger than limit.
bool read_whole_file(const std::string& path, std::string& bytes, std::string& why, std::size_t limit);

// The same for standard input ("-" on the command line): a pipe, FIFO,
// regular file or socket is read to its end; a terminal or another device
// is refused.
bool read_standard_input(std::string& bytes, std::string& why, std::size_t limit);

// True when path leads to the regular file that standard input is (the
// same device and inode), as when a netlist is redirected in with "<".
bool is_standard_input_file(const std::string& path);

// The columns of the terminal on standard output; 80 when it is no terminal.
int stdout_columns();

// Sets the character type (only that) from the user's locale (LC_ALL,
// LC_CTYPE, LANG); true when it encodes text in UTF-8.
bool utf8_locale();

// Writes all of text; false when the write failed (a closed pipe, a full disk).
bool write_stdout(std::string_view text);
bool write_stderr(std::string_view text);

} // namespace platform
