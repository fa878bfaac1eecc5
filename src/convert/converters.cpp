#include "convert/converters.h"

#include "convert/conversion.h"
#include "convert/netlist_reader.h"
#include "netlist/output.h"
#include "ui/field.h"
#include "ui/help.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace tvx {

namespace {

// What tells the three conversions apart on the screen.
struct ConverterScreen {
    int x, y, w, h;
    const char* title;
    const char* topic;
    std::vector<const char*> banner;
};

const ConverterScreen ts2ard_screen{
    5,
    5,
    65,
    15,
    "- TS2ARD Transform -",
    "ts2ard",
    {"    Touchstone to ARD Converter  ", "Converts TVX Touchstone .ckt files to ARRL Radio Designer"}};
const ConverterScreen lpdual_screen{
    3,
    5,
    65,
    18,
    "- LPF Dual Transform -",
    "lpdual",
    {"Dual Conversion", "Converts TVX Touchstone .ckt files to their dual form", "** Note:  LP only"}};
const ConverterScreen hpdual_screen{
    5,
    4,
    65,
    18,
    "- HPF Dual Transform -",
    "hpdual",
    {"Dual Conversion", "Converts TVX Touchstone .ckt files to their dual form", "** Note:  HP only"}};

// A typed name without the blanks around it; false when it was longer
// than a name may be or holds a character the file system cannot take.
bool read_name(Ui& ui, std::string& name)
{
    const bool usable = read_file_name(ui, name);
    const std::size_t a = name.find_first_not_of(' ');
    name = a == std::string::npos ? std::string() : name.substr(a, name.find_last_not_of(' ') - a + 1);
    return usable;
}

void say(Ui& ui, std::string_view line)
{
    platform::write_line(ui.con, line);
}

bool ask_new_name(Ui& ui, std::string& name)
{
    say(ui, "Enter the filename.ext to Open.");
    say(ui, " <CR> for default");
    return read_name(ui, name);
}

bool is_help(const std::string& name)
{
    return name == "help" || name == "HELP";
}
bool is_quit(const std::string& name)
{
    return name == "quit" || name == "QUIT";
}

// A name typed at one of the two prompts; "help" shows the help once and
// the name is asked again.  False for a name that cannot be used.
bool ask_name(Ui& ui, const char* topic, std::string_view again, std::string& name)
{
    bool usable = read_name(ui, name);
    if (usable && is_help(name)) {
        help_screen(ui, topic);
        say(ui, again);
        usable = read_name(ui, name);
    }
    return usable;
}

std::vector<std::string> read_all_lines(platform::TextIn& f)
{
    std::vector<std::string> lines;
    std::string line;
    while (platform::read_text_line(f, line, max_netlist_line))
        lines.push_back(line);
    return lines;
}

struct ChosenFiles {
    std::vector<std::string> input_lines;
    OutputTarget output;
};

// The conversion's window and the two name dialogues; false when the user
// quit at one of the prompts.  The input is read whole and closed here.
bool choose_files(Ui& ui, const ConverterScreen& scr, ChosenFiles& files)
{
    open_box(ui, scr.x, scr.y, scr.w, scr.h, scr.title, 4, 0x1E);
    for (const char* line : scr.banner)
        say(ui, line);
    say(ui, "type 'help' for help, or 'quit' to leave this module");
    say(ui, "");
    say(ui, "Enter the name of the file to convert? ");
    std::string input_name;
    bool usable = ask_name(ui, scr.topic, " You may enter the name to convert now", input_name);
    if (usable && is_quit(input_name))
        return false;
    platform::TextIn in;
    open_input_netlist(ui, in, input_name, usable);

    say(ui, "What shall I call the modified file?");
    std::string output_name;
    usable = ask_name(ui, scr.topic, " You may enter the name to save now", output_name);
    if (usable && is_quit(output_name)) {
        platform::close_text_in(in);
        return false;
    }
    files.output = open_output_netlist(ui, output_name, in.name, usable);
    files.input_lines = read_all_lines(in);
    platform::close_text_in(in);
    return true;
}

void dual_conversion(Ui& ui, const ConverterScreen& scr, DualKind kind)
{
    ChosenFiles files;
    if (!choose_files(ui, scr, files))
        return;
    const double z = ask_impedance(ui);
    const ConversionResult r = dual_lines(files.input_lines, kind, z);
    if (r.refused) {
        beep(ui);
        say(ui, kind == DualKind::LowPass ? "Not a Low Pass Filter!" : "Not a High Pass Filter!");
        say(ui, "aborting conversion....");
        // A refused conversion never replaces a file that was there.
        if (files.output.existed)
            return;
    }
    platform::replace_file(files.output.path, r.lines);
}

} // namespace

