#include "output/destination.h"

#include "report/ladder_text.h"
#include "report/netlist_text.h"
#include "ui/field.h"

#include <cctype>

namespace tvx {

namespace {

std::string trim_blanks(const std::string& s)
{
    std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

} // namespace

OutputChoice output_choice(Ui& ui, const char* prompt)
{
    platform::write_line(ui.con, prompt);
    // A two-code key is answered by its first code, zero, and continues.
    auto key = static_cast<char>(std::toupper(platform::read_key(ui.con)));
    if (key == 'S')
        return OutputChoice::Save;
    if (key == 'P')
        return OutputChoice::Print;
    return OutputChoice::Continue;
}

bool read_file_name(Ui& ui, std::string& name)
{
    bool cut = false;
    const std::string typed = platform::read_line(ui.con, max_file_name_length, cut);
    return !cut && platform::file_name_from_typed(typed, name);
}

std::string openfile(Ui& ui)
{
    ui.help_key = "openfile";
    platform::Console& c = ui.con;
    for (;;) {
        platform::write_line(c, "Enter the filename.ext to save.");
        platform::write_line(c, " <CR> for default");
        std::string name;
        const bool readable = read_file_name(ui, name);
        name = trim_blanks(name);
        const bool typed = !name.empty();
        if (!typed)
            name = default_netlist_name;
        const platform::OutputName kind =
            readable ? platform::classify_output_name(name) : platform::OutputName::InvalidPath;
        if (kind == platform::OutputName::Absent)
            return name;
        if (kind == platform::OutputName::Regular) {
            if (!typed)
                return name;
            beep(ui);
            platform::write_line(c, "File exists!  Overwrite (Y/N)?");
            if (ask_single_key(ui) == 'Y')
                return name;
            continue;
        }
        beep(ui);
        platform::write_line(c, " Invalid path...try again.");
    }
}

void print_lines(Ui& ui, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        platform::printer_write_line(ui.printer, line);
}

void save_netlist(Ui& ui, const std::vector<std::string>& lines)
{
    platform::replace_file(openfile(ui), lines);
}

void save_or_print(Ui& ui, DesignState& ds, const Ladder& d)
{
    save_or_print(ui, d, netlist_lines(ds, d, ds.freq));
}

void save_or_print(Ui& ui, const Ladder& d, const std::vector<std::string>& netlist)
{
    switch (output_choice(ui)) {
    case OutputChoice::Save: save_netlist(ui, netlist); break;
    case OutputChoice::Print: print_lines(ui, printed_table(d)); break;
    case OutputChoice::Continue: break;
    }
}

} // namespace tvx
