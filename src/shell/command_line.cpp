#include "shell/command_line.h"

#include <string>
#include <utility>
#include <vector>

#include "check/check_run.h"
#include "platform/command_io.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/temp_files.h"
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
        return finish(said(status_bad_input, "",
                           "trovex: " + args.error + "\n" + (args.show_usage ? usage_text() : "")));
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
    // The files written beside the report; neither may replace the netlist,
    // named or redirected into standard input.
    const std::pair<const char*, const std::string*> files[] = {{"--s2p", &args.s2p},
                                                                {"--svg", &args.svg},
                                                                {"--fitted", &args.fitted},
                                                                {"--bom", &args.bom_file},
                                                                {"--json", &args.json_file}};
    for (const auto& [option, path] : files) {
        if (path->empty())
            continue;
        if (from_stdin ? platform::is_standard_input_file(*path) : platform::same_file(*path, args.file))
            return finish(said(status_bad_input, "",
                               std::string("trovex check: ") + option + " " + *path + " is the netlist " +
                                   args.file + " itself\n"));
    }

    // Every file is staged before anything is written and all are put in
    // place together at the end: a failure anywhere leaves each as it was.
    platform::StagedFiles staged;
    platform::TextOut* s2p = nullptr;
    platform::TextOut* svg = nullptr;
    platform::TextOut* fitted = nullptr;
    platform::TextOut* bom = nullptr;
    platform::TextOut* json = nullptr;
    std::string failure;
    const std::pair<platform::TextOut**, const std::string*> targets[] = {{&s2p, &args.s2p},
                                                                          {&svg, &args.svg},
                                                                          {&fitted, &args.fitted},
                                                                          {&bom, &args.bom_file},
                                                                          {&json, &args.json_file}};
    for (const auto& [target, path] : targets) {
        if (path->empty())
            continue;
        try {
            *target = &platform::stage_file(staged, *path);
        } catch (const platform::RuntimeFailure& f) {
            platform::discard_staged(staged);
            return finish(said(status_output_failed, "", "trovex check: " + *path + ": " + f.what() + "\n"));
        }
    }
    auto file_sink = [&failure](platform::TextOut* f, const std::string& path) {
        return [&failure, f, path](std::string_view text) {
            try {
                platform::write_text_bytes(*f, text);
                return true;
            } catch (const platform::RuntimeFailure& e) {
                failure = "trovex check: " + path + ": " + e.what() + "\n";
                return false;
            }
        };
    };
    CheckSinks sinks;
    sinks.out = [&failure](std::string_view text) {
        if (platform::write_stdout(text))
            return true;
        failure = "trovex: cannot write to standard output\n";
        return false;
    };
    if (s2p != nullptr)
        sinks.s2p = file_sink(s2p, args.s2p);

    const OutputLook look{platform::utf8_locale() ? PlotGlyphs::Unicode : PlotGlyphs::Ascii,
                          platform::stdout_columns()};
    CommandOutput out = run_check(args, bytes, look, sinks);
    // The files that come back whole: the picture, the built netlist and
    // the parts list (CR LF lines), the JSON as it is.
    const std::pair<platform::TextOut*, const std::string*> whole[] = {
        {svg, &args.svg}, {fitted, &args.fitted}, {bom, &args.bom_file}, {json, &args.json_file}};
    const std::vector<std::string>* whole_lines[] = {&out.svg_lines, &out.fitted_lines, &out.bom_lines,
                                                     nullptr};
    for (std::size_t k = 0; k < std::size(whole) && out.status == status_ok && failure.empty(); ++k) {
        if (whole[k].first == nullptr)
            continue;
        const TextSink to_file = file_sink(whole[k].first, *whole[k].second);
        if (whole_lines[k] == nullptr) {
            to_file(out.json_text);
            continue;
        }
        for (const std::string& line : *whole_lines[k])
            if (!to_file(line + "\r\n"))
                break;
    }
    if (!failure.empty())
        out.status = status_output_failed;
    if (out.status == status_ok) {
        try {
            platform::commit_staged(staged);
        } catch (const platform::RuntimeFailure& f) {
            failure = std::string("trovex check: ") + f.what() + "\n";
            out.status = status_output_failed;
        }
    }
    platform::discard_staged(staged);
    out.err += failure;
    out.out.clear();
    return finish(out);
}

} // namespace

bool run_command_line(int argc, char** argv, int& status, bool& show_title)
{
    platform::fill_closed_standard_descriptors();
    platform::remove_temporaries_on_signals();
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
