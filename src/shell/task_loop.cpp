#include "shell/task_loop.h"

#include "butterworth_chebychev/ladder_design.h"
#include "convert/converters.h"
#include "elliptic/elliptic_design.h"
#include "platform/failure.h"
#include "time_domain/time_domain_design.h"
#include "ui/field.h"
#include "ui/menu.h"
#include "ui/not_available.h"
#include "version.h"

namespace tvx {

namespace {

constexpr const char* author_credit = " TroVex for Linux terminals -- the TroVex developers";

} // namespace

void title_bar(Ui& ui)
{
    platform::Console& c = ui.con;
    platform::text_window(c, 1, 1, platform::screen_cols, platform::screen_rows);
    platform::text_attr(c, 0x74);
    for (int y = 2; y <= 24; ++y)
        for (int x = 1; x <= platform::screen_cols; ++x)
            platform::cell_at(c.screen, x, y) = platform::Cell{178, 0x17};
    platform::goto_xy(c, 1, 1);
    platform::write_text(c, "                     TVX -- Filter Design System -- Ver ");
    platform::write_text(c, version_text);
    platform::write_text(c, "      ");
    platform::clr_eol(c);
    platform::goto_xy(c, 1, 25);
    std::string help_row = author_credit;
    help_row.resize(58, ' ');
    help_row += "F1 for Help";
    platform::write_text(c, help_row);
    platform::clr_eol(c);
    clear_window_stack(ui);
}

void exit_confirm(Ui& ui, bool& quit)
{
    open_box(ui, 20, 18, 55, 4, "Exit Option", 6, 0x4F);
    if (platform::key_pressed(ui.con))
        platform::read_key(ui.con);
    cursor_off(ui);
    platform::write_text(ui.con, "     Do you want to continue? (Y/any key)");
    quit = ask_single_key(ui) != 'Y';
    cursor_on(ui);
    pop_window(ui);
}

namespace {

// The flow of each filter class of mainmenu: the classes first..last (their
// FilterClass values) run flow.  A new class is one more row.
struct ClassFlow {
    int first, last;
    void (*flow)(Ui& ui, DesignState& ds);
};
constexpr ClassFlow class_flows[] = {
    {ButterworthChebychev, ButterworthChebychev, ladder_flow},
    {Elliptic, Elliptic, ellipfil},
    {Bessel, Gaussian12, time_domain_flow},
};

void run_class_flow(Ui& ui, DesignState& ds)
{
    for (const ClassFlow& c : class_flows)
        if (ds.fclass >= c.first && ds.fclass <= c.last)
            return c.flow(ui, ds);
    not_available(ui);
}

} // namespace

int task_loop(Ui& ui, DesignState& ds)
{
    TaskState ts;
    return task_loop(ui, ds, ts);
}

int task_loop(Ui& ui, DesignState& ds, TaskState& ts)
{
    ts.quit = false;
    do {
        title_bar(ui);
        ds.ftype = 0;
        ts.task = 0;
        ds.fclass = 0;
        ts.task = static_cast<std::int16_t>(supermenu(ui));
        switch (ts.task) {
        case 1:
            ds.fclass = static_cast<std::int16_t>(mainmenu(ui, ui.help_key, ds.ripple_bw));
            run_class_flow(ui, ds);
            break;
        case 2: ts2ard(ui); break;
        case 3: lpdual(ui); break;
        case 4: hpdual(ui); break;
        case 5: estimation_tools(ui, ds); break;
        default: ts.quit = false; break;
        }
        exit_confirm(ui, ts.quit);
    } while (!ts.quit);
    return 0;
}

std::vector<std::string> error_report_lines(int code, const std::string& address)
{
    std::vector<std::string> lines = {"There has been a system error...."};
    if (code == platform::fail_printer_paper || code == platform::fail_device_write)
        lines.emplace_back("Is the printer ready?");
    lines.emplace_back("");
    lines.push_back("Address = " + address);
    lines.push_back("Exit code = " + std::to_string(code));
    lines.emplace_back("You will have to start the program over.");
    return lines;
}

void error_trap(Ui& ui, int code, const std::string& address)
{
    open_box(ui, 20, 10, 50, 10, "SYSTEM ERROR TRAP ", 4, 14);
    std::vector<std::string> lines = error_report_lines(code, address);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i + 1 < lines.size())
            platform::write_line(ui.con, lines[i]);
        else
            platform::write_text(ui.con, lines[i]);
    }
    cursor_off(ui);
    platform::read_dos_key(ui.con);
}

} // namespace tvx
