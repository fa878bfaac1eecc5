#include "shell/design_command.h"

#include "butterworth_chebychev/ladder_design.h"
#include "design/fixed_format.h"
#include "elliptic/elliptic_design.h"
#include "platform/command_io.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "report/ladder_text.h"
#include "report/netlist_text.h"
#include "report/written_values.h"
#include "time_domain/time_domain_design.h"

#include <charconv>
#include <cmath>
#include <memory>

namespace tvx {

namespace {

// The shortest text that reads back as v.
std::string number(double v)
{
    // Whole numbers as scripts and people write them: 10000000, not 1e+07.
    if (std::abs(v) < 1e15 && v == std::trunc(v))
        return std::to_string(static_cast<long long>(v));
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "null";
}

std::string quoted(const std::string& s)
{
    std::string out = "\"";
    for (char ch : s) {
        if (ch == '"' || ch == '\\')
            out += '\\';
        out += ch;
    }
    return out + "\"";
}

JsonField num(const std::string& name, double v)
{
    return {name, number(v)};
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

std::string impedance_text(double v)
{
    return fixed_format(v, 1, 2);
}

// The one line of a refusal, by the option it concerns.
DesignOutcome refusal_of(const DesignArgs& a, const DesignResult& r)
{
    const std::string below =
        "an impedance above 0 and below " + impedance_text(r.design_ohms) + " ohms (the filter's)";
    switch (r.refusal) {
    case Refusal::None:
    case Refusal::CannotCompute: break;
    case Refusal::LoadOnEvenOrder:
        return refusal("--zload: an even order (" + std::to_string(r.poles) +
                       " poles) has the same load as source; only odd orders take --zload");
    case Refusal::InductorUnusable:
        return refusal("--inductor takes an inductance above 0 nH that gives finite values, not \"" +
                       number(*a.inductor_nh) + "\"");
    case Refusal::DefaultNotMatchable:
        return refusal("--match takes " + below + " in --z, not \"" + number(*a.zsrc) + "\"");
    case Refusal::SourceUnusable: return refusal("--rs takes " + below + ", not \"" + number(*a.rs) + "\"");
    case Refusal::LoadUnusable: return refusal("--rl takes " + below + ", not \"" + number(*a.rl) + "\"");
    case Refusal::QUnusable:
        return refusal("--q takes an unloaded Q that gives a finite loss, not \"" + number(*a.unloaded_q) +
                       "\"");
    case Refusal::EstimateImpossible:
        return refusal("--ripple and --attenuation: no estimate is possible for these entries (" +
                       number(*a.ripple_db) + " dB, " + number(*a.attenuation_db) + " dB); give --zeros");
    case Refusal::TooManyZeros:
        return refusal("--attenuation and --ripple: the estimate asks " + std::to_string(r.zeros) +
                       " zeros, more than the 15 a design takes");
    case Refusal::TypeAgainstEdges:
        return refusal(std::string("a ") + a.type_name + " needs the stop-band edge " +
                       (a.ftype == LowPass ? "above" : "below") + " the pass-band edge");
    case Refusal::NoRejection: return refusal("missing --rejection (trovex design elliptic --help)");
    case Refusal::RejectionTwice:
        return refusal(
            "--rejection and the estimate's --attenuation conflict: the attenuation is the rejection");
    case Refusal::EqualEdges:
        return refusal("--stop takes a stop-band edge other than the pass-band edge --pass, not \"" +
                       number(*a.stop_mhz) + "\" (no filter has equal edges)");
    }
    return not_computable();
}

// The outputs of a design done, or its refusal.
DesignOutcome outcome_of(const DesignArgs& a, const std::string& type_name, const DesignResult& r)
{
    if (r.refusal != Refusal::None)
        return refusal_of(a, r);
    DesignOutcome o;
    o.netlist = r.netlist;
    o.table = printed_table(r.ladder);
    o.json =
        design_json(a.class_name, type_name, json_fields(r.requirements), json_fields(r.results), r.ladder);
    o.ends = designed_ends(r.ladder, *a.zsrc, a.zload, a.rs, a.rl);
    if (r.fifteen_fall_short)
        o.notes.push_back("trovex design: 15 poles, the most there are, do not reach " +
                          fixed_format(*a.attenuation_db, 1, 2) + " dB; designed with 15");
    if (r.exact_zeros > r.estimated_zeros)
        o.notes.push_back("trovex design: the estimate suggests " + std::to_string(r.estimated_zeros) +
                          " zeroes; the exact minimum for these entries is " + std::to_string(r.exact_zeros) +
                          " zeroes, designed with " + std::to_string(r.exact_zeros));
    return o;
}

LadderRequirements ladder_requirements(const DesignArgs& a)
{
    LadderRequirements q;
    q.ftype = a.ftype;
    q.freq_mhz = *a.freq_mhz;
    q.poles = a.poles;
    q.ripple_db = a.ripple_db.value_or(0);
    q.ripple_edge = a.ripple_edge;
    q.bandwidth_mhz = a.bandwidth_mhz.value_or(0);
    q.zsrc = *a.zsrc;
    q.zload = a.zload;
    q.rejection_mhz = a.rejection_mhz.value_or(0);
    q.attenuation_db = a.attenuation_db.value_or(0);
    q.raise_even = a.odd;
    q.narrow.inductor_nh = a.inductor_nh.value_or(0);
    q.narrow.matching = a.match ? Matching::ToSource : a.rs ? Matching::Own : Matching::None;
    q.narrow.rs = a.rs.value_or(0);
    q.narrow.rl = a.rl.value_or(0);
    q.narrow.unloaded_q = a.unloaded_q.value_or(0);
    return q;
}

TimeDomainRequirements time_domain_requirements(const DesignArgs& a)
{
    return TimeDomainRequirements{a.fclass, a.ftype, *a.freq_mhz, *a.poles, a.bandwidth_mhz.value_or(0),
                                  *a.zsrc};
}

EllipticEntries elliptic_entries(const DesignArgs& a)
{
    EllipticEntries e;
    e.ftype = a.ftype;
    e.pass_mhz = *a.pass_mhz;
    e.stop_mhz = *a.stop_mhz;
    e.zeros = a.zeros;
    e.attenuation_db = a.attenuation_db.value_or(0);
    e.ripple_db = a.ripple_db.value_or(0);
    e.rejection_db = a.rejection_db;
    e.ohms = *a.zsrc;
    return e;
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
        s += indent + "  " + quoted(fields[i].name) + ": " + fields[i].value +
             (i + 1 < fields.size() ? ",\n" : "\n");
    return s + indent + "}";
}

std::string element_json(const LadderElement& e)
{
    std::string s = "{\"kind\": " + quoted(kind_name(e.kind)) + ", \"role\": " + quoted(role_name(e.role)) +
                    ", \"index\": " + std::to_string(e.index) + ", \"nodes\": [" + std::to_string(e.node1) +
                    ", " + std::to_string(e.node2) + "]";
    if (e.kind != ElementKind::Inductor)
        s += ", \"C\": " + number(e.c);
    if (e.kind != ElementKind::Capacitor)
        s += ", \"L\": " + number(e.l);
    if (e.q_l != 0)
        s += ", \"Q_L\": " + number(e.q_l);
    if (e.q_c != 0)
        s += ", \"Q_C\": " + number(e.q_c);
    if (e.q_l != 0 || e.q_c != 0)
        s += ", \"Q_freq\": " + number(e.q_freq);
    if (e.role == Role::Trap)
        s += ", \"zero_freq\": " + number(e.zero_hz);
    return s + "}";
}

// Writes every file output to a temporary file first, then standard
// output, then puts the files in place: a failure leaves every file as it
// was and nothing on standard output.
int write_outputs(const DesignArgs& a, const DesignOutcome& o, const std::string& check_summary)
{
    struct Pending {
        const DesignOutput* target;
        std::string bytes;
    };
    // --bom: the parts list of the design as check makes it.
    const std::string bom = a.bom.wanted ? join_crlf(designed_parts_list(o.netlist, o.ends, a.parts)) : "";
    const std::vector<Pending> outputs{
        {&a.netlist, join_crlf(o.netlist)}, {&a.table, join_crlf(o.table)}, {&a.json, o.json}, {&a.bom, bom}};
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

std::string design_json(const std::string& class_name, const std::string& type_name,
                        const std::vector<JsonField>& requirements, const std::vector<JsonField>& results,
                        const Ladder& d)
{
    std::string s = "{\n  \"class\": " + quoted(class_name) + ",\n  \"type\": " + quoted(type_name) +
                    ",\n  \"requirements\": " + object(requirements, "  ") +
                    ",\n  \"results\": " + object(results, "  ") + ",\n  \"ports\": [1, " +
                    std::to_string(d.last_node) + "],\n  \"elements\": [";
    for (std::size_t i = 0; i < d.elements.size(); ++i)
        s += std::string(i == 0 ? "\n" : ",\n") + "    " + element_json(d.elements[i]);
    return s + (d.elements.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

DesignOutcome design_from_args(const DesignArgs& a)
{
    if (a.fclass == Elliptic) {
        const DesignResult r = design_elliptic(elliptic_entries(a));
        return outcome_of(a, r.low_pass ? "lowpass" : "highpass", r);
    }
    if (a.fclass == ButterworthChebychev)
        return outcome_of(a, a.type_name, design_ladder(ladder_requirements(a)));
    return outcome_of(a, a.type_name, design_time_domain(time_domain_requirements(a)));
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
    const int status = write_outputs(a, o, design_check_summary(a, o));
    if (status == 0)
        for (const std::string& note : o.notes)
            platform::write_stderr(note + "\n");
    return status;
}

} // namespace tvx
