#include "convert/converters.h"

#include "convert/conversion.h"
#include "convert/netlist_tokens.h"
#include "output/destination.h"
#include "ui/field.h"
#include "ui/help.h"

#include <cmath>
#include <string>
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

bool is_help(const std::string& name)
{
    return name == "help" || name == "HELP";
}
bool is_quit(const std::string& name)
{
    return name == "quit" || name == "QUIT";
}

// What is written after the help, before the name is asked again.
constexpr std::string_view again_to_convert = " You may enter the name to convert now";
constexpr std::string_view again_to_save = " You may enter the name to save now";

// A name typed at a prompt of the conversion: "help" shows the help and the
// name is asked again, as often as it is typed; false for "quit".  usable
// is false for a name that cannot be used.
bool ask_netlist_name(Ui& ui, std::string_view topic, std::string_view again, std::string& name, bool& usable)
{
    for (;;) {
        usable = read_name(ui, name);
        if (!usable)
            return true;
        if (is_quit(name))
            return false;
        if (!is_help(name))
            return true;
        help_screen(ui, topic);
        say(ui, again);
    }
}

bool ask_new_name(Ui& ui, std::string_view topic, std::string_view again, std::string& name, bool& usable)
{
    say(ui, "Enter the filename.ext to Open.");
    say(ui, " <CR> for default");
    return ask_netlist_name(ui, topic, again, name, usable);
}

// The conversion's window and the two name dialogues; false when the user
// quit at one of the prompts (the input is closed then).
bool choose_files(Ui& ui, const ConverterScreen& scr, platform::TextIn& in, OutputTarget& output)
{
    open_box(ui, scr.x, scr.y, scr.w, scr.h, scr.title, 4, 0x1E);
    for (const char* line : scr.banner)
        say(ui, line);
    say(ui, "type 'help' for help, or 'quit' to leave this module");
    say(ui, "");
    say(ui, "Enter the name of the file to convert? ");
    std::string input_name;
    bool usable = true;
    if (!ask_netlist_name(ui, scr.topic, again_to_convert, input_name, usable))
        return false;
    if (!open_input_netlist(ui, scr.topic, in, input_name, usable))
        return false;

    say(ui, "What shall I call the modified file?");
    std::string output_name;
    const bool chosen = ask_netlist_name(ui, scr.topic, again_to_save, output_name, usable) &&
                        open_output_netlist(ui, scr.topic, output_name, in.name, output, usable);
    if (!chosen)
        platform::close_text_in(in);
    return chosen;
}

// A large input keeps the program answering: every few thousand lines the
// keyboard and the signals are looked at, so that Ctrl-C or a signal that
// ends the program ends it during a conversion as at a prompt.
LineSource reader(Ui& ui, platform::TextIn& in)
{
    return [&ui, &in, lines = std::size_t{0}](std::string& line) mutable {
        if (++lines % 4096 == 0)
            platform::key_pressed(ui.con);
        return platform::read_text_line(in, line, max_netlist_line);
    };
}

LineSink writer(platform::TextOut& out)
{
    return [&out](std::string_view line) { platform::write_text_line(out, line); };
}

// A line holding a NUL byte: nothing is converted and no file is written.
void say_nul_line(Ui& ui, int line)
{
    beep(ui);
    say(ui, " Line " + std::to_string(line) + " holds a NUL character!");
    say(ui, "aborting conversion....");
}

void say_refused(Ui& ui, DualKind kind)
{
    beep(ui);
    say(ui, kind == DualKind::LowPass ? "Not a Low Pass Filter!" : "Not a High Pass Filter!");
    say(ui, "aborting conversion....");
}

