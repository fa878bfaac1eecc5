#include "check/check_sheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "analysis/eseries.h"
#include "analysis/parallel.h"
#include "analysis/response.h"
#include "analysis/summary.h"
#include "check/check_run.h"
#include "check/parts_run.h"
#include "check/tolerance_report.h"
#include "parts/designators.h"
#include "parts/parts_list.h"
#include "parts/windings.h"
#include "sheet/build_sheet.h"
#include "sheet/ladder_shape.h"
#include "sheet/schematic.h"
#include "sheet/value_text.h"

namespace tvx {

namespace {

// A drawing of more would be too small to read on any page.
constexpr std::size_t max_schematic_elements = 400;

// The response plot's points: enough for a smooth curve, few enough for a
// small page.
constexpr int sheet_points = 401;

std::string decimals(double v, int d)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", d, v);
    const std::string t = text;
    // -0.00 is 0.00.
    return t.find_first_not_of("-0.") == std::string::npos && t[0] == '-' ? t.substr(1) : t;
}

std::string db_text(double db)
{
    return decimals(db, 2) + " dB";
}

const char* type_title(const std::string& type)
{
    if (type == "LPF")
        return "Low-pass filter";
    if (type == "HPF")
        return "High-pass filter";
    if (type == "BPF")
        return "Band-pass filter";
    if (type == "BRF")
        return "Band-reject filter";
    if (type == "NBPF")
        return "Narrow band-pass filter";
    return "Filter";
}

// What the netlist's header says of the design.
void title_from_header(const CheckOptions& args, const CheckSetup& p, SheetInput& s)
{
    s.title = type_title(p.net.type);
    if (p.net.fo_hz > 0)
        s.title += ", " + mhz_text(p.net.fo_hz) + " MHz";
    std::string req = "Netlist " + args.file;
    if (!p.net.type.empty())
        req += ": type " + p.net.type;
    if (p.net.fo_hz > 0)
        req += ", Fo " + mhz_text(p.net.fo_hz) + " MHz";
    if (p.net.ripple_db >= 0)
        req += ", ripple " + decimals(p.net.ripple_db, 3) + " dB";
    s.requirements.push_back(req);
}

struct SheetNetwork {
    std::string heading; // "Exact", "E12", "Fitted", "As wound"
    Network net;
};

std::string lower(std::string s)
{
    for (char& ch : s)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// The pass band of the check: --band, else a low- or high-pass file's Fo.
BandOfCheck band_of(const CheckOptions& args, const CheckSetup& p)
{
    BandOfCheck b;
    if (args.band_from_mhz && args.band_to_mhz) {
        b = {true, *args.band_from_mhz * 1e6, *args.band_to_mhz * 1e6, ""};
    } else if (p.net.form == NetlistForm::Touchstone && p.net.fo_hz > 0 && p.net.type == "LPF") {
        b = {true, 0, p.net.fo_hz, ""};
    } else if (p.net.form == NetlistForm::Touchstone && p.net.fo_hz > 0 && p.net.type == "HPF" &&
               p.net.fo_hz < p.range.to_hz) {
        b = {true, p.net.fo_hz, p.range.to_hz, ""};
    }
    if (b.known)
        b.text = (b.lo_hz > 0 ? mhz_text(b.lo_hz) : std::string("0")) + " to " + mhz_text(b.hi_hz) + " MHz";
    return b;
}

// A winding as a schematic labels it: "15 t T37-2", "4.17 t air".
std::string winding_label(const Winding& w, const CoilChoice& asked)
{
    if (asked.kind == CoilChoice::Kind::Toroid && asked.core != nullptr)
        return std::to_string(w.turns) + " t " + std::string(asked.core->name);
    return decimals(w.turns_exact, 2) + " t air";
}

// Each element's label lines: every part with its own value (a pair's two
// parts each on a line, a coil with its winding below).
SchematicLabels part_labels(const Network& net, const PartsList& list, const CoilChoice& coil)
{
    SchematicLabels out;
    out.lines.resize(net.elements.size());
    for (const PartRow& r : list.rows) {
        std::vector<std::string>& lines = out.lines[static_cast<std::size_t>(r.element)];
        lines.push_back(r.designator + " " + si_text(r.value, r.inductor ? "H" : "F"));
        if (r.wound)
            lines.push_back(winding_label(r.winding, coil));
    }
    // An element's inductor first, as its symbol draws it.
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        std::vector<std::string>& lines = out.lines[i];
        std::stable_partition(lines.begin(), lines.end(), [](const std::string& l) { return l[0] != 'C'; });
    }
    return out;
}

SheetPart part_row(const Network& net, const PartRow& r)
{
    const NetElement& e = net.elements[static_cast<std::size_t>(r.element)];
    const char* unit = r.inductor ? "H" : "F";
    SheetPart row;
    row.ref = r.designator;
    row.position = position_name(r.position);
    row.nodes = std::to_string(e.node1) + "–" + std::to_string(e.node2);
    row.exact = si_text(r.exact, unit, 6);
    row.part = r.stock ? r.series : r.wound ? "wound" : "exact";
    row.value = si_text(r.value, unit, 6);
    row.realised = si_text(r.realised, unit, 6);
    row.deviation = (r.deviation >= 0 ? "+" : "") + decimals(r.deviation * 100, 2) + " %";
    if (r.wound)
        row.winding = r.winding_text;
    if (r.q > 0)
        row.q = decimals(r.q, 0) + (r.q_hz > 0 ? " at " + mhz_text(r.q_hz) + " MHz" : "") + " (" +
                q_model_name(r) + ")";
    return row;
}

void add_traces(SheetInput& s, const std::vector<ResponsePoint>& pts, const std::string& suffix)
{
    SheetTrace s21;
    SheetTrace s11;
    s21.label = "|S21|" + suffix;
    s11.label = "|S11| (return loss)" + suffix;
    s11.reflection = true;
    for (const ResponsePoint& p : pts) {
        s21.hz.push_back(p.hz);
        s21.db.push_back(p.s21_db);
        s11.hz.push_back(p.hz);
        s11.db.push_back(p.s11_db);
    }
    s.traces.push_back(s21);
    s.traces.push_back(s11);
}

// The summary's figures, one column per network.
void add_summary(SheetInput& s, const CheckOptions& args, const CheckSetup& p,
                 const std::vector<const Network*>& nets)
{
    std::vector<SheetRow> rows{
        {"Largest |S21|", {}}, {"−3 dB points", {}}, {"Ripple", {}}, {"Worst return loss", {}}};
    const bool band = args.band_from_mhz && args.band_to_mhz;
    if (band) {
        rows.push_back({"Pass band " + mhz_text(*args.band_from_mhz * 1e6) + " to " +
                            mhz_text(*args.band_to_mhz * 1e6) + " MHz: return loss",
                        {}});
        rows.push_back({"Pass band: largest loss", {}});
    }
    for (double f : args.at_mhz)
        rows.push_back({"Attenuation at " + mhz_text(f * 1e6) + " MHz", {}});
    for (const Network* net : nets) {
        const Summary m = summarise(*net, p.t, p.range.from_hz, p.range.to_hz);
        std::size_t r = 0;
        rows[r++].values.push_back(db_text(m.peak_db) + " at " + mhz_text(m.peak_hz) + " MHz");
        std::string edges;
        for (double f : m.edges_hz)
            edges += (edges.empty() ? "" : ", ") + mhz_text(f);
        rows[r++].values.push_back(edges.empty() ? "none in the range" : edges + " MHz");
        rows[r++].values.push_back(db_text(m.ripple_db));
        rows[r++].values.push_back(db_text(m.worst_return_loss_db) + " at " +
                                   mhz_text(m.worst_return_loss_hz) + " MHz");
        if (band) {
            const BandFigures f = band_figures(*net, p.t, *args.band_from_mhz * 1e6, *args.band_to_mhz * 1e6);
            rows[r++].values.push_back(db_text(f.worst_return_loss_db));
            rows[r++].values.push_back(db_text(f.largest_loss_db));
        }
        for (double f : args.at_mhz)
            rows[r++].values.push_back(db_text(-analyse_at(*net, p.t, f * 1e6).s21_db));
    }
    s.summary.insert(s.summary.end(), rows.begin(), rows.end());
}

// The tolerance run on the network built: the spread of its |S21| in the
// plot and the figures of each requirement with their yield.
bool add_tolerances(SheetInput& s, const CheckOptions& args, const CheckSetup& p, const BandOfCheck& band,
                    const Network& built, bool split_pairs, const PartsList& list,
                    const std::vector<double>& hz, std::string& why)
{
    // A fitted or wound network's pairs: each part draws on its own.
    std::vector<PartShare> split;
    if (split_pairs)
        for (const PartRow& r : list.rows)
            if (r.designator != r.element_designator && r.realised > 0)
                split.push_back({r.designator, r.element, r.inductor, r.value / r.realised});
    ToleranceRun tol;
    if (!run_tolerance(args, built, p.t, hz, band.known, band.lo_hz, band.hi_hz, tol, why, split))
        return false;
    const double n = static_cast<double>(std::max<long>(tol.mc.runs, 1));
    auto pct = [](double v) { return decimals(v * 100, 1) + " %"; };
    if (tol.monte_carlo) {
        if (tol.mc.spread > 0 && tol.mc.s21_p5.size() == hz.size())
            s.spread.push_back({"|S21| 5 % to 95 % of " + std::to_string(tol.mc.spread) + " runs", hz,
                                tol.mc.s21_p5, tol.mc.s21_p95});
        s.yield.push_back({"Runs",
                           {std::to_string(tol.mc.runs) + " (" + std::to_string(tol.parts.size()) +
                            " parts drawn within their tolerances)"}});
    }
    for (std::size_t k = 0; k < tol.plan.reqs.size(); ++k) {
        const Requirement& q = tol.plan.reqs[k];
        const double v = tol.exact[k].value;
        std::string text = decimals(v, 2) + " as built";
        if (q.has_limit)
            text += (q.at_most ? v <= q.limit : v >= q.limit) ? ", met" : ", not met";
        if (tol.monte_carlo && q.has_limit) {
            const RequirementYield& y = tol.mc.reqs[k];
            text += "; yield " + pct(static_cast<double>(y.met) / n) + " (95 % interval " +
                    pct(y.interval.low) + " to " + pct(y.interval.high) + ")";
        }
        s.yield.push_back({q.text, {text}});
    }
    if (tol.monte_carlo && !tol.plan.reqs.empty())
        s.yield.push_back({"All requirements",
                           {pct(static_cast<double>(tol.mc.all_met) / n) + " (95 % interval " +
                            pct(tol.mc.all_interval.low) + " to " + pct(tol.mc.all_interval.high) + ")"}});
    return true;
}

} // namespace

