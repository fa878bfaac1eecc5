#include "ui/not_available.h"

namespace tvx {

void not_available(Ui& ui)
{
    open_box(ui, 21, 10, 40, 6, " Not Available ", 4, 0x4F);
    platform::write_line(ui.con);
    platform::write_line(ui.con, "  This function is not yet available.");
    platform::write_text(ui.con, "  Press any key to continue...");
    cursor_off(ui);
    platform::read_dos_key(ui.con);
    cursor_on(ui);
    pop_window(ui);
}

} // namespace tvx
