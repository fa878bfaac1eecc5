#include "shell/command_line.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "check/check_run.h"
#include "platform/command_io.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "shell/command_args.h"
#include "shell/design_command.h"

namespace tvx {

namespace {

constexpr std::size_t largest_netlist = 16 * 1024 * 1024;

// A status with what goes to standard output and standard error.
CommandOutput said(int status, std::string out, std::string err)
{
    CommandOutput o;
    o.status = status;
    o.out = std::move(out);
    o.err = std::move(err);
    return o;
}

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

int run(CommandArgs args)
{
    switch (args.command) {
    case Command::Interactive: return status_ok;
    case Command::Help: return finish(said(status_ok, main_help_text(), ""));
    case Command::Version: return finish(said(status_ok, version_line(), ""));
    case Command::CheckHelp: return finish(said(status_ok, check_help_text(), ""));
    case Command::SpiceHelp: return finish(said(status_ok, spice_help_text(), ""));
    case Command::Usage:
        return finish(said(status_bad_input, "", "trovex: " + args.error + "\n" + usage_text()));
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
        return finish(
            said(status_bad_input, "", std::string("trovex ") + name + ": " + args.file + ": " + why + "\n"));
    if (args.command == Command::Spice)
        return finish(run_spice(args, bytes));
    // The files written beside the report; neither may replace the netlist.
    const std::pair<const char*, const std::string*> files[] = {{"--s2p", &args.s2p},
                                                                {"--svg", &args.svg},
                                                                {"--fitted", &args.fitted},
                                                                {"--bom", &args.bom_file},
                                                                {"--json", &args.json_file}};
    for (const auto& [option, path] : files)
        if (!path->empty() && !from_stdin && platform::same_file(*path, args.file))
            return finish(said(status_bad_input, "",
                               std::string("trovex check: ") + option + " " + *path + " is the netlist " +
                                   args.file + " itself\n"));

    const OutputLook look{platform::utf8_locale() ? PlotGlyphs::Unicode : PlotGlyphs::Ascii,
                          platform::stdout_columns()};
    CommandOutput out = run_check(args, bytes, look);
    // Every file is written whole beside its name first and put in place
    // only when all of them are: a failure leaves every file as it was.
    struct Written {
        const std::string* path;
        std::string bytes;
    };
    auto crlf = [](const std::vector<std::string>& lines) {
        std::string b;
        for (const std::string& l : lines)
            b += l + "\r\n";
        return b;
    };
    const Written written[] = {{&args.s2p, crlf(out.s2p_lines)},
                               {&args.svg, crlf(out.svg_lines)},
                               {&args.fitted, crlf(out.fitted_lines)},
                               {&args.bom_file, crlf(out.bom_lines)},
                               {&args.json_file, out.json_text}};
    std::vector<std::unique_ptr<platform::TextOut>> staged;
    for (const Written& w : written) {
        if (out.status != status_ok || w.path->empty())
            continue;
        auto f = std::make_unique<platform::TextOut>();
        try {
            platform::begin_replace(*f, *w.path);
            platform::write_text_bytes(*f, w.bytes);
        } catch (const platform::RuntimeFailure& e) {
            return finish(
                said(status_output_failed, "", "trovex check: " + *w.path + ": " + e.what() + "\n"));
        }
        staged.push_back(std::move(f));
    }
    for (auto& f : staged) {
        try {
            platform::finish_replace(*f);
        } catch (const platform::RuntimeFailure& e) {
            return finish(
                said(status_output_failed, "", "trovex check: " + f->name + ": " + e.what() + "\n"));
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
