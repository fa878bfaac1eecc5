#include "check/tolerance_report.h"
#include "analysis/json_text.h"
#include "analysis/printed.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "analysis/parallel.h"
#include "check/check_run.h"

namespace tvx {

void widen_for_requirements(const CheckOptions& args, FrequencyRange& range)
{
    for (const Requirement& q : args.require) {
        if (q.place == RequirementPlace::Band)
            continue;
        const double hi = q.place == RequirementPlace::Range ? q.f2_hz : q.f1_hz;
        if (!args.from_mhz && q.f1_hz > 0 && q.f1_hz < range.from_hz)
            range.from_hz = q.f1_hz;
        if (!args.to_mhz && hi > range.to_hz)
            range.to_hz = hi;
    }
}

bool run_tolerance(const CheckOptions& args, const Network& net, const Terminations& t,
                   const std::vector<double>& hz, bool band_known, double lo_hz, double hi_hz,
                   ToleranceRun& run, std::string& why, const std::vector<PartShare>& split)
{
    run.active = args.tolerance || !args.require.empty();
    if (!run.active)
        return true;
    run.monte_carlo = args.tolerance.has_value();
    if (args.tolerance && !tolerance_parts(net, *args.tolerance, run.parts, why, split))
        return false;
    std::vector<Requirement> reqs = args.require;
    if (reqs.empty() && band_known) {
        // No requirement: the pass band's figures, without a limit.
        for (Figure f : {Figure::ReturnLoss, Figure::Swr, Figure::Loss}) {
            Requirement q;
            q.figure = f;
            q.at_most = f != Figure::ReturnLoss;
            q.has_limit = false;
            q.text = std::string(figure_name(f)) + "@band";
            reqs.push_back(q);
        }
    }
    for (Requirement& q : reqs) {
        if (q.place != RequirementPlace::Band)
            continue;
        if (!band_known) {
            why = "--require " + q.text + ": the network has no stated pass band; --band F1:F2 gives one";
            return false;
        }
        q.place = RequirementPlace::Range;
        q.f1_hz = lo_hz;
        q.f2_hz = hi_hz;
    }
    run.plan = figure_plan(t, hz, reqs);
    run.exact = network_figures(net, run.plan);
    if (!run.monte_carlo)
        return true;
    MonteCarloSetup setup;
    setup.parts = run.parts;
    setup.distribution = args.distribution;
    setup.runs = args.runs;
    setup.seed = args.seed;
    setup.threads = args.threads > 0 ? args.threads : default_thread_count();
    // The spread: the first 2000 runs, and at most four million points of
    // |S21| and of |S11| (fewer runs on a sweep of more than 2000 points).
    setup.spread_runs = std::max<long>(
        1, std::min<long>(2000, 4000000 / static_cast<long>(std::max<std::size_t>(1, hz.size()))));
    run.mc = monte_carlo(net, run.plan, setup);
    run.sens = sensitivities(net, run.plan, run.parts);
    return true;
}

namespace {

std::string figure_text(const Requirement&, double v)
{
    if (std::isnan(v))
        return "none";
    if (std::isinf(v))
        return v > 0 ? "infinite" : "-infinite";
    return printed("%.3f", v);
}

std::string unit_of(const Requirement& q)
{
    return q.figure == Figure::Swr ? "" : " dB";
}

std::string pct(double share)
{
    return printed("%.2f", share * 100) + " %";
}

// "1.06 to 2.71 %"
std::string interval_text(const Interval& i)
{
    return printed("%.2f", i.low * 100) + " to " + pct(i.high);
}

bool met(const Requirement& q, double v)
{
    return q.at_most ? v <= q.limit : v >= q.limit;
}

// Lines of cells, each column as wide as its widest cell; the first column
// left-aligned, the others right-aligned.
std::string table_text(const std::vector<std::vector<std::string>>& rows)
{
    std::vector<std::size_t> w;
    for (const auto& r : rows) {
        if (w.size() < r.size())
            w.resize(r.size(), 0);
        for (std::size_t i = 0; i < r.size(); ++i)
            w[i] = std::max(w[i], r[i].size());
    }
    std::string out;
    for (const auto& r : rows) {
        std::string line;
        for (std::size_t i = 0; i < r.size(); ++i) {
            const std::string pad(w[i] - r[i].size(), ' ');
            line += (i == 0 ? r[i] + pad : "  " + pad + r[i]);
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line + "\n";
    }
    return out;
}

// A run worse than the corner: the figure is not monotonic in the values.
bool worse_than_corner(const Requirement& q, const RequirementYield& y, const RequirementSensitivity& s)
{
    return badness(q, y.worst) > badness(q, s.corner) + 1e-9 * std::max(1.0, std::fabs(s.corner));
}

std::string signed_change(double v)
{
    return printed("%+.4f", v);
}

} // namespace

std::string tolerance_text(const CheckOptions& args, const ToleranceRun& run, const std::string& values_name)
{
    if (!run.active)
        return "";
    std::string o;
    const std::vector<Requirement>& reqs = run.plan.reqs;
    if (run.monte_carlo) {
        // Parts grouped by tolerance, in the order they are drawn.
        std::vector<std::pair<double, std::string>> groups;
        for (const TolerancePart& p : run.parts) {
            auto it = std::find_if(groups.begin(), groups.end(),
                                   [&](const auto& g) { return g.first == p.tolerance; });
            if (it == groups.end())
                groups.push_back({p.tolerance, p.name});
            else
                it->second += " " + p.name;
        }
        std::string list;
        for (const auto& g : groups)
            list += (list.empty() ? "" : "; ") + printed("%g", g.first * 100) + " %: " + g.second;
        o += "Tolerances   " + (list.empty() ? std::string("none of the network's parts") : list) +
             " (on the " + values_name + " values)\n";
        o += "Monte Carlo  " + std::to_string(run.mc.runs) + (run.mc.runs == 1 ? " run" : " runs") +
             ", seed " + std::to_string(args.seed) + ", " +
             (args.distribution == Distribution::Uniform
                  ? "uniform within the tolerance"
                  : "normal with the tolerance as 3 sigma (draws beyond it drawn again)") +
             "\n";
        if (run.mc.spread < run.mc.runs)
            o += "             the plot's spread from the first " + std::to_string(run.mc.spread) + " runs\n";
    }
    if (reqs.empty())
        return o + "\n";
    o += "\n";
    // Two tables, so that each fits 80 columns: the yields, then the
    // figures' spread over the runs.
    std::vector<std::vector<std::string>> rows;
    std::vector<std::vector<std::string>> spread;
    // Figures without a limit (no --require) have no yield to show.
    const bool any_limit =
        std::any_of(reqs.begin(), reqs.end(), [](const Requirement& q) { return q.has_limit; });
    const bool yields = run.monte_carlo && any_limit;
    if (yields)
        rows.push_back({"Requirement", values_name, "Met", "Yield", "95 % interval"});
    else
        rows.push_back({any_limit ? "Requirement" : "Figure", values_name, "at", any_limit ? "Met" : ""});
    if (run.monte_carlo)
        spread.push_back({any_limit ? "Requirement" : "Figure", "Median", "5 %", "95 %", "Worst seen"});
    for (std::size_t k = 0; k < reqs.size(); ++k) {
        const Requirement& q = reqs[k];
        const std::string exact = figure_text(q, run.exact[k].value) + unit_of(q);
        if (!yields) {
            rows.push_back({q.text, exact, mhz_text(run.exact[k].hz) + " MHz",
                            q.has_limit ? (met(q, run.exact[k].value) ? "yes" : "no") : ""});
            if (run.monte_carlo) {
                const RequirementYield& y = run.mc.reqs[k];
                spread.push_back({q.text, figure_text(q, y.median), figure_text(q, y.p5),
                                  figure_text(q, y.p95),
                                  figure_text(q, y.worst) + " (run " + std::to_string(y.worst_run) + ")"});
            }
            continue;
        }
        if (!run.monte_carlo) {
            rows.push_back({q.text, exact, mhz_text(run.exact[k].hz) + " MHz",
                            q.has_limit ? (met(q, run.exact[k].value) ? "yes" : "no") : "-"});
            continue;
        }
        const RequirementYield& y = run.mc.reqs[k];
        const double n = static_cast<double>(run.mc.runs);
        rows.push_back({q.text, exact, q.has_limit ? std::to_string(y.met) : "-",
                        q.has_limit ? pct(static_cast<double>(y.met) / n) : "-",
                        q.has_limit ? interval_text(y.interval) : "-"});
        spread.push_back({q.text, figure_text(q, y.median), figure_text(q, y.p5), figure_text(q, y.p95),
                          figure_text(q, y.worst) + " (run " + std::to_string(y.worst_run) + ")"});
    }
    if (yields) {
        const double n = static_cast<double>(run.mc.runs);
        rows.push_back({"All requirements", "", std::to_string(run.mc.all_met),
                        pct(static_cast<double>(run.mc.all_met) / n), interval_text(run.mc.all_interval)});
    }
    o += table_text(rows);
    if (!run.monte_carlo)
        return o + "\n";
    o += "\n" + table_text(spread);
    o += std::string(yields ? "Met: runs that meet it; figures" : "Figures") +
         " as SWR or in dB; runs counted from 0.\n";

    o += "\nSensitivity: what each figure gains when a part moves up by its tolerance\n";
    for (std::size_t k = 0; k < reqs.size(); ++k) {
        const Requirement& q = reqs[k];
        const RequirementSensitivity& s = run.sens[k];
        o += q.text + "  worst at " + mhz_text(s.exact_hz) + " MHz" +
             (s.unique ? "" : " (one-sided: another worst point within 0.1 dB)") + "\n";
        std::string line = " ";
        int on_line = 0;
        for (int i : s.ranking) {
            const std::size_t u = static_cast<std::size_t>(i);
            line += " " + run.parts[u].name + " " + signed_change(s.change[u]);
            if (++on_line == 6) {
                o += line + "\n";
                line = " ";
                on_line = 0;
            }
        }
        if (on_line > 0)
            o += line + "\n";
        std::string corner;
        for (std::size_t i = 0; i < run.parts.size(); ++i) {
            if (s.corner_sign[i] != 0)
                corner +=
                    (corner.empty() ? "" : " ") + run.parts[i].name + (s.corner_sign[i] > 0 ? "+" : "-");
        }
        o += "  corner " + (corner.empty() ? std::string("(no part moves it)") : corner) + ": " +
             figure_text(q, s.corner) + unit_of(q) + " at " + mhz_text(s.corner_hz) + " MHz" +
             (q.has_limit ? (met(q, s.corner) ? " (meets it)" : " (fails)") : "") + "\n";
        const RequirementYield& y = run.mc.reqs[k];
        if (worse_than_corner(q, y, s))
            o += "  a run is worse than the corner: run " + std::to_string(y.worst_run) + ", " +
                 figure_text(q, y.worst) + unit_of(q) + ", the worst seen\n";
    }
    return o + "\n";
}

std::vector<PlotCurve> spread_curves(const ToleranceRun& run)
{
    if (!run.monte_carlo || run.mc.spread == 0)
        return {};
    PlotCurve s21;
    PlotCurve s11;
    s21.label = "|S21| 5 to 95 %";
    s11.label = "|S11| 5 to 95 %";
    s11.reflection = true;
    s21.hz = s11.hz = run.plan.sweep_hz;
    s21.low_db = run.mc.s21_p5;
    s21.db = run.mc.s21_p95;
    s11.low_db = run.mc.s11_p5;
    s11.db = run.mc.s11_p95;
    return {s21, s11};
}

std::vector<PlotLimit> requirement_limits(const ToleranceRun& run)
{
    std::vector<PlotLimit> out;
    for (const Requirement& q : run.plan.reqs) {
        if (!q.has_limit)
            continue;
        PlotLimit l;
        l.from_hz = q.place == RequirementPlace::Range && q.f1_hz > 0 ? q.f1_hz : q.f2_hz * 1e-6;
        if (q.place == RequirementPlace::Frequency)
            l.from_hz = q.f1_hz;
        l.to_hz = q.place == RequirementPlace::Range ? q.f2_hz : q.f1_hz;
        switch (q.figure) {
        case Figure::ReturnLoss:
            l.db = -q.limit;
            l.reflection = true;
            break;
        case Figure::Swr:
            l.db = 20 * std::log10(std::max(1e-20, (q.limit - 1) / (q.limit + 1)));
            l.reflection = true;
            break;
        case Figure::Loss: l.db = -q.limit; break;
        case Figure::S21: l.db = q.limit; break;
        }
        l.label = q.text;
        out.push_back(l);
    }
    return out;
}

std::string spread_head(const ToleranceRun& run)
{
    if (!run.monte_carlo || run.mc.spread == 0)
        return "";
    return ",S21 dB 5 %,S21 dB 95 %,S11 dB 5 %,S11 dB 95 %";
}

std::string spread_cells(const ToleranceRun& run, std::size_t i)
{
    if (!run.monte_carlo || run.mc.spread == 0)
        return "";
    return "," + fixed(run.mc.s21_p5[i], 4) + "," + fixed(run.mc.s21_p95[i], 4) + "," +
           fixed(run.mc.s11_p5[i], 4) + "," + fixed(run.mc.s11_p95[i], 4);
}

namespace {

std::string json_interval(const Interval& i)
{
    return "[" + json_number(i.low, false) + ", " + json_number(i.high, false) + "]";
}

} // namespace

std::string tolerance_json(const CheckOptions& args, const ToleranceRun& run)
{
    if (!run.active)
        return "null";
    const double n = static_cast<double>(std::max(1L, run.mc.runs));
    std::string o = "{\"monte_carlo\": " + std::string(run.monte_carlo ? "true" : "false");
    if (run.monte_carlo) {
        o += ", \"runs\": " + std::to_string(run.mc.runs) + ", \"seed\": " + std::to_string(args.seed) +
             ", \"distribution\": " +
             json_string(args.distribution == Distribution::Uniform ? "uniform" : "normal") +
             ", \"spread_runs\": " + std::to_string(run.mc.spread) + ",\n    \"parts\": [";
        for (std::size_t i = 0; i < run.parts.size(); ++i)
            o += std::string(i ? ", " : "") + "{\"designator\": " + json_string(run.parts[i].name) +
                 ", \"tolerance\": " + json_number(run.parts[i].tolerance, false) + "}";
        o += "]";
    }
    o += ",\n    \"requirements\": [";
    for (std::size_t k = 0; k < run.plan.reqs.size(); ++k) {
        const Requirement& q = run.plan.reqs[k];
        o += std::string(k ? "," : "") + "\n      {\"text\": " + json_string(q.text) +
             ", \"figure\": " + json_string(figure_name(q.figure)) +
             ", \"op\": " + json_string(q.at_most ? "<=" : ">=") +
             ", \"limit\": " + (q.has_limit ? json_number(q.limit, false) : std::string("null")) +
             ", \"place_hz\": [" + json_number(q.f1_hz, false) + ", " +
             json_number(q.place == RequirementPlace::Range ? q.f2_hz : q.f1_hz, false) + "]" +
             ", \"nominal\": " + json_number(run.exact[k].value, false) +
             ", \"nominal_hz\": " + json_number(run.exact[k].hz, false);
        if (q.has_limit)
            o += std::string(", \"nominal_met\": ") + (met(q, run.exact[k].value) ? "true" : "false");
        if (run.monte_carlo) {
            const RequirementYield& y = run.mc.reqs[k];
            const RequirementSensitivity& s = run.sens[k];
            if (q.has_limit)
                o += ", \"met\": " + std::to_string(y.met) +
                     ", \"yield\": " + json_number(static_cast<double>(y.met) / n, false) +
                     ", \"interval\": " + json_interval(y.interval);
            o += ", \"median\": " + json_number(y.median, false) + ", \"p5\": " + json_number(y.p5, false) +
                 ", \"p95\": " + json_number(y.p95, false) + ", \"worst\": " + json_number(y.worst, false) +
                 ", \"worst_run\": " + std::to_string(y.worst_run) +
                 ",\n       \"sensitivity\": {\"worst_hz\": " + json_number(s.exact_hz, false) +
                 ", \"one_sided\": " + (s.unique ? "false" : "true") + ", \"ranking\": [";
            for (std::size_t i = 0; i < s.ranking.size(); ++i) {
                const std::size_t u = static_cast<std::size_t>(s.ranking[i]);
                o += std::string(i ? ", " : "") + "{\"designator\": " + json_string(run.parts[u].name) +
                     ", \"change\": " + json_number(s.change[u], false) + "}";
            }
            o += "]},\n       \"corner\": {\"signs\": {";
            for (std::size_t i = 0; i < run.parts.size(); ++i)
                o += std::string(i ? ", " : "") + json_string(run.parts[i].name) + ": " +
                     std::to_string(s.corner_sign[i]);
            o += "}, \"figure\": " + json_number(s.corner, false) +
                 ", \"hz\": " + json_number(s.corner_hz, false);
            if (q.has_limit)
                o += std::string(", \"met\": ") + (met(q, s.corner) ? "true" : "false");
            const bool worse = worse_than_corner(q, y, s);
            o += std::string(", \"a_run_is_worse\": ") + (worse ? "true" : "false") + "}";
        }
        o += "}";
    }
    o += run.plan.reqs.empty() ? "]" : "\n    ]";
    if (run.monte_carlo)
        o += ",\n    \"all\": {\"met\": " + std::to_string(run.mc.all_met) +
             ", \"yield\": " + json_number(static_cast<double>(run.mc.all_met) / n, false) +
             ", \"interval\": " + json_interval(run.mc.all_interval) + "}";
    return o + "}";
}

} // namespace tvx
