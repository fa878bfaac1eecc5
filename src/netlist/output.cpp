/*
 * Asks what to do with a finished design and sends its lines to a text file or the printer. A save
 * has a fixed order: openfile keeps asking until f is open, then the lines are written and the
 * file is closed.
 */
#include "netlist/output.h"

#include "netlist/netlist_text.h"
#include "ui/field.h"

#include <cctype>
#include <sys/stat.h>

namespace tvx {

namespace {

// Blanks inside the name stay; an answer of blanks alone becomes empty and so selects the default
// name.
std::string trim_blanks(const std::string& s)
{
    std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Any existing file counts, even one we may not read: it is never
// overwritten without the user's yes.
bool name_exists(const std::string& name)
{
    struct stat st {};
    // A directory does not count, so it raises no overwrite question and goes on to the attempt to
    // create the file.
    return ::stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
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

void openfile(Ui& ui, DesignState& ds, platform::TextOut& f)
{
    ds.help_key = "openfile";
    platform::Console& c = ui.con;
    for (;;) {
        platform::write_line(c, "Enter the filename.ext to save.");
        platform::write_line(c, " <CR> for default");
        std::string name = trim_blanks(platform::read_line(c, 255));
        if (name.empty()) {
            // The default name skips the name_exists test, so no overwrite question is asked for
            // it.
            if (platform::create_text_file(f, default_netlist_name) == platform::CreateResult::Ok)
                return;
        } else if (name_exists(name)) {
            beep(ui);
            platform::write_line(c, "File exists!  Overwrite (Y/N)?");
            // A refusal returns to the name prompt without the invalid path message below.
            if (ask_single_key(ui) != 'Y')
                continue;
            if (platform::create_text_file(f, name) == platform::CreateResult::Ok)
                return;
        } else if (platform::create_text_file(f, name) == platform::CreateResult::Ok) {
            return;
        }
        // Reached when creating the file failed, whichever way the name was chosen.
        beep(ui);
        platform::write_line(c, " Invalid path...try again.");
    }
}

void close_netlist(platform::TextOut& f) { platform::close_text_file(f); }

void write_netlist_lines(platform::TextOut& f, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        platform::write_text_line(f, line);
}

void print_lines(Ui& ui, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        platform::printer_write_line(ui.printer, line);
}

void save_netlist(Ui& ui, DesignState& ds, const std::vector<std::string>& lines)
{
    platform::TextOut f;
    // No check is needed after this call, since it returns only once a file was created.
    openfile(ui, ds, f);
    write_netlist_lines(f, lines);
    close_netlist(f);
}

} // namespace tvx
