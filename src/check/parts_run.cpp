#include "check/parts_run.h"

#include <cmath>
#include <cstdio>

#include "analysis/eseries.h"
#include "analysis/printed.h"
#include "parts/built_netlist.h"
#include "parts/designators.h"

namespace tvx {

namespace {

std::string db3(double v)
{
    return printed("%.3f", v) + " dB";
}

std::string mhz(double hz)
{
    return printed("%g", hz / 1e6) + " MHz";
}

std::string percent(double fraction)
{
    return printed("%+.2f", fraction * 100) + " %";
}

// Columns left-aligned, two blanks between them.
std::string table_text(const std::vector<std::vector<std::string>>& rows)
{
    std::vector<std::size_t> w;
    for (const auto& r : rows) {
        for (std::size_t k = 0; k < r.size(); ++k) {
            if (w.size() <= k)
                w.push_back(0);
            w[k] = std::max(w[k], r[k].size());
        }
    }
    std::string out;
    for (const auto& r : rows) {
        std::string line;
        for (std::size_t k = 0; k < r.size(); ++k)
            line += r[k] + (k + 1 < r.size() ? std::string(w[k] + 2 - r[k].size(), ' ') : "");
        out += "  " + line + "\n";
    }
    return out;
}

std::string objective_text(const FitGoal& goal, const BandOfCheck& band)
{
    std::string s = goal.band
                        ? "the worst return loss in the pass band " + band.text + " as high as possible"
                        : "the largest deviation of |S21| from the exact design, where it is within 20 dB "
                          "of its largest, as small as possible";
    if (!goal.at_hz.empty())
        s = "no rejection asked with --at more than 1 dB short of the exact design's, then " + s;
    return s;
}

std::string fit_text(const CheckOptions& args, const PartsRun& r, const BandOfCheck& band, const Network& net)
{
    const FitResult& f = r.fit;
    std::string o = "Fitted to " + series_label(args) + " values" +
                    (r.fit_to_windings ? std::string(" around the wound inductors") : std::string()) + ", " +
                    (args.single ? std::string("single parts") : std::string("single parts and pairs")) +
                    ": " +
                    (f.exhaustive ? "every one of " + printed("%.0f", f.combinations) + " combinations tried"
                                  : "coordinate descent from " + std::to_string(f.starts) + " starts over " +
                                        printed("%.3g", f.combinations) + " combinations") +
                    "\n";
    o += "  objective: " + objective_text(r.goal, band) + "\n";
    o += "  reached:   " + db3(objective_db(f.score, r.goal)) +
         (r.goal.band ? " worst return loss" : " largest deviation");
    for (std::size_t k = 0; k < r.goal.at_hz.size(); ++k) {
        const ResponsePoint p = analyse_at(f.net, r.goal.t, r.goal.at_hz[k]);
        o += "; " + db3(-p.s21_db) + " at " + mhz(r.goal.at_hz[k]) + " (exact " + db3(r.goal.at_exact_db[k]) +
             ")";
    }
    o += "\n";
    if (!f.score.meets)
        o += "  No candidate set keeps every --at rejection within 1 dB of the exact design's: the fit keeps "
             "the "
             "smallest shortfall, " +
             db3(-f.score.margin_db) + " beyond the 1 dB.\n";
    std::vector<std::vector<std::string>> rows = {
        {"Part", "Position", "Exact", "Stock parts", "Realised", "Deviation"}};
    const std::vector<ElementRefs> refs = designators(net);
    for (int i : ladder_order(net)) {
        for (bool inductor : {false, true}) {
            for (std::size_t k = 0; k < f.variables.size(); ++k) {
                const FitVariable& v = f.variables[k];
                if (v.element != i || v.inductor != inductor)
                    continue;
                const StockParts& s = v.choices[static_cast<std::size_t>(f.pick[k])];
                const ElementRefs& ref = refs[static_cast<std::size_t>(i)];
                rows.push_back({inductor ? ref.l : ref.c, position_name(ref.position),
                                part_value_text(v.exact, inductor), stock_text(s, inductor),
                                part_value_text(s.value(), inductor),
                                percent(v.exact != 0 ? (s.value() - v.exact) / v.exact : 0.0)});
            }
        }
    }
    return o + table_text(rows) + "\n";
}

std::string windings_text(const CheckOptions& args, const PartsRun& r, double design_hz)
{
    std::string o = "Windings (" + coil_choice_text(args.coil) + ", each to the exact inductance):\n";
    std::vector<std::vector<std::string>> rows = {{"Part", "Inductance", "Winding", "As wound", "Deviation"}};
    std::string warnings;
    bool off_range = false;
    for (const PartRow& row : r.list.rows) {
        if (!row.inductor || row.designator != row.element_designator || !row.wound)
            continue;
        rows.push_back({row.designator, part_value_text(row.exact, true), row.winding_text,
                        part_value_text(row.realised, true), percent(row.deviation)});
        if (!row.winding.one_layer)
            warnings += "warning: " + row.designator + ": " + std::to_string(row.winding.turns) +
                        " turns of " + std::to_string(args.coil.gauge) + " AWG do not fit in one layer on " +
                        std::string(args.coil.core->name) + "\n";
        off_range = off_range || !row.winding.in_range;
    }
    for (const PartRow& row : r.list.rows) {
        if (row.inductor && !row.wound && row.exact > 0)
            warnings += "warning: " + row.designator + ": " + part_value_text(row.exact, true) +
                        " gives no finite number of turns: left at its value\n";
    }
    if (off_range && args.coil.core)
        warnings += "warning: the design frequency " + mhz(design_hz) + " is outside mix " +
                    std::to_string(args.coil.core->mix) + "'s range, " + mhz(args.coil.core->f_min_hz) +
                    " to " + mhz(args.coil.core->f_max_hz) + "\n";
    return o + table_text(rows) + warnings + "\n";
}

} // namespace

std::optional<ESeries> capacitor_series(const CheckOptions& args)
{
    return args.values_c ? args.values_c : args.values;
}

std::optional<ESeries> inductor_series(const CheckOptions& args)
{
    return args.values_l ? args.values_l : args.values;
}

std::string series_label(const CheckOptions& args)
{
    const std::optional<ESeries> c = capacitor_series(args);
    const std::optional<ESeries> l = inductor_series(args);
    if (c && l && *c == *l)
        return eseries_name(*c);
    return std::string("C ") + (c ? eseries_name(*c) : "exact") + ", L " + (l ? eseries_name(*l) : "exact");
}

PartsRun run_parts(const CheckOptions& args, const Network& net, const Terminations& t, double from_hz,
                   double to_hz, const BandOfCheck& band, double design_hz, int threads)
{
    PartsRun r;
    const std::optional<ESeries> cs = capacitor_series(args);
    const std::optional<ESeries> ls = inductor_series(args);
    std::vector<double> at_hz;
    for (double f : args.at_mhz)
        at_hz.push_back(f * 1e6);
    // How each part is built: the fit's choice, else the nearest value of
    // its series, else its exact value; an inductor with --coil is wound
    // to its exact value.
    for (std::size_t i = 0; i < net.elements.size(); ++i) {
        const NetElement& e = net.elements[i];
        for (bool inductor : {true, false}) {
            const Reactance& x = inductor ? e.l : e.c;
            if (!x.present)
                continue;
            BuiltPart b;
            b.element = static_cast<int>(i);
            b.inductor = inductor;
            const std::optional<ESeries> s = inductor ? ls : cs;
            if (s && x.value > 0) {
                b.stock = {round_to_series(x.value, *s), 0, true};
                b.series = eseries_name(*s);
            } else {
                b.stock = {x.value, 0, false};
            }
            r.built.push_back(b);
        }
    }
    if (args.coil.kind != CoilChoice::Kind::None) {
        for (BuiltPart& b : r.built) {
            if (b.inductor)
                b.winding =
                    wind(net.elements[static_cast<std::size_t>(b.element)].l.value, args.coil, design_hz);
        }
    }
    // Coils wound to their exact values with no series of their own: the
    // fit chooses the capacitors around the inductances the windings give.
    r.fit_to_windings = args.fit && args.coil.kind != CoilChoice::Kind::None && !ls;
    Network base = net;
    if (r.fit_to_windings) {
        for (const BuiltPart& b : r.built) {
            if (b.inductor && b.winding.wound)
                base.elements[static_cast<std::size_t>(b.element)].l.value = b.winding.inductance;
        }
    }
    if (args.fit) {
        r.fitted = true;
        r.goal =
            fit_goal(net, t, band.known ? band.lo_hz : 0, band.known ? band.hi_hz : 0, at_hz, from_hz, to_hz);
        const std::vector<FitVariable> vars = fit_variables(base, cs, ls, args.single);
        r.fit = fit_values(base, vars, r.goal, threads);
        for (std::size_t k = 0; k < vars.size(); ++k) {
            for (BuiltPart& b : r.built) {
                if (b.element == vars[k].element && b.inductor == vars[k].inductor)
                    b.stock = vars[k].choices[static_cast<std::size_t>(r.fit.pick[k])];
            }
        }
        base = r.fit.net;
        r.columns.push_back({r.fit_to_windings ? "Fitted, wound" : "Fitted", r.fit.net});
    } else if (cs || ls) {
        for (const BuiltPart& b : r.built) {
            NetElement& e = base.elements[static_cast<std::size_t>(b.element)];
            (b.inductor ? e.l : e.c).value = b.stock.value();
        }
    }
    if (args.as_wound && !r.fit_to_windings) {
        Network wound = base;
        for (const BuiltPart& b : r.built) {
            if (b.inductor && b.winding.wound)
                wound.elements[static_cast<std::size_t>(b.element)].l.value = b.winding.inductance;
        }
        r.columns.push_back({"As wound", wound});
    }
    // The list is of the parts as built: stock values and windings, with
    // the Q they were analysed with.
    r.list = parts_list(net, r.columns.empty() ? base : r.columns.back().net, r.built, args.coil);
    if (args.fit)
        r.text += fit_text(args, r, band, net);
    if (args.coil.kind != CoilChoice::Kind::None)
        r.text += windings_text(args, r, design_hz);
    if (!args.fitted.empty()) {
        std::vector<BuiltPart> written = r.built;
        if (!args.as_wound && !r.fit_to_windings) {
            for (BuiltPart& b : written)
                b.winding.wound = false;
        }
        std::vector<std::string> notes;
        const bool wound = args.as_wound || r.fit_to_windings;
        const std::string fitted = args.fit ? "fitted to " + series_label(args) + " values"
                                   : (capacitor_series(args) || inductor_series(args))
                                       ? "rounded to " + series_label(args) + " values"
                                       : "exact values";
        notes.push_back((wound ? "Wound, " + fitted : "F" + fitted.substr(1)) + ", by trovex check from " +
                        args.file + ".");
        r.netlist_lines = built_netlist_lines(net, written, notes);
    }
    return r;
}

} // namespace tvx
