// The small window of a task whose flow this build does not have.
#pragma once

#include "ui/window.h"

namespace tvx {

// "This function is not yet available." until a key is pressed.
void not_available(Ui& ui);

} // namespace tvx
