// The temporary files of safe replacements, kept where a signal handler can
// find them: a fixed table of their names, entered when a file is created
// and taken out once it is renamed or removed (signals blocked around both),
// so that a signal that ends the program removes every one of them first.
// Only SIGKILL and a power cut can leave one behind.
#pragma once

#include <string>

namespace platform {

// Creates the file of a mkostemp template ("...XXXXXX", rewritten to the
// name made) with its name entered in the table; -1 with errno set when it
// cannot (ENAMETOOLONG, EMFILE when the table is full).
int create_temporary(std::string& name);
// Renames a temporary file over target and takes it out of the table; false
// with errno set when the rename failed (the file is still in the table).
bool rename_temporary(const std::string& name, const std::string& target);
// Puts a temporary file in place of target so that it can be undone: where
// target exists and the file system can, the two are exchanged (exchanged
// true: name now holds the old file, still in the table); else name is
// renamed over target (exchanged false, name out of the table).  False
// with errno set when neither could be done.
bool put_temporary(const std::string& name, const std::string& target, bool& exchanged);
// Undoes put_temporary: the old file back in place (exchanged), or the new
// target removed (it was not there before).  Never throws.
void take_back_temporary(const std::string& name, const std::string& target, bool exchanged) noexcept;
// Removes a temporary file and takes it out of the table.  Never throws.
void remove_temporary(const std::string& name) noexcept;
// Removes every file of the table; async-signal-safe, for a handler.
void remove_all_temporaries() noexcept;

// The command-line tools: HUP, INT, QUIT, TERM, PIPE, XFSZ, USR1 and USR2
// remove the temporary files, then end the program as they would have
// (the default action, raised again).  A signal ignored at start stays
// ignored.
void remove_temporaries_on_signals();

// Descriptors 0, 1 and 2 that are closed at start are opened on /dev/null,
// for reading only: no file the program opens takes their number, and a
// write to a standard output that was closed still fails.
void fill_closed_standard_descriptors();

} // namespace platform
