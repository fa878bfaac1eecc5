// Runs a piece of a test in a forked child, for what must not touch the
// test process: lowered limits, ignored signals, another user, a private
// mount namespace, or a call that might block for ever.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct ChildResult {
    bool exited = false; // ended by _exit (false: killed, e.g. by the alarm)
    int status = -1;     // exit status, or the signal number when killed
    std::string report;  // what the child put in its report
};

// Runs body(report) in a child that the alarm kills after timeout_s seconds
// and returns how it ended and its report.  An exception that escapes body
// ends the child with status 99, its text in the report.
ChildResult run_in_child(const std::function<void(std::string& report)>& body, unsigned timeout_s = 10);

// run_in_child with a bound on memory: the child's address space may grow
// by at most extra_bytes beyond what it had when it began, so an allocation
// past that fails (std::bad_alloc, which ends it with status 99).  Not for
// the sanitizer build, whose allocator keeps freed memory for a while.
ChildResult run_with_memory_bound(const std::function<void(std::string& report)>& body,
                                  std::size_t extra_bytes, unsigned timeout_s = 10);

// How a program run without a terminal ended and what it wrote.
struct ProgramRun {
    int status = -1; // exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

// Runs program with args in dir (the current directory when empty) as from a
// script: standard input from /dev/null, output into pipes, a session of its
// own with no controlling terminal, LANG=C.  The program is looked up in PATH
// when its name has no slash.
ProgramRun run_without_terminal(const std::string& program, const std::vector<std::string>& args,
                                const std::string& dir = "");
