#include "ladder/flows.h"

#include "shell/task_loop.h"

namespace tvx {

void ladder_flow(Ui& ui, DesignState&) { not_available(ui); }

} // namespace tvx