SheetFiles sheet_files(const CheckOptions& args, std::string_view bytes, const SheetRequest& request)
{
    SheetFiles f;
    if (args.schematic.empty() && args.sheet.empty())
        return f;
    CheckSetup p;
    CommandOutput why;
    if (!setup_check(args, bytes, "check", p, why)) {
        f.message = why.err;
        return f;
    }
    // The range holds every place a requirement names, as check's does.
    widen_for_requirements(args, p.range);
    if (p.net.elements.size() > max_schematic_elements) {
        f.message = "too many elements for a schematic (" + std::to_string(p.net.elements.size()) +
                    "; at most " + std::to_string(max_schematic_elements) + ")";
        return f;
    }
    const LadderShape shape = ladder_shape(p.net);
    if (!shape.ok) {
        f.message = shape.message;
        return f;
    }
    const std::vector<ElementRefs> refs = designators(p.net);

    // The networks the sheet shows: the exact one, the rounded one, then
    // what the fit and the windings make; the parts list of the last.
    std::vector<SheetNetwork> nets{{"Exact", p.net}};
    const std::optional<ESeries> cs = capacitor_series(args);
    const std::optional<ESeries> ls = inductor_series(args);
    if (cs || ls) {
        std::vector<ValueChange> changes;
        nets.push_back({series_label(args), rounded_network(p.net, cs, ls, changes)});
    }
    const BandOfCheck band = band_of(args, p);
    const PartsRun parts = run_parts(args, p.net, p.t, p.range.from_hz, p.range.to_hz, band,
                                     p.net.fo_hz > 0 ? p.net.fo_hz : natural_hz(p.net, p.t),
                                     args.threads > 0 ? args.threads : default_thread_count());
    for (const PartsColumn& c : parts.columns)
        nets.push_back({c.heading, c.net});

    const SchematicPicture pic =
        schematic_svg(p.net, shape, refs, part_labels(p.net, parts.list, args.coil), p.t.source, p.t.load);
    if (!args.schematic.empty())
        f.schematic = schematic_file(pic);
    if (args.sheet.empty())
        return f;

    SheetInput s;
    if (request.title.empty()) {
        title_from_header(args, p, s);
    } else {
        s.title = request.title;
        s.requirements = request.requirements;
    }
    if (request.terminations.empty())
        s.requirements.push_back("Source " + si_text(p.t.source, "Ω") + " (" + p.source_note + "), load " +
                                 si_text(p.t.load, "Ω") + " (" + p.load_note + ")");
    else
        s.requirements.push_back("Source " + si_text(p.t.source, "Ω") + ", load " + si_text(p.t.load, "Ω") +
                                 " (" + request.terminations + ")");
    if (args.coil.kind != CoilChoice::Kind::None)
        s.requirements.push_back("Coils: " + coil_choice_text(args.coil));
    s.schematic = pic.lines;
    for (const PartRow& r : parts.list.rows)
        s.parts.push_back(part_row(p.net, r));
    s.built = nets.size() > 1;
    const std::vector<double> hz = log_sweep(p.range.from_hz, p.range.to_hz, sheet_points);
    if (args.tolerance || !args.require.empty()) {
        std::string refused;
        if (!add_tolerances(s, args, p, band, nets.back().net, !parts.columns.empty(), parts.list, hz,
                            refused)) {
            f.message = refused;
            return f;
        }
    }
    // Two networks at most in the plot: the exact one and the one built.
    add_traces(s, analyse(p.net, p.t, hz), nets.size() > 1 ? " exact" : "");
    if (nets.size() > 1)
        add_traces(s, analyse(nets.back().net, p.t, hz), " " + lower(nets.back().heading));
    s.from_hz = p.range.from_hz;
    s.to_hz = p.range.to_hz;
    const std::string range = mhz_text(p.range.from_hz) + " to " + mhz_text(p.range.to_hz) + " MHz";
    std::vector<const Network*> columns;
    for (const SheetNetwork& n : nets) {
        columns.push_back(&n.net);
        if (nets.size() > 1)
            s.summary_heads.push_back(n.heading);
    }
    s.requirements.push_back("Analysed from " + range + ", " + std::to_string(sheet_points) +
                             " points, logarithmic");
    add_summary(s, args, p, columns);
    s.source = args.file;
    s.program = args.program;
    s.date = date_text(args.date_s);
    f.sheet = sheet_html(s);
    return f;
}

} // namespace tvx