// The dual takes the input twice: once for what only its end tells, once
// to write.  A refused conversion never replaces a file that was there.
void dual_conversion(Ui& ui, const ConverterScreen& scr, DualKind kind)
{
    platform::TextIn in;
    OutputTarget output;
    if (!choose_files(ui, scr, in, output))
        return;
    const double z = ask_impedance(ui);
    const DualPlan plan = dual_plan(reader(ui, in), kind);
    if (plan.nul_line > 0) {
        say_nul_line(ui, plan.nul_line);
        return;
    }
    if (plan.refused) {
        say_refused(ui, kind);
        if (output.existed)
            return;
    }
    platform::rewind_text_in(in);
    platform::TextOut out;
    platform::begin_replace(out, output.path);
    int nul_line = 0;
    const LineSource read = reader(ui, in);
    const LineSource counted = [&read, &nul_line, at = 0](std::string& line) mutable {
        if (!read(line))
            return false;
        ++at;
        if (line.find('\0') != std::string::npos && nul_line == 0)
            nul_line = at;
        return true;
    };
    const bool whole = dual_convert(counted, kind, z, plan, writer(out));
    // The input changed between the two passes: refused only now.
    if (nul_line > 0) {
        say_nul_line(ui, nul_line);
        return; // out is dropped: no file is written
    }
    if (!whole && !plan.refused)
        say_refused(ui, kind);
    if (!whole && output.existed)
        return; // out is dropped, the old file stays
    platform::finish_replace(out);
}

} // namespace

bool open_input_netlist(Ui& ui, std::string_view topic, platform::TextIn& file, std::string& name,
                        bool usable)
{
    for (;;) {
        if (!usable || !name.empty()) {
            if (usable && platform::open_text_in(file, name)) {
                say(ui, "File exists....");
                return true;
            }
            beep(ui);
            say(ui, " File doesn't exist!");
            if (!ask_new_name(ui, topic, again_to_convert, name, usable))
                return false;
        }
        if (usable && name.empty()) {
            say(ui, "using trovex.ckt...");
            if (platform::open_text_in(file, platform::default_netlist_name)) {
                say(ui, "File exists....");
                return true;
            }
            beep(ui);
            say(ui, " TroVex.ckt doesn't exist!");
            if (!ask_new_name(ui, topic, again_to_convert, name, usable))
                return false;
        }
    }
}

bool open_output_netlist(Ui& ui, std::string_view topic, std::string& name, const std::string& input_path,
                         OutputTarget& target, bool usable)
{
    using platform::OutputName;
    for (;;) {
        std::string path = name;
        if (usable && name.empty()) {
            say(ui, "using NTroVex.ckt...");
            path = platform::default_converted_name;
        }
        const OutputName kind = usable ? platform::classify_output_name(path) : OutputName::InvalidPath;
        if (kind == OutputName::Regular && platform::same_file(path, input_path)) {
            beep(ui);
            say(ui, " That is the file to convert...try again.");
            if (!ask_new_name(ui, topic, again_to_save, name, usable))
                return false;
            continue;
        }
        if (kind == OutputName::InvalidPath || kind == OutputName::NotRegular) {
            beep(ui);
            say(ui, " Invalid path...try again.");
            if (!ask_new_name(ui, topic, again_to_save, name, usable))
                return false;
            continue;
        }
        const bool existed = kind == OutputName::Regular;
        if (existed && !name.empty()) {
            beep(ui);
            say(ui, "File exists!  Overwrite (Y/N)?");
            const char key = ask_single_key(ui);
            if (key == 'N' && !ask_new_name(ui, topic, again_to_save, name, usable))
                return false;
            if (key != 'Y')
                continue;
        }
        target = {path, existed};
        return true;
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
    platform::TextIn in;
    OutputTarget output;
    if (!choose_files(ui, ts2ard_screen, in, output))
        return;
    platform::TextOut out;
    platform::begin_replace(out, output.path);
    if (const int nul_line = ts2ard_convert(reader(ui, in), writer(out)); nul_line > 0) {
        say_nul_line(ui, nul_line);
        return; // out is dropped: no file is written
    }
    platform::finish_replace(out);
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