void open_input_netlist(Ui& ui, platform::TextIn& file, std::string& name, bool usable)
{
    for (;;) {
        if (!usable || !name.empty()) {
            if (usable && platform::open_text_in(file, name)) {
                say(ui, "File exists....");
                return;
            }
            beep(ui);
            say(ui, " File doesn't exist!");
            usable = ask_new_name(ui, name);
        }
        if (usable && name.empty()) {
            say(ui, "using trovex.ckt...");
            if (platform::open_text_in(file, default_input_netlist)) {
                say(ui, "File exists....");
                return;
            }
            beep(ui);
            say(ui, " TroVex.ckt doesn't exist!");
            usable = ask_new_name(ui, name);
        }
    }
}

OutputTarget open_output_netlist(Ui& ui, std::string& name, const std::string& input_path, bool usable)
{
    using platform::OutputName;
    for (;;) {
        std::string path = name;
        if (usable && name.empty()) {
            say(ui, "using NTroVex.ckt...");
            path = default_output_netlist;
        }
        const OutputName kind = usable ? platform::classify_output_name(path) : OutputName::InvalidPath;
        if (kind == OutputName::Regular && platform::same_file(path, input_path)) {
            beep(ui);
            say(ui, " That is the file to convert...try again.");
            usable = ask_new_name(ui, name);
            continue;
        }
        if (kind == OutputName::InvalidPath || kind == OutputName::NotRegular) {
            beep(ui);
            say(ui, " Invalid path...try again.");
            usable = ask_new_name(ui, name);
            continue;
        }
        const bool existed = kind == OutputName::Regular;
        if (existed && !name.empty()) {
            beep(ui);
            say(ui, "File exists!  Overwrite (Y/N)?");
            const char key = ask_single_key(ui);
            if (key == 'N')
                usable = ask_new_name(ui, name);
            if (key != 'Y')
                continue;
        }
        return {path, existed};
    }
}

double ask_impedance(Ui& ui)
{
    for (;;) {
        say(ui, "What is the impedance of the filter input?");
        const std::string line = platform::read_line(ui.con, max_netlist_line);
        const std::size_t a = line.find_first_not_of(' ');
        const std::string first =
            a == std::string::npos ? std::string() : line.substr(a, line.find(' ', a) - a);
        const std::optional<double> z = convert_real(first);
        // Z squared divides the inductances: it must be a real above 0.
        if (z && *z > 0 && std::isfinite(*z * *z) && *z * *z > 0)
            return *z;
        beep(ui);
        say(ui, " The impedance must be a number of ohms above 0.");
    }
}

void ts2ard(Ui& ui)
{
    ChosenFiles files;
    if (!choose_files(ui, ts2ard_screen, files))
        return;
    platform::replace_file(files.output.path, ts2ard_lines(files.input_lines).lines);
}

void lpdual(Ui& ui)
{
    dual_conversion(ui, lpdual_screen, DualKind::LowPass);
}

void hpdual(Ui& ui)
{
    dual_conversion(ui, hpdual_screen, DualKind::HighPass);
}

} // namespace tvx
