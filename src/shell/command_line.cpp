#include "shell/command_line.h"

#include <string>
#include <utility>
#include <vector>

#include "check/check_run.h"
#include "check/check_sheet.h"
#include "platform/clock.h"
#include "platform/command_io.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "shell/command_args.h"
#include "shell/design_command.h"
#include "version.h"

namespace tvx {

namespace {

constexpr std::size_t largest_netlist = 16 * 1024 * 1024;

int finish(const CommandOutput& out)
{
    if (!out.err.empty())
        platform::write_stderr(out.err);
    if (!out.out.empty() && !platform::write_stdout(out.out)) {
        platform::write_stderr("trovex: cannot write to standard output\n");
        return status_output_failed;
    }
    return out.status;
}

// The program and the date a build sheet names; false (with the message
// written) when SOURCE_DATE_EPOCH is no date.
bool sheet_stamp(CommandArgs& args)
{
    std::string why;
    if (!platform::document_time(args.date_s, why)) {
        platform::write_stderr("trovex check: " + why + "\n");
        return false;
    }
    args.program = std::string("trovex ") + version_text;
    return true;
}

int run(CommandArgs args)
{
    switch (args.command) {
    case Command::Interactive: return status_ok;
    case Command::Help: return finish({status_ok, main_help_text(), "", {}, {}});
    case Command::Version: return finish({status_ok, version_line(), "", {}, {}});
    case Command::CheckHelp: return finish({status_ok, check_help_text(), "", {}, {}});
    case Command::SpiceHelp: return finish({status_ok, spice_help_text(), "", {}, {}});
    case Command::Usage:
        return finish({status_bad_input, "", "trovex: " + args.error + "\n" + usage_text(), {}, {}});
    case Command::Check:
    case Command::Spice: break;
    }
    const char* name = args.command == Command::Check ? "check" : "spice";
    std::string bytes;
    std::string why;
    // "-" is the netlist on standard input, shown under that name.
    const bool from_stdin = args.file == "-";
    const bool read = from_stdin ? platform::read_standard_input(bytes, why, largest_netlist)
                                 : platform::read_whole_file(args.file, bytes, why, largest_netlist);
    if (from_stdin)
        args.file = "standard input";
    if (!read)
        return finish({status_bad_input,
                       "",
                       std::string("trovex ") + name + ": " + args.file + ": " + why + "\n",
                       {},
                       {}});
    if (args.command == Command::Spice)
        return finish(run_spice(args, bytes));
    // The files written beside the report; neither may replace the netlist.
    const std::pair<const char*, const std::string*> files[] = {{"--s2p", &args.s2p},
                                                                {"--svg", &args.svg},
                                                                {"--schematic", &args.schematic},
                                                                {"--sheet", &args.sheet}};
    for (const auto& [option, path] : files)
        if (!path->empty() && !from_stdin && platform::same_file(*path, args.file))
            return finish({status_bad_input,
                           "",
                           std::string("trovex check: ") + option + " " + *path + " is the netlist " +
                               args.file + " itself\n",
                           {},
                           {}});

    const OutputLook look{platform::utf8_locale() ? PlotGlyphs::Unicode : PlotGlyphs::Ascii,
                          platform::stdout_columns()};
    if (!args.sheet.empty() && !sheet_stamp(args))
        return status_bad_input;
    CommandOutput out = run_check(args, bytes, look);
    // The schematic and the build sheet, or why the netlist has none: then
    // the summary is shown and no file is written.
    const SheetFiles sheets = out.status == status_ok ? sheet_files(args, bytes, {}) : SheetFiles{};
    if (!sheets.message.empty()) {
        out.status = status_bad_input;
        out.err += "trovex check: " + sheets.message + "\n";
    }
    const std::pair<const std::string*, const std::vector<std::string>*> written[] = {
        {&args.s2p, &out.s2p_lines},
        {&args.svg, &out.svg_lines},
        {&args.schematic, &sheets.schematic},
        {&args.sheet, &sheets.sheet}};
    for (const auto& [path, lines] : written) {
        if (out.status != status_ok || path->empty())
            continue;
        try {
            platform::replace_file(*path, *lines);
        } catch (const platform::RuntimeFailure& f) {
            return finish(
                {status_output_failed, "", "trovex check: " + *path + ": " + f.what() + "\n", {}, {}});
        }
    }
    return finish(out);
}

} // namespace

bool run_command_line(int argc, char** argv, int& status, bool& show_title)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    if (!args.empty() && args[0] == "design") {
        status = run_design_command(std::vector<std::string>(args.begin() + 1, args.end()));
        return true;
    }
    const CommandArgs parsed = parse_command_args(args);
    if (parsed.command == Command::Interactive) {
        show_title = !parsed.no_title;
        return false;
    }
    status = run(parsed);
    return true;
}

} // namespace tvx
