#include "shell/design_command.h"
#include "butterworth_chebychev/ladder_flow.h"
#include "time_domain/time_domain_flow.h"

#include "butterworth_chebychev/attenuation_order.h"
#include "butterworth_chebychev/prototype.h"
#include "design/design_state.h"
#include "design/fixed_format.h"
#include "elliptic/elliptic_ladder.h"
#include "elliptic/exact_order.h"
#include "elliptic/order_estimate.h"
#include "elliptic/synthesis.h"
#include "ladder/classic_ladder.h"
#include "ladder/insertion_loss.h"
#include "ladder/scaling.h"
#include "narrow_band/coupled_resonators.h"
#include "platform/command_io.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "report/ladder_text.h"
#include "report/netlist_text.h"
#include "report/written_values.h"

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

// The outputs of a designed ladder.
DesignOutcome written(const DesignArgs& a, const std::string& type_name, const std::vector<JsonField>& req,
                      const std::vector<JsonField>& results, const Ladder& d,
                      std::vector<std::string> netlist)
{
    // The screens' rule: a design whose values its own texts would spoil.
    if (!ladder_writable(d))
        return not_computable();
    DesignOutcome o;
    o.netlist = std::move(netlist);
    o.table = printed_table(d);
    o.json = design_json(a.class_name, type_name, req, results, d);
    o.ends = designed_ends(d, *a.zsrc, a.zload, a.rs, a.rl);
    return o;
}

std::string ohms_text(double v)
{
    return fixed_format(v, 1, 2);
}

