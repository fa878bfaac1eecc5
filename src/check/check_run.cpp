#include "check/check_run.h"
#include "analysis/printed.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "analysis/eseries.h"
#include "analysis/netlist_parser.h"
#include "analysis/parallel.h"
#include "analysis/response.h"
#include "analysis/spice_deck.h"
#include "analysis/summary.h"
#include "analysis/touchstone_s2p.h"
#include "check/check_json.h"
#include "check/parts_run.h"
#include "check/tolerance_report.h"
#include "parts/finite_q.h"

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
    // The Q of real parts, for every network the command analyses.
    apply_q(p.net, args.q_l, args.q_c);
    if (args.source) {
        p.t.source = *args.source;
        p.source_note = args.ends_given_by.empty() ? "given by --source" : args.ends_given_by;
    } else if (p.net.design_ohms > 0) {
        p.t.source = p.net.design_ohms;
        p.source_note = "the file's design impedance";
    } else {
        p.t.source = 50;
        p.source_note = "assumed: the file states none; --source sets it";
    }
    if (args.load) {
        p.t.load = *args.load;
        p.load_note = args.ends_given_by.empty() ? "given by --load" : args.ends_given_by;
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
    EngineOptions eo;
    eo.threads = args.threads > 0 ? args.threads : default_thread_count();
    p.engine = std::make_shared<Engine>(make_engine(p.net, p.t, eo));
    if (args.from_mhz && args.to_mhz) {
        p.range = {*args.from_mhz * 1e6, *args.to_mhz * 1e6};
    } else {
        p.range = default_range(*p.engine);
        if (args.from_mhz)
            p.range.from_hz = *args.from_mhz * 1e6;
        if (args.to_mhz)
            p.range.to_hz = *args.to_mhz * 1e6;
    }
    if (!(p.range.from_hz < p.range.to_hz)) {
        out.status = status_bad_input;
        out.err = std::string("trovex ") + command + ": the range from " +
                  frequencies_text({p.range.from_hz, p.range.to_hz}, " to ") +
                  " is empty: --from must be below --to\n";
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
    auto from_zero = [](double hi_hz) { return "0 to " + frequency_text(hi_hz); };
    if (args.band_from_mhz && args.band_to_mhz) {
        b.known = true;
        b.lo_hz = *args.band_from_mhz * 1e6;
        b.hi_hz = *args.band_to_mhz * 1e6;
        b.text = b.lo_hz > 0 ? frequencies_text({b.lo_hz, b.hi_hz}, " to ") : from_zero(b.hi_hz);
        b.note = "given by --band";
    } else if (p.net.form == NetlistForm::Touchstone && p.net.fo_hz > 0 && p.net.type == "LPF") {
        b.known = true;
        b.hi_hz = p.net.fo_hz;
        b.text = from_zero(b.hi_hz);
        b.note = "the file's Fo, in whole MHz; --band sets it";
    } else if (p.net.form == NetlistForm::Touchstone && p.net.fo_hz > 0 && p.net.type == "HPF" &&
               p.net.fo_hz < p.range.to_hz) {
        b.known = true;
        b.lo_hz = p.net.fo_hz;
        b.hi_hz = p.range.to_hz;
        b.text = frequencies_text({b.lo_hz, b.hi_hz}, " to ");
        b.note = "the file's Fo, in whole MHz, and up";
    }
    return b;
}

const char* const no_band_hint = "No stated pass band: --band F1:F2 (MHz) gives its return loss and loss.";

std::string at_text(double hz)
{
    return hz > 0 ? "at " + frequency_text(hz) : std::string("at d.c.");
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

Rows summary_rows(Engine& e, const Summary& s, const std::vector<double>& at_mhz, const StatedBand& band)
{
    Rows rows;
    rows.push_back(row("Largest |S21|", db_text(s.peak_db) + " at " + frequency_text(s.peak_hz)));
    std::string edges;
    if (s.edges_hz.size() > 4) {
        // A long chain crosses at every ripple: the outermost two and how many.
        edges = frequencies_text({s.edges_hz.front(), s.edges_hz.back()}, " ... ") + " (" +
                std::to_string(s.edges_hz.size()) + " crossings)";
    } else if (!s.edges_hz.empty()) {
        edges = frequencies_text(s.edges_hz, ", ");
    }
    rows.push_back(row("-3 dB points", edges.empty() ? "none in the range" : edges));
    rows.push_back(row("Ripple", db_text(s.ripple_db)));
    Row rl = row("Worst return loss",
                 db_text(s.worst_return_loss_db) + " at " + frequency_text(s.worst_return_loss_hz));
    if (s.return_loss_at_edge) {
        rl.note = "no peak inside the pass band";
        rl.edge_mark = true;
    }
    rows.push_back(rl);
    if (band.known)
        add_band_rows(rows, band, band_figures(e, band.lo_hz, band.hi_hz));
    for (double f : at_mhz) {
        const ResponsePoint p = engine_at(e, f * 1e6);
        const std::string below = db_text(s.peak_db - p.s21_db);
        Row r = row("Attenuation", db_text(-p.s21_db) + " at " + frequency_text(f * 1e6));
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

// Summaries side by side under their headings.
std::string columns_text(const std::vector<Rows>& cols, const std::vector<std::string>& heads)
{
    struct Line {
        std::string key;
        std::vector<std::string> cells;
    };
    std::vector<Line> lines;
    bool marked = false;
    std::size_t n = cols.front().size();
    for (const Rows& c : cols)
        n = std::min(n, c.size());
    for (std::size_t i = 0; i < n; ++i) {
        Line l{cols.front()[i].key, {}};
        Line sub{cols.front()[i].sub_key, {}};
        for (const Rows& c : cols) {
            l.cells.push_back(c[i].value + (c[i].edge_mark ? " *" : ""));
            sub.cells.push_back(c[i].sub_value);
            marked = marked || c[i].edge_mark;
        }
        lines.push_back(l);
        if (!sub.key.empty())
            lines.push_back(sub);
    }
    std::size_t wk = 0;
    std::vector<std::size_t> w;
    for (const std::string& h : heads)
        w.push_back(h.size());
    for (const Line& l : lines) {
        wk = std::max(wk, l.key.size());
        for (std::size_t k = 0; k < l.cells.size(); ++k)
            w[k] = std::max(w[k], l.cells[k].size());
    }
    auto line_of = [&](const std::string& key, const std::vector<std::string>& cells) {
        std::string out = key + std::string(wk + 2 - key.size(), ' ');
        for (std::size_t k = 0; k < cells.size(); ++k)
            out += k + 1 < cells.size() ? cells[k] + std::string(w[k] + 3 - cells[k].size(), ' ') : cells[k];
        return out + "\n";
    };
    std::string out = line_of("", heads);
    for (const Line& l : lines)
        out += line_of(l.key, l.cells);
    if (marked)
        out += std::string(edge_footnote) + "\n";
    return out;
}

std::string lines_text(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

// A table row's cells of one point written at `at` (room for 4 x 401
// characters); gives the end.
char* write_csv_cells(char* at, const ResponsePoint& p)
{
    at = write_fixed(at, p.s21_db, 4);
    *at++ = ',';
    at = write_fixed(at, p.s21_deg, 3);
    *at++ = ',';
    at = write_fixed(at, p.s11_db, 4);
    *at++ = ',';
    return write_fixed(at, p.delay_s * 1e9, 5);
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

double sweep_point(double f1, double f2, int n, int i)
{
    if (n <= 1 || i <= 0)
        return f1;
    if (i >= n - 1)
        return f2;
    return f1 * std::exp(std::log(f2 / f1) * (static_cast<double>(i) / static_cast<double>(n - 1)));
}

namespace {

// Points analysed at a time: the table and the S2P file are written a
// chunk at a time, so a sweep of any length holds only this many.  4096 for
// each of the engine's threads: a chunk's results (128 bytes a point) stay
// in each core's cache from the sweep to their text.
int sweep_chunk(const Engine& e)
{
    return 4096 * std::clamp(e.threads, 1, 256);
}

// |S21| and |S11| of a sweep, point by point as the chunks come, for the
// plots.
struct SweepCurves {
    PlotCurve s21;
    PlotCurve s11;
};

// Room for n points, taken once: a million points' curves fill 32 MB.
void reserve_points(SweepCurves& c, int n)
{
    for (std::vector<double>* v : {&c.s21.hz, &c.s21.db, &c.s11.hz, &c.s11.db})
        v->reserve(static_cast<std::size_t>(n));
}

void add_points(SweepCurves& c, const std::vector<ResponsePoint>& pts)
{
    for (const ResponsePoint& p : pts) {
        c.s21.hz.push_back(p.hz);
        c.s21.db.push_back(p.s21_db);
        c.s11.hz.push_back(p.hz);
        c.s11.db.push_back(p.s11_db);
    }
}

// The curves of the points hz of e from their dB alone.
void add_db_points(SweepCurves& c, Engine& e, const std::vector<double>& hz)
{
    std::vector<double> s21(hz.size());
    std::vector<double> s11(hz.size());
    engine_sweep_db(e, hz.data(), hz.size(), s21.data(), s11.data());
    c.s21.hz.insert(c.s21.hz.end(), hz.begin(), hz.end());
    c.s21.db.insert(c.s21.db.end(), s21.begin(), s21.end());
    c.s11.hz.insert(c.s11.hz.end(), hz.begin(), hz.end());
    c.s11.db.insert(c.s11.db.end(), s11.begin(), s11.end());
}

std::vector<PlotCurve> curves_named(SweepCurves c, const std::string& suffix, bool dashed)
{
    c.s21.label = "|S21|" + suffix;
    c.s11.label = "|S11|" + suffix;
    c.s11.reflection = true;
    c.s21.dashed = c.s11.dashed = dashed;
    return {std::move(c.s21), std::move(c.s11)};
}

// The sweep's frequencies from point `first`, at most `chunk` of them.
std::vector<double> sweep_slice(const FrequencyRange& r, int n, int first, int chunk)
{
    std::vector<double> hz;
    const int last = std::min(n, first + chunk);
    hz.reserve(static_cast<std::size_t>(last - first));
    for (int i = first; i < last; ++i)
        hz.push_back(sweep_point(r.from_hz, r.to_hz, n, i));
    return hz;
}

// The curves of a whole sweep of one network, a chunk at a time.
SweepCurves sweep_curves(Engine& e, const FrequencyRange& r, int n)
{
    SweepCurves c;
    reserve_points(c, n);
    const int chunk = sweep_chunk(e);
    for (int first = 0; first < n; first += chunk)
        add_db_points(c, e, sweep_slice(r, n, first, chunk));
    return c;
}

std::string crlf_text(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out;
}

// labels: the networks beside the exact one ("E12", "fitted", "wound").
// more: the spread's columns, when there are any.
std::string table_head(const std::vector<std::string>& labels, const std::string& more)
{
    std::string head = "MHz,S21 dB,S21 deg,S11 dB,GD ns";
    for (const std::string& l : labels)
        head += "," + l + " S21 dB," + l + " S21 deg," + l + " S11 dB," + l + " GD ns";
    return head + more + "\n";
}

// Where a toroid's mix is checked: the file's Fo, else the network's own
// frequency.
double design_hz_of(const CheckSetup& p)
{
    return p.net.fo_hz > 0 ? p.net.fo_hz : natural_hz(p.net, p.t);
}

std::string q_line(const CheckOptions& args)
{
    auto one = [](const std::optional<StatedQ>& q, const char* what, const char* option) {
        return q ? std::string(what) + " Q " + stated_q_text(*q) + " (" + option + ")"
                 : std::string(what) + " as the file states them";
    };
    return "Q       " + one(args.q_l, "inductors", "--q-l") + "; " + one(args.q_c, "capacitors", "--q-c") +
           "\n";
}

std::vector<std::string> s2p_comments(const CheckOptions& args, const CheckSetup& p)
{
    std::vector<std::string> c = {"trovex check " + describe_file(args, p.net),
                                  "source " + ohms_text(p.t.source) + " (" + p.source_note + "), load " +
                                      ohms_text(p.t.load) + " (" + p.load_note + ")"};
    if (args.reference)
        c.push_back("S-parameters referred to " + ohms_text(*args.reference) +
                    " at both ports (--reference)");
    return c;
}

// Five significant digits of v > 0, also when rounding carries into the
// next decade: 999.996 is "1000.0".
std::string five_digits(double v)
{
    auto with_decimals = [v](double a) {
        const int d = std::clamp(4 - static_cast<int>(std::floor(std::log10(a))), 0, 20);
        return printed(("%." + std::to_string(d) + "f").c_str(), v);
    };
    const std::string first = with_decimals(v);
    const double rounded = std::strtod(first.c_str(), nullptr);
    return rounded > 0 ? with_decimals(rounded) : first;
}

// The unit a frequency is printed in and its digits: "159.15 kHz".
struct FrequencyText {
    std::string digits;
    const char* unit;
};

FrequencyText frequency_parts(double hz)
{
    const double a = std::fabs(hz);
    const char* sign = hz < 0 ? "-" : "";
    if (a < 1e6 && a > 0) {
        const bool khz = a >= 1e3;
        std::string t = five_digits(khz ? a / 1e3 : a);
        if (std::strtod(t.c_str(), nullptr) < 1000)
            return {sign + t, khz ? "kHz" : "Hz"};
        if (!khz)
            return {sign + five_digits(a / 1e3), "kHz"};
    }
    if (a == 0)
        return {"0", "Hz"};
    return {mhz_text(hz), "MHz"};
}

} // namespace

std::string frequency_text(double hz)
{
    const FrequencyText t = frequency_parts(hz);
    return t.digits + " " + t.unit;
}

std::string frequencies_text(const std::vector<double>& hz, const char* separator)
{
    bool all_mhz = true;
    for (double f : hz)
        all_mhz = all_mhz && std::string(frequency_parts(f).unit) == "MHz";
    std::string out;
    for (std::size_t i = 0; i < hz.size(); ++i) {
        out += (i > 0 ? separator : "");
        out += all_mhz ? mhz_text(hz[i]) : frequency_text(hz[i]);
    }
    return all_mhz && !hz.empty() ? out + " MHz" : out;
}

CommandOutput run_check(const CheckOptions& args, std::string_view bytes, const OutputLook& look,
                        const CheckSinks& sinks)
{
    CommandOutput out;
    CheckSetup p;
    if (!setup_check(args, bytes, "check", p, out))
        return out;

    // The networks beside the exact one: rounded to the series, fitted to
    // stock values, as wound.
    struct Column {
        std::string heading; // "E12 values", "Fitted", "As wound"
        std::string label;   // in the plot's legend and the table's head
        Network net;
        std::shared_ptr<Engine> engine;
        SweepCurves curves;
    };
    std::vector<Column> more;
    std::vector<ValueChange> changes;
    Engine& engine = *p.engine;
    const std::optional<ESeries> cs = capacitor_series(args);
    const std::optional<ESeries> ls = inductor_series(args);
    const bool rounding = cs || ls;
    const std::string series = rounding ? series_label(args) : "";
    if (rounding)
        more.push_back({series + " values", series, rounded_network(p.net, cs, ls, changes), {}, {}});
    const StatedBand band = stated_band(args, p);
    PartsRun parts;
    const bool with_parts =
        args.fit || args.coil.kind != CoilChoice::Kind::None || args.bom || args.json || !args.fitted.empty();
    if (with_parts) {
        parts = run_parts(args, p.net, p.t, p.range.from_hz, p.range.to_hz,
                          {band.known, band.lo_hz, band.hi_hz, band.text}, design_hz_of(p), engine.threads);
        for (const PartsColumn& c : parts.columns)
            more.push_back({c.heading, c.heading == "As wound" ? "wound" : "fitted", c.net, {}, {}});
        out.fitted_lines = parts.netlist_lines;
        if (args.bom)
            out.bom_lines = parts_list_csv(parts.list);
    }
    for (Column& c : more) {
        EngineOptions eo;
        eo.threads = engine.threads;
        eo.path = engine.path;
        c.engine = std::make_shared<Engine>(make_engine(c.net, p.t, eo));
    }
    auto failed = [&out] {
        out.status = status_output_failed;
        return out;
    };

    // Tolerances and requirements: on the values to be built (the last of
    // the networks beside the exact one, else the exact one), over a range
    // that holds every place a requirement names.
    widen_for_requirements(args, p.range);
    ToleranceRun tol;
    {
        const StatedBand b = stated_band(args, p);
        if (b.known && !args.require.empty()) {
            if (!args.from_mhz && b.lo_hz > 0)
                p.range.from_hz = std::min(p.range.from_hz, b.lo_hz);
            if (!args.to_mhz)
                p.range.to_hz = std::max(p.range.to_hz, b.hi_hz);
        }
        std::vector<double> sweep;
        if (args.tolerance || !args.require.empty()) {
            for (int i = 0; i < args.points; ++i)
                sweep.push_back(sweep_point(p.range.from_hz, p.range.to_hz, args.points, i));
        }
        // A fitted or wound network's pairs: each part draws on its own.
        std::vector<PartShare> split;
        if (!more.empty() && (more.back().label == "fitted" || more.back().label == "wound")) {
            for (const PartRow& r : parts.list.rows) {
                if (r.designator != r.element_designator && r.realised > 0)
                    split.push_back({r.designator, r.element, r.inductor, r.value / r.realised});
            }
        }
        std::string why;
        if (!run_tolerance(args, more.empty() ? p.net : more.back().net, p.t, sweep, b.known, b.lo_hz,
                           b.hi_hz, tol, why, split)) {
            out.status = status_bad_input;
            out.err = "trovex check: " + why + "\n";
            return out;
        }
    }
    const std::string tol_name = more.empty() ? "nominal" : more.back().label;
    const std::vector<PlotCurve> spread = spread_curves(tol);
    const std::vector<PlotLimit> limits = requirement_limits(tol);

    if (args.json) {
        std::vector<JsonColumn> cols = {{"exact", p.net}};
        for (const Column& c : more)
            cols.push_back({c.label, c.net});
        out.json_text = check_json(
            args, p, cols,
            band.known ? std::optional<std::pair<double, double>>({band.lo_hz, band.hi_hz}) : std::nullopt,
            parts);
        // The tolerance run as one more member of the document.
        const std::size_t close = out.json_text.rfind('}');
        if (tol.active && close != std::string::npos)
            out.json_text =
                out.json_text.substr(0, close) + ",\n  \"tolerance\": " + tolerance_json(args, tol) + "\n}\n";
    }
    // A parts list or the JSON on standard output stands alone.
    if (args.bom && args.bom_file.empty()) {
        if (!sinks.out(lines_text(out.bom_lines)))
            return failed();
        out.bom_lines.clear();
        return out;
    }
    if (args.json && args.json_file.empty()) {
        if (!sinks.out(out.json_text))
            return failed();
        out.json_text.clear();
        return out;
    }

    // The sweep, a chunk at a time: each chunk's table rows and S2P lines
    // are written before the next is computed; the plots keep |S21| and
    // |S11| only.
    const bool s2p = !args.s2p.empty();
    const Terminations ports = args.reference ? Terminations{*args.reference, *args.reference} : p.t;
    if (s2p &&
        !sinks.s2p(crlf_text(s2p_head(ports, static_cast<std::size_t>(args.points), s2p_comments(args, p)))))
        return failed();
    std::vector<std::string> labels;
    for (const Column& c : more)
        labels.push_back(c.label);
    if (args.table && !sinks.out(table_head(labels, spread_head(tol))))
        return failed();
    const bool keep_curves = !args.table || !args.svg.empty();
    SweepCurves exact_curves;
    if (keep_curves) {
        reserve_points(exact_curves, args.points);
        for (Column& c : more)
            reserve_points(c.curves, args.points);
    }
    std::string lines; // a chunk's S2P lines, its room kept from chunk to chunk
    std::string rows;  // a chunk's table rows, the same
    const int chunk = sweep_chunk(engine);
    for (int first = 0; first < args.points; first += chunk) {
        const std::vector<double> hz = sweep_slice(p.range, args.points, first, chunk);
        if (!s2p && !args.table) {
            // The plots alone: the dB alone.
            add_db_points(exact_curves, engine, hz);
            for (Column& c : more)
                add_db_points(c.curves, *c.engine, hz);
            continue;
        }
        // The delay only for the table, S12 and S22 only for the S2P file.
        const std::vector<ResponsePoint> exact = engine_sweep(engine, hz, args.table, s2p);
        std::vector<std::vector<ResponsePoint>> more_pts;
        for (Column& c : more)
            more_pts.push_back(engine_sweep(*c.engine, hz));
        if (s2p) {
            lines.clear();
            if (args.reference) {
                std::vector<ResponsePoint> referred;
                referred.reserve(exact.size());
                for (const ResponsePoint& e : exact)
                    referred.push_back(renormalised(e, p.t, *args.reference));
                append_s2p_rows(lines, referred.data(), referred.size());
            } else {
                append_s2p_rows(lines, exact.data(), exact.size());
            }
            if (!sinks.s2p(lines))
                return failed();
        }
        if (args.table) {
            rows.clear();
            // Room for a row: the MHz and four cells a column, each number at
            // most 400 characters.
            std::vector<char> row(400 + (1 + more.size()) * 4 * 401 + 1);
            for (std::size_t i = 0; i < exact.size(); ++i) {
                char* end = write_mhz_column(row.data(), exact[i].hz);
                *end++ = ',';
                end = write_csv_cells(end, exact[i]);
                for (const std::vector<ResponsePoint>& m : more_pts) {
                    *end++ = ',';
                    end = write_csv_cells(end, m[i]);
                }
                rows.append(row.data(), end);
                rows += spread_cells(tol, static_cast<std::size_t>(first) + i);
                rows += '\n';
            }
            if (!sinks.out(rows))
                return failed();
        }
        if (keep_curves) {
            add_points(exact_curves, exact);
            for (std::size_t k = 0; k < more.size(); ++k)
                add_points(more[k].curves, more_pts[k]);
        }
    }
    if (s2p && !sinks.s2p(crlf_text(s2p_tail(ports))))
        return failed();

    if (!args.svg.empty()) {
        std::vector<PlotCurve> curves = curves_named(exact_curves, more.empty() ? "" : " exact", false);
        for (const Column& c : more) {
            const std::vector<PlotCurve> next = curves_named(c.curves, " " + c.label, true);
            curves.insert(curves.end(), next.begin(), next.end());
        }
        curves.insert(curves.end(), spread.begin(), spread.end());
        out.svg_lines = svg_plot(curves, p.range.from_hz, p.range.to_hz, args.file, limits);
    }
    if (args.table)
        return out;

    std::string o;
    o += describe_file(args, p.net) + "\n";
    o += "Source  " + ohms_text(p.t.source) + " (" + p.source_note + ")\n";
    o += "Load    " + ohms_text(p.t.load) + " (" + p.load_note + ")\n";
    if (args.q_l || args.q_c)
        o += q_line(args);
    o += "Range   " + frequencies_text({p.range.from_hz, p.range.to_hz}, " to ") + ", " +
         std::to_string(args.points) + " points, logarithmic\n\n";
    const Summary exact_summary = summarise(engine, p.range.from_hz, p.range.to_hz);
    const Rows exact_rows = summary_rows(engine, exact_summary, args.at_mhz, band);
    const std::string hint = band.known ? "" : std::string(no_band_hint) + "\n";
    if (more.empty()) {
        o += parts.text;
        o += rows_text(exact_rows) + hint + "\n";
        o += tolerance_text(args, tol, tol_name);
        std::vector<PlotCurve> curves = curves_named(std::move(exact_curves), "", false);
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
                o += "\nThe pass band, " + frequencies_text({from, to}, " to ") + ":\n";
                o += lines_text(
                    text_plot(curves_named(sweep_curves(engine, {from, to}, args.points), "", false), from,
                              to, look.width, look.glyphs));
            }
        }
        if (!sinks.out(o))
            return failed();
        return out;
    }

    if (rounding) {
        o += "Rounded to " + series + " values:" + (changes.empty() ? " every L and C already is one." : "") +
             "\n";
        for (const ValueChange& c : changes) {
            const double pct = c.old_value != 0 ? (c.new_value - c.old_value) / c.old_value * 100 : 0.0;
            o += "  line " + std::to_string(c.line) + "  " + c.keyword + " " + std::to_string(c.node1) + " " +
                 std::to_string(c.node2) + (c.inductor ? "  L " : "  C ") +
                 part_value(c.old_value, c.inductor) + " -> " + part_value(c.new_value, c.inductor) + "  " +
                 printed("%+.2f", pct) + " %\n";
        }
        o += "\n";
    }
    o += parts.text;
    std::vector<Rows> cols = {exact_rows};
    std::vector<std::string> heads = {"Exact values"};
    for (Column& c : more) {
        cols.push_back(
            summary_rows(*c.engine, summarise(*c.engine, p.range.from_hz, p.range.to_hz), args.at_mhz, band));
        heads.push_back(c.heading);
    }
    o += columns_text(cols, heads) + hint + "\n";
    o += tolerance_text(args, tol, tol_name);
    o += "Exact values:\n";
    o += lines_text(text_plot(curves_named(std::move(exact_curves), "", false), p.range.from_hz,
                              p.range.to_hz, look.width, look.glyphs));
    for (std::size_t k = 0; k < more.size(); ++k) {
        o += "\n" + more[k].heading + ":\n";
        std::vector<PlotCurve> curves = curves_named(std::move(more[k].curves), "", false);
        // The spread is that of the last: the values to be built.
        if (k + 1 == more.size())
            curves.insert(curves.end(), spread.begin(), spread.end());
        o += lines_text(text_plot(curves, p.range.from_hz, p.range.to_hz, look.width, look.glyphs,
                                  k + 1 == more.size() ? limits : std::vector<PlotLimit>{}));
    }
    if (!sinks.out(o))
        return failed();
    return out;
}

CommandOutput run_check(const CheckOptions& args, std::string_view bytes, const OutputLook& look)
{
    std::string text;
    std::string s2p;
    const CheckSinks held{[&text](std::string_view t) {
                              text += t;
                              return true;
                          },
                          [&s2p](std::string_view t) {
                              s2p += t;
                              return true;
                          }};
    CommandOutput out = run_check(args, bytes, look, held);
    out.out = std::move(text);
    for (std::size_t at = 0; at < s2p.size();) {
        const std::size_t end = s2p.find("\r\n", at);
        out.s2p_lines.push_back(s2p.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

CommandOutput run_spice(const CheckOptions& args, std::string_view bytes)
{
    CommandOutput out;
    CheckSetup p;
    if (!setup_check(args, bytes, "spice", p, out))
        return out;
    std::vector<std::string> comments = {
        "trovex spice: " + args.file,
        describe_file(args, p.net),
        "source " + ohms_text(p.t.source) + " (" + p.source_note + "), load " + ohms_text(p.t.load) + " (" +
            p.load_note + ")",
        "AC analysis from " + frequencies_text({p.range.from_hz, p.range.to_hz}, " to "),
    };
    if (args.q_l || args.q_c) {
        // A deck's resistances are fixed: each Q as it is at --q-at, else at
        // the file's Fo, else at the network's own frequency.
        const double at = args.q_at_mhz ? *args.q_at_mhz * 1e6 : design_hz_of(p);
        comments.push_back("the Q of --q-l and --q-c as series resistances at " + frequency_text(at));
        p.net = resistances_at(p.net, at);
    }
    out.out = lines_text(spice_deck(p.net, p.t, p.range.from_hz, p.range.to_hz, args.points, comments));
    return out;
}

} // namespace tvx
