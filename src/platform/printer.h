// The printer channel, opened once for the whole run.
#pragma once

#include "platform/default_names.h"

#include <string>
#include <string_view>

namespace platform {

// The printer: there is no parallel port, so printed lines are appended to
// a spool file in the current directory, created at the first print.  The
// spool may be a FIFO that a print command reads; one that nobody reads is
// a printer failure, not a wait.
struct PrinterChannel {
    int fd = -1;
    std::string path = printer_spool_name;
    PrinterChannel() = default;
    PrinterChannel(const PrinterChannel&) = delete;
    PrinterChannel& operator=(const PrinterChannel&) = delete;
    ~PrinterChannel();
};
void printer_write_line(PrinterChannel& p, std::string_view line);
void printer_close(PrinterChannel& p);

} // namespace platform
