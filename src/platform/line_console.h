// Line-oriented console: typed lines from an input stream, text to an output
// stream, and clearing the screen when standard output is a terminal.  Works
// the same whether the answers are typed or piped in.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace platform {

// Reads one line without its line end (a trailing CR is dropped as well).
// Returns false at end of input when nothing at all was read; a last line
// without a line end still counts as a line.
bool read_typed_line(std::istream& in, std::string& line);

// Writes text without a line end and flushes it, so a question is visible
// before its answer is read.
void write_prompt(std::ostream& out, std::string_view text);

// Writes text followed by a line end.
void write_out_line(std::ostream& out, std::string_view text = {});

// True when standard output is a terminal.
bool stdout_is_terminal();

// Clears the screen with the terminal's own "clear" sequence.  Does nothing
// unless is_terminal says out is standard output on a terminal, and nothing
// when the terminal type is unknown or has no such sequence.
void clear_terminal(std::ostream& out, bool is_terminal);

} // namespace platform