// Butterworth, Chebychev and narrow band-pass ladders, as the requirements
// screen and the order calculation leave the design state.
DesignOutcome ladder_design(const DesignArgs& a)
{
    DesignState ds;
    ds.fclass = ButterworthChebychev;
    ds.ftype = static_cast<std::int16_t>(a.ftype);
    ds.freq = entered_mhz(*a.freq_mhz) * 1e6;
    ds.zsrc = *a.zsrc;
    ds.ripple = a.ripple_db.value_or(0);
    const bool band = a.ftype == BandPass || a.ftype == NarrowBP;
    if (band)
        ds.bw = *a.bandwidth_mhz * 1e6;
    std::vector<JsonField> req{num("freq_hz", ds.freq)};
    if (band)
        req.push_back(num("bandwidth_hz", ds.bw));
    std::vector<std::string> notes;
    if (a.poles) {
        ds.poles = static_cast<std::int16_t>(*a.poles);
        ds.ripple_bw = asks_ripple_edge(ds.ripple) && a.ripple_edge;
        req.push_back(num("poles", ds.poles));
    } else {
        ds.ripple_bw = ds.ripple > 0 && a.ripple_edge;
        const double rejection = *a.rejection_mhz * 1e6;
        const OrderResult r =
            required_order(ds.ftype, ds.freq, ds.bw, rejection, *a.attenuation_db, ds.ripple, ds.ripple_bw);
        ds.poles = static_cast<std::int16_t>(r.n);
        if (order_limit_exceeded(r, *a.attenuation_db))
            notes.push_back("trovex design: 15 poles, the most there are, do not reach " +
                            fixed_format(*a.attenuation_db, 1, 2) + " dB; designed with 15");
        if (ds.poles % 2 == 0 && a.odd)
            ++ds.poles;
        req.push_back(num("rejection_hz", rejection));
        req.push_back(num("attenuation_db", *a.attenuation_db));
        req.push_back(flag("odd", a.odd));
    }
    req.push_back(num("ripple_db", ds.ripple));
    req.push_back(flag("ripple_edge", ds.ripple_bw));
    req.push_back(num("zsrc_ohms", ds.zsrc));
    if (ds.poles % 2 != 0) {
        ds.zload = a.zload.value_or(ds.zsrc);
        req.push_back(num("zload_ohms", ds.zload));
    } else if (a.zload) {
        return refusal("--zload: an even order (" + std::to_string(ds.poles) +
                       " poles) has the same load as source; only odd orders take --zload");
    }

    compute_ladder(ds);
    std::vector<JsonField> results{num("poles", ds.poles)};
    DesignOutcome o;
    if (a.ftype != NarrowBP) {
        const Ladder d = describe_ladder(ds);
        if (d.stated_load > 0)
            results.push_back(num("load_ohms", d.stated_load));
        o = written(a, a.type_name, req, results, d, netlist_lines(ds, d, ds.freq));
        o.notes = notes;
        return o;
    }

    // The coupled resonators, refused where the screen refuses them.
    const double nh = *a.inductor_nh;
    NarrowBand nb = narrow_band_design(ds.gval, ds.poles, ds.omega, ds.bw, nh * 1e-9);
    if (!narrow_band_finite(nb))
        return refusal("--inductor takes an inductance above 0 nH that gives finite values, not \"" +
                       number(nh) + "\"");
    req.push_back(num("inductor_h", nh * 1e-9));
    // Checked where the screen checks it: as designed, once matched, and
    // with the Q the file states.
    if (!ladder_writable(describe_narrow_band(nb, 0, ds.freq)))
        return not_computable();
    const std::string below = "an impedance above 0 and below " + ohms_text(nb.r) + " ohms (the filter's)";
    if (a.match) {
        if (!matchable(nb.r, ds.zsrc))
            return refusal("--match takes " + below + " in --z, not \"" + number(ds.zsrc) + "\"");
        narrow_band_match(nb, ds.omega, ds.zsrc, ds.zsrc);
    } else if (a.rs) {
        auto usable = [&](double ohms) { return matching_usable(nb, ds.omega, ohms); };
        if (!usable(*a.rs))
            return refusal("--rs takes " + below + ", not \"" + number(*a.rs) + "\"");
        NarrowBand trial = nb;
        if (usable(*a.rl))
            narrow_band_match(trial, ds.omega, *a.rs, *a.rl);
        // With one resonator both ends correct the same capacitor.
        if (!trial.matched || !narrow_band_finite(trial))
            return refusal("--rl takes " + below + ", not \"" + number(*a.rl) + "\"");
        nb = trial;
    }
    if (nb.matched) {
        if (!ladder_writable(describe_narrow_band(nb, default_unloaded_q, ds.freq)))
            return not_computable();
        req.push_back(num("rs_ohms", nb.rs));
        req.push_back(num("rl_ohms", nb.rl));
    }
    double q = a.unloaded_q.value_or(0);
    double loss = 0;
    if (!midband_loss(ds.gval, ds.poles, ds.freq, ds.bw, q, loss))
        return refusal("--q takes an unloaded Q that gives a finite loss, not \"" + number(*a.unloaded_q) +
                       "\"");
    ds.unloaded_q = q;
    req.push_back(num("unloaded_q", q));
    results.push_back(num("design_ohms", nb.r));
    results.push_back(flag("matched", nb.matched));
    results.push_back(num("midband_loss_db", loss));
    const Ladder d = describe_narrow_band(nb, ds.unloaded_q, ds.freq);
    o = written(a, a.type_name, req, results, d, netlist_lines(ds, d, ds.freq));
    o.notes = notes;
    return o;
}

// Bessel, linear phase and Gaussian ladders, as the time-domain screen
// leaves the design state.
DesignOutcome time_domain_design(const DesignArgs& a)
{
    DesignState ds;
    ds.fclass = static_cast<std::int16_t>(a.fclass);
    ds.ftype = static_cast<std::int16_t>(a.ftype);
    ds.ripple = 0;
    ds.freq = *a.freq_mhz * 1e6;
    ds.poles = static_cast<std::int16_t>(*a.poles);
    ds.zsrc = *a.zsrc;
    std::vector<JsonField> req{num("freq_hz", ds.freq)};
    if (a.ftype == BandPass) {
        ds.bw = *a.bandwidth_mhz * 1e6;
        req.push_back(num("bandwidth_hz", ds.bw));
    }
    req.push_back(num("poles", ds.poles));
    req.push_back(num("z_ohms", ds.zsrc));
    if (!compute_time_domain(ds))
        return not_computable();
    const Ladder d = describe_ladder(ds);
    return written(a, a.type_name, req, {num("poles", ds.poles)}, d, netlist_lines(ds, d, ds.freq));
}

