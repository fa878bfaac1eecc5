#include "shell/design_command.h"
#include "shell/design_sheet.h"

#include "analysis/json_text.h"
#include "platform/command_io.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "report/ladder_text.h"
#include "report/netlist_text.h"
#include "report/written_values.h"
#include "shell/design_classes.h"

#include <charconv>
#include <cmath>
#include <memory>

namespace tvx {

namespace {

JsonField num(const std::string& name, double v)
{
    return {name, json_number(v)};
}

JsonField flag(const std::string& name, bool v)
{
    return {name, v ? "true" : "false"};
}

DesignOutcome refusal(const std::string& why)
{
    DesignOutcome o;
    o.status = status_design_refused;
    o.message = "trovex design: " + why;
    return o;
}

DesignOutcome not_computable()
{
    DesignOutcome o;
    o.status = status_cannot_compute;
    o.message = "trovex design:" + std::string(cannot_compute_text);
    return o;
}

std::vector<JsonField> json_fields(const std::vector<DesignValue>& values)
{
    std::vector<JsonField> out;
    for (const DesignValue& v : values)
        out.push_back(v.flag ? flag(v.name, v.value != 0) : num(v.name, v.value));
    return out;
}

// The outputs of a design done, or its refusal.
DesignOutcome outcome_of(const DesignArgs& a, const DesignClass& c, const std::string& type_name,
                         const DesignResult& r)
{
    if (r.refusal != Refusal::None) {
        // The one line of a refusal, by the option it concerns.
        const std::string why = c.refusal_line != nullptr ? c.refusal_line(a, r) : "";
        return why.empty() ? not_computable() : refusal(why);
    }
    DesignOutcome o;
    o.netlist = r.netlist;
    o.table = printed_table(r.ladder);
    o.json =
        design_json(a.class_name, type_name, json_fields(r.requirements), json_fields(r.results), r.ladder);
    o.ends = designed_ends(r.ladder, *a.zsrc, a.zload, a.rs, a.rl);
    if (c.note != nullptr)
        if (const std::string note = c.note(a, r); !note.empty())
            o.notes.push_back("trovex design: " + note);
    return o;
}

const char* kind_name(ElementKind p)
{
    switch (p) {
    case ElementKind::Capacitor: return "capacitor";
    case ElementKind::Inductor: return "inductor";
    case ElementKind::SeriesLC: return "series_lc";
    case ElementKind::ParallelLC: return "parallel_lc";
    }
    return "";
}

const char* role_name(Role r)
{
    switch (r) {
    case Role::Position: return "position";
    case Role::Resonator: return "resonator";
    case Role::Coupling: return "coupling";
    case Role::Matching: return "matching";
    case Role::Trap: return "trap";
    }
    return "";
}

std::string object(const std::vector<JsonField>& fields, const std::string& indent)
{
    if (fields.empty())
        return "{}";
    std::string s = "{\n";
    for (std::size_t i = 0; i < fields.size(); ++i)
        s += indent + "  " + json_string(fields[i].name) + ": " + fields[i].value +
             (i + 1 < fields.size() ? ",\n" : "\n");
    return s + indent + "}";
}

std::string element_json(const LadderElement& e)
{
    std::string s = "{\"kind\": " + json_string(kind_name(e.kind)) +
                    ", \"role\": " + json_string(role_name(e.role)) +
                    ", \"index\": " + std::to_string(e.index) + ", \"nodes\": [" + std::to_string(e.node1) +
                    ", " + std::to_string(e.node2) + "]";
    if (e.kind != ElementKind::Inductor)
        s += ", \"C\": " + json_number(e.c);
    if (e.kind != ElementKind::Capacitor)
        s += ", \"L\": " + json_number(e.l);
    if (e.q_l != 0)
        s += ", \"Q_L\": " + json_number(e.q_l);
    if (e.q_c != 0)
        s += ", \"Q_C\": " + json_number(e.q_c);
    if (e.q_l != 0 || e.q_c != 0)
        s += ", \"Q_freq\": " + json_number(e.q_freq);
    if (e.role == Role::Trap)
        s += ", \"zero_freq\": " + json_number(e.zero_hz);
    return s + "}";
}

// Writes every file output to a temporary file first, then standard
// output, then puts the files in place: a failure leaves every file as it
// was and nothing on standard output.
int write_outputs(const DesignArgs& a, const DesignOutcome& o, const std::string& check_summary,
                  const SheetFiles& sheets)
{
    struct Pending {
        const DesignOutput* target;
        std::string bytes;
    };
    // --bom: the parts list of the design as check makes it.
    const std::string bom = a.bom.wanted ? join_crlf(designed_parts_list(o.netlist, o.ends, a.parts)) : "";
    const std::vector<Pending> outputs{{&a.netlist, join_crlf(o.netlist)},
                                       {&a.table, join_crlf(o.table)},
                                       {&a.json, o.json},
                                       {&a.bom, bom},
                                       {&a.schematic, join_crlf(sheets.schematic)},
                                       {&a.sheet, join_crlf(sheets.sheet)}};
    std::vector<std::unique_ptr<platform::TextOut>> files;
    std::string to_stdout = check_summary;
    for (const Pending& p : outputs) {
        if (!p.target->wanted)
            continue;
        if (p.target->to_stdout()) {
            to_stdout = p.bytes;
            continue;
        }
        auto f = std::make_unique<platform::TextOut>();
        try {
            platform::begin_replace(*f, p.target->path);
            platform::write_text_bytes(*f, p.bytes);
        } catch (const platform::RuntimeFailure& e) {
            platform::write_stderr("trovex design: " + p.target->path + ": " + e.what() + "\n");
            return 1;
        }
        files.push_back(std::move(f));
    }
    if (!to_stdout.empty() && !platform::write_stdout(to_stdout)) {
        platform::write_stderr("trovex design: cannot write to standard output\n");
        return 1;
    }
    for (auto& f : files) {
        try {
            platform::finish_replace(*f);
        } catch (const platform::RuntimeFailure& e) {
            platform::write_stderr("trovex design: " + f->name + ": " + e.what() + "\n");
            return 1;
        }
    }
    return 0;
}

// --check: check's default summary of the design between its own
// terminations, for standard output.  The netlist on standard output,
// whose terminations the file cannot state: the check command that
// analyses it between them, on standard error.
std::string design_check_summary(const DesignArgs& a, const DesignOutcome& o)
{
    if (a.netlist.to_stdout())
        if (const std::string command = check_command_for(o.netlist, o.ends, "FILE"); !command.empty())
            platform::write_stderr("trovex design: the netlist cannot state the terminations it was "
                                   "designed for; analyse it with: " +
                                   command + "\n");
    if (!a.check)
        return "";
    const OutputLook look{platform::utf8_locale() ? PlotGlyphs::Unicode : PlotGlyphs::Ascii,
                          platform::stdout_columns()};
    return check_designed(o.netlist, o.ends, look).out;
}

} // namespace

std::string number_text(double v)
{
    return json_number(v);
}

std::string design_json(const std::string& class_name, const std::string& type_name,
                        const std::vector<JsonField>& requirements, const std::vector<JsonField>& results,
                        const Ladder& d)
{
    std::string s = "{\n  \"class\": " + json_string(class_name) +
                    ",\n  \"type\": " + json_string(type_name) +
                    ",\n  \"requirements\": " + object(requirements, "  ") +
                    ",\n  \"results\": " + object(results, "  ") + ",\n  \"ports\": [1, " +
                    std::to_string(d.last_node) + "],\n  \"elements\": [";
    for (std::size_t i = 0; i < d.elements.size(); ++i)
        s += std::string(i == 0 ? "\n" : ",\n") + "    " + element_json(d.elements[i]);
    return s + (d.elements.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

DesignOutcome design_from_args(const DesignArgs& a)
{
    const DesignClass* c = design_class_titled(a.class_name);
    if (c == nullptr)
        return not_computable();
    const DesignResult r = c->design(a);
    return outcome_of(a, *c, c->type_from_design ? (r.low_pass ? "lowpass" : "highpass") : a.type_name, r);
}

int run_design_command(const std::vector<std::string>& args)
{
    const DesignArgs a = parse_design_args(args);
    switch (a.what) {
    case DesignWhat::Help: return platform::write_stdout(design_help_text()) ? 0 : 1;
    case DesignWhat::ClassHelp: return platform::write_stdout(design_class_help_text(a)) ? 0 : 1;
    case DesignWhat::Refused: platform::write_stderr(a.message + "\n"); return status_design_refused;
    case DesignWhat::Run: break;
    }
    const DesignOutcome o = design_from_args(a);
    if (o.status != 0) {
        platform::write_stderr(o.message + "\n");
        return o.status;
    }
    // The schematic and the build sheet, drawn from the netlist designed.
    SheetFiles sheets;
    std::string why;
    if ((a.schematic.wanted || a.sheet.wanted) && !design_sheet_files(a, args, o.netlist, sheets, why)) {
        platform::write_stderr("trovex design: " + why + "\n");
        return status_design_refused;
    }
    const int status = write_outputs(a, o, design_check_summary(a, o), sheets);
    if (status == 0)
        for (const std::string& note : o.notes)
            platform::write_stderr(note + "\n");
    return status;
}

} // namespace tvx
