// The time a document is dated with: SOURCE_DATE_EPOCH when the
// environment sets it (so that the same inputs give the same bytes), else
// the clock.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Seconds since 1970; false with why when SOURCE_DATE_EPOCH is set but is
// not a whole number of seconds from 0 to 253402300799 (the year 9999).
bool document_time(std::int64_t& seconds, std::string& why);

} // namespace platform
