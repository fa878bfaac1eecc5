// The fixed texts of the F1 help window, one topic per screen key.
#pragma once

#include <string_view>
#include <vector>

namespace tvx {

struct HelpTopic {
    std::vector<std::string_view> page1; // lines written with a line end each
    std::vector<std::string_view> page2; // only "getparams" has a second page
    // The last line of page 1 is written without a line end ("getbesparams").
    bool last_line_without_end = false;
};

// The topic for a key, or nullptr when the key has no text (an empty help
// window then).  The returned topic lives for the whole run.
const HelpTopic* find_help_topic(std::string_view key);

} // namespace tvx