// Elliptic ladders, as the elliptic dialogue computes them.
DesignOutcome elliptic_design(const DesignArgs& a)
{
    DesignState ds;
    ds.fclass = Elliptic;
    const double fp = *a.pass_mhz * 1000;
    const double fs = *a.stop_mhz * 1000;
    ds.freq = *a.pass_mhz * 1e6;
    std::vector<JsonField> req{num("pass_edge_hz", ds.freq), num("stop_edge_hz", *a.stop_mhz * 1e6)};
    int m = 0;
    double rejection = a.rejection_db.value_or(0);
    std::vector<JsonField> results;
    std::vector<std::string> notes;
    if (a.zeros) {
        m = *a.zeros;
    } else {
        const EllipticOrderEstimate e = elliptic_order_estimate(fp, fs, *a.attenuation_db, *a.ripple_db);
        if (!e.ok)
            return refusal("--ripple and --attenuation: no estimate is possible for these entries (" +
                           number(*a.ripple_db) + " dB, " + number(*a.attenuation_db) + " dB); give --zeros");
        m = suggested_zeros(e.order);
        results.push_back(num("estimated_zeros", m));
        // The estimate can fall short; the degree equation says how many are
        // needed, and the design takes that many.
        const ExactEllipticOrder exact = exact_elliptic_order(fp, fs, *a.attenuation_db, *a.ripple_db);
        if (exact.ok) {
            results.push_back(num("exact_minimum_zeros", exact.zeros));
            if (exact.zeros > m) {
                notes.push_back("trovex design: the estimate suggests " + std::to_string(m) +
                                " zeroes; the exact minimum for these entries is " +
                                std::to_string(exact.zeros) + " zeroes, designed with " +
                                std::to_string(exact.zeros));
                m = exact.zeros;
            }
        }
        if (m > max_zeros)
            return refusal("--attenuation and --ripple: the estimate asks " + std::to_string(m) +
                           " zeros, more than the 15 a design takes");
        if (*a.attenuation_db != 0)
            rejection = *a.attenuation_db;
        req.push_back(num("attenuation_db", *a.attenuation_db));
        req.push_back(num("acceptable_ripple_db", *a.ripple_db));
    }
    req.push_back(num("zeros", m));
    req.push_back(num("rejection_db", rejection));
    req.push_back(num("z_ohms", *a.zsrc));
    const EllipticDesign d = elliptic_synthesis(EllipticRequirements{fp, fs, m, rejection, *a.zsrc});
    if (d.status != EllipticStatus::Ok)
        return not_computable();
    ds.ftype = d.low_pass ? LowPass : HighPass;
    const Ladder lad = elliptic_ladder(d);
    results.insert(results.end(), {
                                      num("zeros", m),
                                      num("order", 2 * m + 1),
                                      num("passband_ripple_db", d.ripple),
                                      num("minimum_q", d.min_q),
                                      num("three_db_hz", d.three_db * 1000),
                                  });
    DesignOutcome o =
        written(a, d.low_pass ? "lowpass" : "highpass", req, results, lad, elliptic_netlist(ds, d, fp));
    o.notes = notes;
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
    const std::vector<Pending> outputs{
        {&a.netlist, join_crlf(o.netlist)}, {&a.table, join_crlf(o.table)}, {&a.json, o.json}};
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
    if (a.fclass == Elliptic)
        return elliptic_design(a);
    if (a.fclass == ButterworthChebychev)
        return ladder_design(a);
    return time_domain_design(a);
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
