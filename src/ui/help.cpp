#include "ui/help.h"

#include "ui/help_texts.h"

#include <cctype>

namespace tvx {

namespace {

void write_page(Ui& ui, const std::vector<std::string_view>& lines, bool last_without_end)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (last_without_end && i + 1 == lines.size())
            platform::write_text(ui.con, lines[i]);
        else
            platform::write_line(ui.con, lines[i]);
    }
}

} // namespace

void help_screen(Ui& ui, std::string_view topic)
{
    open_box(ui, 3, 2, 77, 24, " Help Screen -- Press Any Key to Close ", 4, 0x70);
    if (const HelpTopic* t = find_help_topic(topic)) {
        const bool paged = !t->page2.empty();
        write_page(ui, t->page1, t->last_line_without_end && !paged);
        if (paged) {
            platform::DosKey k = platform::read_dos_key(ui.con);
            if (k.code == 'C' || k.code == 'c') {
                platform::clr_scr(ui.con);
                write_page(ui, t->page2, t->last_line_without_end);
            }
        }
    }
    platform::read_dos_key(ui.con);
    pop_window(ui);
}

} // namespace tvx
