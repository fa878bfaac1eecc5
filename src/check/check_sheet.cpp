#include "check/check_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

#include "analysis/eseries.h"
#include "analysis/response.h"
#include "analysis/summary.h"
#include "check/check_run.h"
#include "parts/designators.h"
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

void add_part(SheetInput& s, const std::string& ref, const ElementRefs& r, const NetElement& e,
              const Reactance& exact, const Reactance* stock, bool inductor, const std::string& series)
{
    if (ref.empty())
        return;
    SheetPart row;
    row.ref = ref;
    row.position = position_name(r.position);
    row.nodes = std::to_string(e.node1) + "–" + std::to_string(e.node2);
    const char* unit = inductor ? "H" : "F";
    row.exact = si_text(exact.value, unit, 6);
    if (stock != nullptr) {
        row.part = series + " " + si_text(stock->value, unit, 3);
        row.realised = si_text(stock->value, unit, 6);
        const double dev = exact.value != 0 ? (stock->value - exact.value) / exact.value * 100 : 0.0;
        row.deviation = (dev >= 0 ? "+" : "") + decimals(dev, 2) + " %";
    }
    if (exact.q > 0)
        row.q = decimals(exact.q, 0) + (exact.q_hz > 0 ? " at " + mhz_text(exact.q_hz) + " MHz" : "");
    s.parts.push_back(row);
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
    Network stock;
    if (args.values) {
        std::vector<ValueChange> changes;
        stock = rounded_network(p.net, *args.values, changes);
    }
    const SchematicLabels labels = exact_labels(args.values ? stock : p.net, refs);
    const SchematicPicture pic = schematic_svg(p.net, shape, refs, labels, p.t.source, p.t.load);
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
    s.schematic = pic.lines;
    const std::string series = args.values ? eseries_name(*args.values) : "";
    for (int i : ladder_order(p.net)) {
        const std::size_t k = static_cast<std::size_t>(i);
        const NetElement& e = p.net.elements[k];
        const NetElement* st = args.values ? &stock.elements[k] : nullptr;
        add_part(s, refs[k].l, refs[k], e, e.l, st ? &st->l : nullptr, true, series);
        add_part(s, refs[k].c, refs[k], e, e.c, st ? &st->c : nullptr, false, series);
    }
    const std::vector<double> hz = log_sweep(p.range.from_hz, p.range.to_hz, sheet_points);
    add_traces(s, analyse(p.net, p.t, hz), args.values ? " exact" : "");
    if (args.values)
        add_traces(s, analyse(stock, p.t, hz), " " + series);
    s.from_hz = p.range.from_hz;
    s.to_hz = p.range.to_hz;
    const std::string range = mhz_text(p.range.from_hz) + " to " + mhz_text(p.range.to_hz) + " MHz";
    std::vector<const Network*> nets{&p.net};
    if (args.values) {
        nets.push_back(&stock);
        s.summary_heads = {"Exact", series};
    }
    s.summary.push_back({"Range", std::vector<std::string>(nets.size(), range)});
    add_summary(s, args, p, nets);
    s.source = args.file;
    s.program = args.program;
    s.date = date_text(args.date_s);
    f.sheet = sheet_html(s);
    return f;
}

} // namespace tvx
