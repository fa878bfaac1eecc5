// Text files and the printer channel.  Lines end with CR LF.  Every write is
// checked: a failed write throws RuntimeFailure, and what was written before
// it stays in the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TextOut {
    int fd = -1;
    std::string name;
    TextOut() = default;
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;
    ~TextOut(); // closes a file left open by a failure
};

enum class CreateResult { Ok, PathNotFound };

// True when the name opens for reading as a regular file.
bool file_exists(const std::string& path);
// Creates or truncates the file.  A missing directory (or a name that is a
// directory) gives PathNotFound; any other failure throws RuntimeFailure.
CreateResult create_text_file(TextOut& f, const std::string& path);
void write_text_line(TextOut& f, std::string_view line);
void close_text_file(TextOut& f);

// Writes the whole file at path from lines (each ended by CR LF).  A failure
// throws RuntimeFailure.
void replace_file(const std::string& path, const std::vector<std::string>& lines);

// True when both names lead to the same file (device and inode).
bool same_file(const std::string& a, const std::string& b);

// What a name for an output file leads to, found without opening it (so a
// FIFO never blocks): nothing yet in an existing directory, a regular file,
// a directory of the path that does not exist (or an empty name), or
// something that is not a regular file (a directory, FIFO, device, socket).
enum class OutputName { Absent, RegularFile, MissingDirectory, NotRegular };
OutputName classify_output_name(const std::string& path);

// Open text file for reading, line by line.
struct TextIn {
    int fd = -1;
    std::string name;
    std::string buffer;
    bool at_eof = false;
};
// Opens a regular file for reading; false for a missing name and for
// anything else (a directory, FIFO or device is never waited on).
bool open_text_in(TextIn& f, const std::string& path);
// Reads one line without its line end (CR LF, LF or CR); false at the end.
// A line longer than max_len characters is cut there and the rest of it is
// skipped, so a file without line ends never fills the memory.
bool read_text_line(TextIn& f, std::string& line, std::size_t max_len = std::string::npos);
void close_text_in(TextIn& f);

// The printer: there is no parallel port, so printed lines are appended to
// a spool file in the current directory, created at the first print.
constexpr const char* printer_spool_name = "trovex.prn";
struct PrinterChannel {
    int fd = -1;
    std::string path = printer_spool_name;
};
void printer_write_line(PrinterChannel& p, std::string_view line);
void printer_close(PrinterChannel& p);

} // namespace platform
