#include "platform/clock.h"

#include <cstdlib>
#include <ctime>

namespace platform {

bool document_time(std::int64_t& seconds, std::string& why)
{
    const char* env = std::getenv("SOURCE_DATE_EPOCH");
    if (env == nullptr) {
        seconds = static_cast<std::int64_t>(std::time(nullptr));
        return true;
    }
    const std::string text = env;
    std::int64_t v = 0;
    bool ok = !text.empty() && text.size() <= 12;
    for (char ch : text) {
        if (ch < '0' || ch > '9') {
            ok = false;
            break;
        }
        v = v * 10 + (ch - '0');
    }
    if (!ok || v > 253402300799) {
        why = "SOURCE_DATE_EPOCH takes a whole number of seconds since 1970, up to 253402300799, not \"" +
              text + "\"";
        return false;
    }
    seconds = v;
    return true;
}

} // namespace platform
