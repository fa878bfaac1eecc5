// The help window: the text of the screen's topic over whatever is shown,
// closed by any key.
#pragma once

#include "ui/window.h"

#include <string_view>

namespace tvx {

void help_screen(Ui& ui, std::string_view topic);

} // namespace tvx
