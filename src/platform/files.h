// Text files (and, from printer.h, the printer channel).  Lines end with CR LF.  Every write is
// checked: a failed write throws RuntimeFailure.  An output file is never
// written where it stands: it is written to a temporary file beside it and
// renamed over it once all of it is on the disk, so a failure at any point
// leaves the old file as it was.
#pragma once

#include "platform/default_names.h"
#include "platform/printer.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Writes all bytes to fd, retrying short writes and interrupted calls;
// false when a write fails.
bool write_all(int fd, std::string_view data);

// What a name given for an output file stands for, found without opening
// anything (a FIFO cannot block).  Symbolic links are followed.
enum class OutputName {
    Absent,      // no such file in an existing directory: a new file
    Regular,     // an existing regular file
    InvalidPath, // empty, a missing directory, a symbolic link loop, too long
    NotRegular,  // a directory, FIFO, device or socket
};
OutputName classify_output_name(const std::string& path);

// A typed name (code page 437, as the screen shows it) in the encoding of the
// locale's character set, which is what the file system gets.  False when a
// character has no form in that encoding.
bool file_name_from_typed(std::string_view typed, std::string& name);

// An output file being written in place of (or as) a name.  While it is
// open the lines go to a temporary file ".name.tmp-XXXXXX" in the same
// directory; finish_replace puts it in place.  One that goes out of scope
// unfinished removes its temporary file and leaves the old file as it was.
// Where the directory takes no new file but the file may be written, the
// lines are kept until finish_replace writes them over the old contents
// (which are put back if that write fails); beyond a few hundred kilobytes
// they are kept in an unnamed file of the temporary directory, so that no
// output fills the memory.
struct TextOut {
    int fd = -1;
    std::string name;   // as given
    std::string target; // the file replaced: name with its symbolic links followed
    std::string temp;   // the temporary file; empty when writing in place
    bool in_place = false;
    std::string pending; // the lines not yet written out (a few kilobytes at most)
    int spool_fd = -1;   // in place: the unnamed file holding the lines before pending
    TextOut() = default;
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;
    ~TextOut();
};

// Opens a replacement for path.  Refuses (RuntimeFailure) a name that is no
// regular file, an existing file that may not be written, a directory that
// takes no new file where there is no file to write in place.
void begin_replace(TextOut& f, const std::string& path);
void write_text_line(TextOut& f, std::string_view line);
// Bytes as they are, with no line end added.
void write_text_bytes(TextOut& f, std::string_view bytes);
// Flushes and syncs the file and renames it over the target.
void finish_replace(TextOut& f);
// Drops an unfinished replacement: the temporary file is removed (written in
// place: the old contents are put back).  Never throws.
void abandon_replace(TextOut& f) noexcept;

// Outputs that are put in place all together or not at all.  Each is
// opened with stage_file and written in pieces (write_text_bytes,
// write_text_line) while the others are being made; commit_staged puts
// them all in place, discard_staged drops them all.  A failure at any point
// before the last rename leaves every file as it was.
struct StagedFiles {
    std::vector<std::unique_ptr<TextOut>> files;
};
// Opens a replacement for path among the staged files (as begin_replace,
// whose failures it throws).
TextOut& stage_file(StagedFiles& s, const std::string& path);
// Writes out and syncs every staged file, then puts each in place of its
// target (exchanged with the old file where the file system can, so that a
// later failure can put the old ones back).  A failure throws
// RuntimeFailure naming the file, with all of them dropped and every old
// file as it was (but for one written over in place, or on a file system
// that cannot exchange two names, when a rename after it fails).
void commit_staged(StagedFiles& s);
void discard_staged(StagedFiles& s) noexcept;

// The whole file at path from lines (each ended by CR LF), replaced safely
// as above.  A failure throws RuntimeFailure with the old file unchanged.
void replace_file(const std::string& path, const std::vector<std::string>& lines);

// True when both names lead to the same file (device and inode).
bool same_file(const std::string& a, const std::string& b);

// Open text file for reading, line by line.  Only a regular file opens.
struct TextIn {
    int fd = -1;
    std::string name;
    std::string buffer; // read ahead; the next line starts at buffer[pos]
    std::size_t pos = 0;
    bool at_eof = false;
    TextIn() = default;
    TextIn(const TextIn&) = delete;
    TextIn& operator=(const TextIn&) = delete;
    ~TextIn();
};
bool open_text_in(TextIn& f, const std::string& path);
// Reads one line without its line end (CR LF, LF or CR); false at the end.
// A line longer than max_len characters is cut there and the rest of it is
// skipped, so a file without line ends never fills the memory.
bool read_text_line(TextIn& f, std::string& line, std::size_t max_len = std::string::npos);
// Goes back to the first line, for a second pass over the file.  A failure
// throws RuntimeFailure.
void rewind_text_in(TextIn& f);
void close_text_in(TextIn& f);

} // namespace platform
