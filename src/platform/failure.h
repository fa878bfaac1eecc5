// A run-time failure that nothing in the dialogues handles: it ends the
// program through the final error report with its failure code.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Failure codes, in the numbering DOS programs report.
constexpr int fail_file_not_found = 2;
constexpr int fail_path_not_found = 3;
constexpr int fail_too_many_files = 4;
constexpr int fail_access_denied = 5;
constexpr int fail_disk_read = 100;
constexpr int fail_disk_write = 101;
constexpr int fail_file_not_open = 103;
constexpr int fail_printer_paper = 159;
constexpr int fail_device_write = 160;
constexpr int fail_heap_overflow = 203;
// Exit status of a graphics start or a driver or font registration that
// failed: a normal end with a message, not a run-time failure.
constexpr int exit_graphics_failure = 1;

struct RuntimeFailure : std::runtime_error {
    int code;
    std::string address; // "segment:offset" style location, "0:0" when unknown
    RuntimeFailure(int failure_code, const std::string& what_failed, std::string where = "0:0")
        : std::runtime_error(what_failed), code(failure_code), address(std::move(where))
    {}
};

} // namespace platform
