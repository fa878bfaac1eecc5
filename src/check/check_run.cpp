#include "check/check_run.h"
#include "analysis/printed.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "analysis/eseries.h"
#include "analysis/netlist_parser.h"
#include "analysis/response.h"
#include "analysis/spice_deck.h"
#include "analysis/summary.h"
#include "analysis/touchstone_s2p.h"
#include "check/tolerance_report.h"

namespace tvx {

namespace {

std::string db_text(double db)
{
    return printed("%.3f", db) + " dB";
}

// Two decimals, or below 0.1 ohm the first three digits that are not 0.
std::string ohms_text(double r)
{
    return printed(r >= 0.0995 ? "%.2f" : "%.3g", r) + " ohms";
}

// A value of the netlist's own units: pF or nH.
std::string part_value(double si, bool inductor)
{
    return printed("%.6g", si * (inductor ? 1e9 : 1e12)) + (inductor ? " nH" : " pF");
}

} // namespace

bool setup_check(const CheckOptions& args, std::string_view bytes, const char* command, CheckSetup& p,
                 CommandOutput& out)
{
    const NetlistRead r = read_netlist(bytes);
    if (!r.ok) {
        out.status = status_bad_input;
        out.err = std::string("trovex ") + command + ": " + args.file +
                  (r.line > 0 ? ":" + std::to_string(r.line) : std::string()) + ": " + r.message + "\n";
        return false;
    }
    p.net = r.net;
    if (args.source) {
        p.t.source = *args.source;
        p.source_note = "given by --source";
    } else if (p.net.design_ohms > 0) {
        p.t.source = p.net.design_ohms;
        p.source_note = "the file's design impedance";
    } else {
        p.t.source = 50;
        p.source_note = "assumed: the file states none; --source sets it";
    }
    if (args.load) {
        p.t.load = *args.load;
        p.load_note = "given by --load";
    } else if (p.net.stated_load > 0) {
        p.t.load = p.net.stated_load;
        p.load_note = "the file's \"Load r\" comment";
    } else if (p.net.design_ohms > 0) {
        p.t.load = p.net.design_ohms;
        p.load_note = "the file's design impedance";
    } else {
        p.t.load = 50;
        p.load_note = "assumed: the file states none; --load sets it";
    }
    if (args.from_mhz && args.to_mhz) {
        p.range = {*args.from_mhz * 1e6, *args.to_mhz * 1e6};
    } else {
        p.range = default_range(p.net, p.t);
        if (args.from_mhz)
            p.range.from_hz = *args.from_mhz * 1e6;
        if (args.to_mhz)
            p.range.to_hz = *args.to_mhz * 1e6;
    }
    if (!(p.range.from_hz < p.range.to_hz)) {
        out.status = status_bad_input;
        out.err = std::string("trovex ") + command + ": the range from " + mhz_text(p.range.from_hz) +
                  " to " + mhz_text(p.range.to_hz) + " MHz is empty: --from must be below --to\n";
        return false;
    }
    return true;
}

namespace {

std::string describe_file(const CheckOptions& args, const Network& net)
{
    std::string s =
        args.file + ": " + (net.form == NetlistForm::Touchstone ? "Touchstone" : "ARD") + " netlist";
    if (!net.type.empty())
        s += ", " + net.type;
    if (net.fo_hz > 0)
        s += ", Fo " + printed("%g", net.fo_hz / 1e6) + " MHz";
    s += ", " + std::to_string(net.elements.size()) + (net.elements.size() == 1 ? " element" : " elements");
    s += " between ports " + std::to_string(net.port1) + " and " + std::to_string(net.port2);
    return s;
}

// One line of a summary.  Alone, the note follows the value in brackets;
// beside another summary a line has no room for it: the edge note becomes
// a mark with a footnote, the attenuation below the largest |S21| a row of
// its own.
struct Row {
    std::string key;
    std::string value;
    std::string note;
    bool edge_mark = false;
    std::string sub_key;
    std::string sub_value;
};

using Rows = std::vector<Row>;

Row row(std::string key, std::string value)
{
    Row r;
    r.key = std::move(key);
    r.value = std::move(value);
    return r;
}

// The pass band the figures are for: --band, else what a low-pass or
// high-pass file's Fo says; none for other files.
struct StatedBand {
    bool known = false;
    double lo_hz = 0;
    double hi_hz = 0;
    std::string text; // "0 to 150.00 MHz"
    std::string note;
};

StatedBand stated_band(const CheckOptions& args, const CheckSetup& p)
{
    StatedBand b;
    auto mhz_or_zero = [](double hz) { return hz > 0 ? mhz_text(hz) : std::string("0"); };
    if (args.band_from_mhz && args.band_to_mhz) {
        b.known = true;
        b.lo_hz = *args.band_from_mhz * 1e6;
        b.hi_hz = *args.band_to_mhz * 1e6;
        b.text = mhz_or_zero(b.lo_hz) + " to " + mhz_text(b.hi_hz) + " MHz";
        b.note = "given by --band";
    } else if (p.net.form == NetlistForm::Touchstone && p.net.fo_hz > 0 && p.net.type == "LPF") {
        b.known = true;
        b.hi_hz = p.net.fo_hz;
        b.text = "0 to " + mhz_text(b.hi_hz) + " MHz";
        b.note = "the file's Fo, in whole MHz; --band sets it";
    } else if (p.net.form == NetlistForm::Touchstone && p.net.fo_hz > 0 && p.net.type == "HPF" &&
               p.net.fo_hz < p.range.to_hz) {
        b.known = true;
        b.lo_hz = p.net.fo_hz;
        b.hi_hz = p.range.to_hz;
        b.text = mhz_text(b.lo_hz) + " to " + mhz_text(b.hi_hz) + " MHz";
        b.note = "the file's Fo, in whole MHz, and up";
    }
    return b;
}

const char* const no_band_hint = "No stated pass band: --band F1:F2 (MHz) gives its return loss and loss.";

std::string at_text(double hz)
{
    return hz > 0 ? "at " + mhz_text(hz) + " MHz" : std::string("at d.c.");
}

void add_band_rows(Rows& rows, const StatedBand& band, const BandFigures& f)
{
    Row head = row("Pass band", band.text);
    head.note = band.note;
    rows.push_back(head);
    Row rl = row("  return loss",
                 printed("%.3f", f.worst_return_loss_db) + " dB " + at_text(f.worst_return_loss_hz));
    rl.note = "the worst in the pass band";
    rows.push_back(rl);
    rows.push_back(row("  SWR", std::isfinite(f.swr) ? printed("%.2f", f.swr) : std::string("infinite")));
    rows.push_back(row("  largest loss", db_text(f.largest_loss_db) + " " + at_text(f.largest_loss_hz)));
}

const char* const edge_footnote = "* no reflection peak inside the pass band: the return loss at its edge";

Rows summary_rows(const Network& net, const Terminations& t, const Summary& s,
                  const std::vector<double>& at_mhz, const StatedBand& band)
{
    Rows rows;
    rows.push_back(row("Largest |S21|", db_text(s.peak_db) + " at " + mhz_text(s.peak_hz) + " MHz"));
    std::string edges;
    for (double f : s.edges_hz)
        edges += (edges.empty() ? "" : ", ") + mhz_text(f);
    rows.push_back(row("-3 dB points", edges.empty() ? "none in the range" : edges + " MHz"));
    rows.push_back(row("Ripple", db_text(s.ripple_db)));
    Row rl = row("Worst return loss",
                 db_text(s.worst_return_loss_db) + " at " + mhz_text(s.worst_return_loss_hz) + " MHz");
    if (s.return_loss_at_edge) {
        rl.note = "no peak inside the pass band";
        rl.edge_mark = true;
    }
    rows.push_back(rl);
    if (band.known)
        add_band_rows(rows, band, band_figures(net, t, band.lo_hz, band.hi_hz));
    for (double f : at_mhz) {
        const ResponsePoint p = analyse_at(net, t, f * 1e6);
        const std::string below = db_text(s.peak_db - p.s21_db);
        Row r = row("Attenuation", db_text(-p.s21_db) + " at " + mhz_text(f * 1e6) + " MHz");
        r.note = below + " below the largest |S21|";
        r.sub_key = "  below the largest";
        r.sub_value = below;
        rows.push_back(r);
    }
    return rows;
}

std::string rows_text(const Rows& rows)
{
    std::size_t w = 0;
    for (const Row& r : rows)
        w = std::max(w, r.key.size());
    std::string out;
    for (const Row& r : rows)
        out += r.key + std::string(w + 2 - r.key.size(), ' ') + r.value +
               (r.note.empty() ? "" : " (" + r.note + ")") + "\n";
    return out;
}

// Two summaries side by side under their headings.
std::string two_columns(const Rows& a, const Rows& b, const std::string& head_a, const std::string& head_b)
{
    struct Line {
        std::string key;
        std::string left;
        std::string right;
    };
    std::vector<Line> lines;
    bool marked = false;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        lines.push_back(
            {a[i].key, a[i].value + (a[i].edge_mark ? " *" : ""), b[i].value + (b[i].edge_mark ? " *" : "")});
        marked = marked || a[i].edge_mark || b[i].edge_mark;
        if (!a[i].sub_key.empty())
            lines.push_back({a[i].sub_key, a[i].sub_value, b[i].sub_value});
    }
    std::size_t wk = 0;
    std::size_t wa = head_a.size();
    for (const Line& l : lines) {
        wk = std::max(wk, l.key.size());
        wa = std::max(wa, l.left.size());
    }
    std::string out =
        std::string(wk + 2, ' ') + head_a + std::string(wa + 3 - head_a.size(), ' ') + head_b + "\n";
    for (const Line& l : lines)
        out += l.key + std::string(wk + 2 - l.key.size(), ' ') + l.left +
               std::string(wa + 3 - l.left.size(), ' ') + l.right + "\n";
    if (marked)
        out += std::string(edge_footnote) + "\n";
    return out;
}

std::vector<PlotCurve> curves_of(const std::vector<ResponsePoint>& pts, const std::string& suffix,
                                 bool dashed)
{
    PlotCurve s21;
    PlotCurve s11;
    s21.label = "|S21|" + suffix;
    s11.label = "|S11|" + suffix;
    s11.reflection = true;
    s21.dashed = s11.dashed = dashed;
    for (const ResponsePoint& p : pts) {
        s21.hz.push_back(p.hz);
        s21.db.push_back(p.s21_db);
        s11.hz.push_back(p.hz);
        s11.db.push_back(p.s11_db);
    }
    return {s21, s11};
}

std::string lines_text(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

std::string csv_cells(const ResponsePoint& p)
{
    return fixed(p.s21_db, 4) + "," + fixed(p.s21_deg, 3) + "," + fixed(p.s11_db, 4) + "," +
           fixed(p.delay_s * 1e9, 5);
}

} // namespace

namespace {

int mhz_decimals(double a)
{
    const int before = a >= 1 ? static_cast<int>(std::floor(std::log10(a))) + 1 : 1;
    return std::clamp(5 - before, 0, 9) + (a < 0.1 && a > 0 ? 2 : 0);
}

} // namespace

std::string mhz_text(double hz)
{
    const double mhz = hz / 1e6;
    char fmt[16];
    std::snprintf(fmt, sizeof fmt, "%%.%df", mhz_decimals(std::fabs(mhz)));
    const std::string first = printed(fmt, mhz);
    // 9.99999 rounds to 10.0000: the digits are those of the rounded value.
    const double rounded = std::fabs(std::strtod(first.c_str(), nullptr));
    if (rounded == 0)
        return first;
    std::snprintf(fmt, sizeof fmt, "%%.%df", mhz_decimals(rounded));
    return printed(fmt, mhz);
}

CommandOutput run_check(const CheckOptions& args, std::string_view bytes, const OutputLook& look)
{
    CommandOutput out;
    CheckSetup p;
    if (!setup_check(args, bytes, "check", p, out))
        return out;

    Network rounded;
    std::vector<ValueChange> changes;
    if (args.values)
        rounded = rounded_network(p.net, *args.values, changes);
    const std::string series = args.values ? eseries_name(*args.values) : "";

    // Tolerances and requirements: on the values to be built, over a range
    // that holds every place a requirement names.
    widen_for_requirements(args, p.range);
    ToleranceRun tol;
    {
        const StatedBand b = stated_band(args, p);
        FrequencyRange widened = p.range;
        if (b.known && !args.require.empty()) {
            if (!args.from_mhz && b.lo_hz > 0)
                widened.from_hz = std::min(widened.from_hz, b.lo_hz);
            if (!args.to_mhz)
                widened.to_hz = std::max(widened.to_hz, b.hi_hz);
        }
        p.range = widened;
        const std::vector<double> sweep = log_sweep(p.range.from_hz, p.range.to_hz, args.points);
        std::string why;
        if (!run_tolerance(args, args.values ? rounded : p.net, p.t, sweep, b.known, b.lo_hz, b.hi_hz, tol,
                           why)) {
            out.status = status_bad_input;
            out.err = "trovex check: " + why + "\n";
            return out;
        }
    }
    const std::vector<PlotCurve> spread = spread_curves(tol);
    const std::vector<PlotLimit> limits = requirement_limits(tol);

    const std::vector<double> hz = log_sweep(p.range.from_hz, p.range.to_hz, args.points);
    const std::vector<ResponsePoint> exact = analyse(p.net, p.t, hz, !args.s2p.empty());
    if (!args.s2p.empty()) {
        out.s2p_lines = s2p_lines(exact, p.t,
                                  {"trovex check " + describe_file(args, p.net),
                                   "source " + ohms_text(p.t.source) + " (" + p.source_note + "), load " +
                                       ohms_text(p.t.load) + " (" + p.load_note + ")"});
    }
    std::vector<ResponsePoint> round_pts;
    if (args.values)
        round_pts = analyse(rounded, p.t, hz);

    if (!args.svg.empty()) {
        std::vector<PlotCurve> curves = curves_of(exact, args.values ? " exact" : "", false);
        if (args.values) {
            const std::vector<PlotCurve> more = curves_of(round_pts, " " + series, true);
            curves.insert(curves.end(), more.begin(), more.end());
        }
        curves.insert(curves.end(), spread.begin(), spread.end());
        out.svg_lines = svg_plot(curves, p.range.from_hz, p.range.to_hz, args.file, limits);
    }

    if (args.table) {
        std::string head = "MHz,S21 dB,S21 deg,S11 dB,GD ns";
        if (args.values)
            head +=
                "," + series + " S21 dB," + series + " S21 deg," + series + " S11 dB," + series + " GD ns";
        head += spread_head(tol);
        out.out = head + "\n";
        for (std::size_t i = 0; i < exact.size(); ++i) {
            out.out += fixed(exact[i].hz / 1e6, 6) + "," + csv_cells(exact[i]);
            if (args.values)
                out.out += "," + csv_cells(round_pts[i]);
            out.out += spread_cells(tol, i) + "\n";
        }
        return out;
    }

    std::string& o = out.out;
    o += describe_file(args, p.net) + "\n";
    o += "Source  " + ohms_text(p.t.source) + " (" + p.source_note + ")\n";
    o += "Load    " + ohms_text(p.t.load) + " (" + p.load_note + ")\n";
    o += "Range   " + mhz_text(p.range.from_hz) + " to " + mhz_text(p.range.to_hz) + " MHz, " +
         std::to_string(args.points) + " points, logarithmic\n\n";
    const Summary exact_summary = summarise(p.net, p.t, p.range.from_hz, p.range.to_hz);
    const StatedBand band = stated_band(args, p);
    const Rows exact_rows = summary_rows(p.net, p.t, exact_summary, args.at_mhz, band);
    const std::string hint = band.known ? "" : std::string(no_band_hint) + "\n";
    if (!args.values) {
        o += rows_text(exact_rows) + hint + "\n";
        o += tolerance_text(args, tol, "exact");
        std::vector<PlotCurve> curves = curves_of(exact, "", false);
        curves.insert(curves.end(), spread.begin(), spread.end());
        o += lines_text(text_plot(curves, p.range.from_hz, p.range.to_hz, look.width, look.glyphs, limits));
        // A narrow pass band takes a few columns of the whole range: it is
        // drawn once more on its own, with half its width on either side.
        if (!exact_summary.bands_hz.empty()) {
            const double lo = exact_summary.bands_hz.front().first;
            const double hi = exact_summary.bands_hz.back().second;
            if (lo > p.range.from_hz && hi < p.range.to_hz &&
                std::log(hi / lo) < 0.1 * std::log(p.range.to_hz / p.range.from_hz)) {
                const double from = std::max(p.range.from_hz, lo - (hi - lo) / 2);
                const double to = std::min(p.range.to_hz, hi + (hi - lo) / 2);
                o += "\nThe pass band, " + mhz_text(from) + " to " + mhz_text(to) + " MHz:\n";
                o += lines_text(
                    text_plot(curves_of(analyse(p.net, p.t, log_sweep(from, to, args.points)), "", false),
                              from, to, look.width, look.glyphs));
            }
        }
        return out;
    }

    o += "Rounded to " + series + " values:" + (changes.empty() ? " every L and C already is one." : "") +
         "\n";
    for (const ValueChange& c : changes) {
        const double pct = c.old_value != 0 ? (c.new_value - c.old_value) / c.old_value * 100 : 0.0;
        o += "  line " + std::to_string(c.line) + "  " + c.keyword + " " + std::to_string(c.node1) + " " +
             std::to_string(c.node2) + (c.inductor ? "  L " : "  C ") + part_value(c.old_value, c.inductor) +
             " -> " + part_value(c.new_value, c.inductor) + "  " + printed("%+.2f", pct) + " %\n";
    }
    o += "\n";
    const Rows round_rows = summary_rows(
        rounded, p.t, summarise(rounded, p.t, p.range.from_hz, p.range.to_hz), args.at_mhz, band);
    o += two_columns(exact_rows, round_rows, "Exact values", series + " values") + hint + "\n";
    o += tolerance_text(args, tol, series);
    o += "Exact values:\n";
    o += lines_text(
        text_plot(curves_of(exact, "", false), p.range.from_hz, p.range.to_hz, look.width, look.glyphs));
    o += "\n" + series + " values:\n";
    std::vector<PlotCurve> round_curves = curves_of(round_pts, "", false);
    round_curves.insert(round_curves.end(), spread.begin(), spread.end());
    o += lines_text(text_plot(round_curves, p.range.from_hz, p.range.to_hz, look.width, look.glyphs, limits));
    return out;
}

CommandOutput run_spice(const CheckOptions& args, std::string_view bytes)
{
    CommandOutput out;
    CheckSetup p;
    if (!setup_check(args, bytes, "spice", p, out))
        return out;
    const std::vector<std::string> comments = {
        "trovex spice: " + args.file,
        describe_file(args, p.net),
        "source " + ohms_text(p.t.source) + " (" + p.source_note + "), load " + ohms_text(p.t.load) + " (" +
            p.load_note + ")",
        "AC analysis from " + mhz_text(p.range.from_hz) + " to " + mhz_text(p.range.to_hz) + " MHz",
    };
    out.out = lines_text(spice_deck(p.net, p.t, p.range.from_hz, p.range.to_hz, args.points, comments));
    return out;
}

} // namespace tvx
