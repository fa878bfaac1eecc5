#include "tolerance/monte_carlo.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "analysis/parallel.h"
#include "parts/designators.h"

namespace tvx {

bool tolerance_parts(const Network& net, const ToleranceAsked& asked, std::vector<TolerancePart>& parts,
                     std::string& why, const std::vector<PartShare>& split)
{
    parts.clear();
    const std::vector<ElementRefs> refs = designators(net);
    std::vector<bool> used(asked.parts.size(), false);
    auto named = [&](const std::string& name) -> const ToleranceAsked::Named* {
        for (std::size_t i = 0; i < asked.parts.size(); ++i) {
            if (asked.parts[i].name == name) {
                used[i] = true;
                return &asked.parts[i];
            }
        }
        return nullptr;
    };
    // A part's tolerance: its own, its element's, its kind's, the one for all.
    auto tolerance_of = [&](const std::string& name, const std::string& element, bool inductor) {
        const ToleranceAsked::Named* own = named(name);
        const ToleranceAsked::Named* whole = element != name ? named(element) : nullptr;
        if (own)
            return own->tolerance;
        if (whole)
            return whole->tolerance;
        if (inductor && asked.l)
            return *asked.l;
        if (!inductor && asked.c)
            return *asked.c;
        return asked.all ? *asked.all : 0.0;
    };
    for (int e : ladder_order(net)) {
        const ElementRefs& r = refs[static_cast<std::size_t>(e)];
        for (bool inductor : {false, true}) {
            const std::string& name = inductor ? r.l : r.c;
            if (name.empty())
                continue;
            bool pair = false;
            for (const PartShare& s : split) {
                if (s.element != e || s.inductor != inductor)
                    continue;
                pair = true;
                // The grammar reads designators in upper case: C3A for C3a.
                std::string upper = s.name;
                for (char& ch : upper)
                    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                const double tol = tolerance_of(upper, name, inductor);
                if (tol > 0)
                    parts.push_back({s.name, e, inductor, tol, s.share});
            }
            if (pair)
                continue;
            const double tol = tolerance_of(name, name, inductor);
            if (tol > 0)
                parts.push_back({name, e, inductor, tol, 1.0});
        }
    }
    for (std::size_t i = 0; i < used.size(); ++i) {
        if (used[i])
            continue;
        int nc = 0;
        int nl = 0;
        for (const ElementRefs& r : refs) {
            nc += r.c.empty() ? 0 : 1;
            nl += r.l.empty() ? 0 : 1;
        }
        auto span = [](const char* kind, int n) {
            return n == 0   ? std::string("no ") + kind
                   : n == 1 ? std::string(kind) + "1"
                            : std::string(kind) + "1 to " + kind + std::to_string(n);
        };
        std::string pairs;
        for (const PartShare& s : split)
            pairs += (pairs.empty() ? "" : " ") + s.name;
        why = "--tolerance names " + asked.parts[i].name + ", which the network has not (it has " +
              span("C", nc) + " and " + span("L", nl) + (pairs.empty() ? "" : ", pairs " + pairs) + ")";
        return false;
    }
    return true;
}

void apply_deviations(const Network& nominal, const std::vector<TolerancePart>& parts,
                      const std::vector<double>& dev, Network& out)
{
    for (const TolerancePart& p : parts) {
        const std::size_t e = static_cast<std::size_t>(p.element);
        if (p.inductor)
            out.elements[e].l.value = nominal.elements[e].l.value;
        else
            out.elements[e].c.value = nominal.elements[e].c.value;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const TolerancePart& p = parts[i];
        const std::size_t e = static_cast<std::size_t>(p.element);
        if (p.inductor)
            out.elements[e].l.value += nominal.elements[e].l.value * p.share * dev[i];
        else
            out.elements[e].c.value += nominal.elements[e].c.value * p.share * dev[i];
    }
}

void apply_deviations(const ElementValues& nominal, const std::vector<TolerancePart>& parts,
                      const std::vector<double>& dev, ElementValues& out)
{
    for (const TolerancePart& p : parts) {
        const std::size_t e = static_cast<std::size_t>(p.element);
        if (p.inductor)
            out.l[e] = nominal.l[e];
        else
            out.c[e] = nominal.c[e];
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t e = static_cast<std::size_t>(parts[i].element);
        if (parts[i].inductor)
            out.l[e] += nominal.l[e] * parts[i].share * dev[i];
        else
            out.c[e] += nominal.c[e] * parts[i].share * dev[i];
    }
}

std::vector<double> run_deviations(const std::vector<TolerancePart>& parts, Distribution dist,
                                   std::uint64_t seed, std::uint64_t run_index)
{
    DrawStream d = draw_stream(seed, run_index);
    std::vector<double> dev(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
        dev[i] = next_deviation(d, dist, parts[i].tolerance);
    return dev;
}

Interval wilson_interval(long met, long runs)
{
    if (runs <= 0)
        return {0, 1};
    constexpr double z = 1.959963984540054;
    const double n = static_cast<double>(runs);
    const double p = static_cast<double>(met) / n;
    const double den = 1 + z * z / n;
    const double centre = (p + z * z / (2 * n)) / den;
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / den;
    // None met or all met: the interval reaches 0 or 1 itself.
    return {met <= 0 ? 0.0 : std::max(0.0, centre - half), met >= runs ? 1.0 : std::min(1.0, centre + half)};
}

namespace {

// The index of the nearest rank p (0 to 100) among n > 0 sorted values.
std::size_t rank_index(std::size_t n, double p)
{
    long rank = static_cast<long>(std::ceil(p / 100 * static_cast<double>(n) - 1e-9));
    rank = std::clamp(rank, 1L, static_cast<long>(n));
    return static_cast<std::size_t>(rank - 1);
}

} // namespace

// The k-th smallest (from 0) of v[0, n), k < n: a max-heap of the k + 1
// smallest seen, which most values pass by with one comparison.
float kth_smallest(const float* v, std::size_t n, std::size_t k, std::vector<float>& heap)
{
    heap.assign(v, v + k + 1);
    std::make_heap(heap.begin(), heap.end());
    for (std::size_t i = k + 1; i < n; ++i) {
        if (v[i] < heap.front()) {
            std::pop_heap(heap.begin(), heap.end());
            heap.back() = v[i];
            std::push_heap(heap.begin(), heap.end());
        }
    }
    return heap.front();
}

// The k-th largest (from 0), by a min-heap of the k + 1 largest.
float kth_largest(const float* v, std::size_t n, std::size_t k, std::vector<float>& heap)
{
    heap.assign(v, v + k + 1);
    std::make_heap(heap.begin(), heap.end(), std::greater<float>());
    for (std::size_t i = k + 1; i < n; ++i) {
        if (v[i] > heap.front()) {
            std::pop_heap(heap.begin(), heap.end(), std::greater<float>());
            heap.back() = v[i];
            std::push_heap(heap.begin(), heap.end(), std::greater<float>());
        }
    }
    return heap.front();
}

double nearest_rank(const std::vector<double>& sorted, double p)
{
    return sorted.empty() ? 0 : sorted[rank_index(sorted.size(), p)];
}

std::vector<FigureResult> network_figures(const Network& net, const FigurePlan& plan)
{
    Engine e = make_engine(net, plan.t);
    return worst_figures(e, plan, figure_points(e, plan.all_hz));
}

namespace {

// A figure's badness with NaN the worst, for sorting and comparing.
double order_key(const Requirement& q, double v)
{
    return badness(q, v);
}

} // namespace

MonteCarloResult monte_carlo(const Network& net, const FigurePlan& plan, const MonteCarloSetup& setup)
{
    MonteCarloResult r;
    const std::size_t runs = static_cast<std::size_t>(std::max(0L, setup.runs));
    const std::size_t nr = plan.reqs.size();
    const std::size_t np = plan.sweep_hz.size();
    const std::size_t spread = std::min(runs, static_cast<std::size_t>(std::max(0L, setup.spread_runs)));
    r.runs = static_cast<long>(runs);
    r.spread = static_cast<long>(spread);
    std::vector<double> figures(runs * nr);
    std::vector<float> s21(spread * np);
    std::vector<float> s11(spread * np);
    parallel_for(
        runs, setup.threads,
        [&](std::size_t begin, std::size_t end) {
            // One engine a block of runs, its values set for each run.
            Engine e = make_engine(net, plan.t);
            const ElementValues nominal = values_of(net);
            ElementValues drawn = nominal;
            std::vector<ResponsePoint> points(plan.all_hz.size());
            for (std::size_t i = begin; i < end; ++i) {
                const std::vector<double> dev =
                    run_deviations(setup.parts, setup.distribution, setup.seed, i);
                apply_deviations(nominal, setup.parts, dev, drawn);
                set_values(e, drawn);
                // The sweep and the requirements' own points in one analysis.
                engine_sweep(e, plan.all_hz.data(), plan.all_hz.size(), points.data(), false);
                if (i < spread) {
                    for (std::size_t j = 0; j < np; ++j) {
                        s21[i * np + j] = static_cast<float>(points[j].s21_db);
                        s11[i * np + j] = static_cast<float>(points[j].s11_db);
                    }
                }
                if (nr == 0)
                    continue;
                const std::vector<FigureResult> f = worst_figures(e, plan, points);
                for (std::size_t k = 0; k < nr; ++k)
                    figures[i * nr + k] = f[k].value;
            }
        },
        16);

    // Counts, order statistics and the worst run, each from the slots alone.
    std::vector<bool> all(runs, true);
    for (std::size_t k = 0; k < nr; ++k) {
        const Requirement& q = plan.reqs[k];
        RequirementYield y;
        std::vector<double> v(runs);
        double worst = -std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < runs; ++i) {
            v[i] = figures[i * nr + k];
            const bool met = q.at_most ? v[i] <= q.limit : v[i] >= q.limit;
            if (met)
                ++y.met;
            else if (q.has_limit)
                all[i] = false;
            if (order_key(q, v[i]) > worst || i == 0) {
                worst = order_key(q, v[i]);
                y.worst = v[i];
                y.worst_run = static_cast<long>(i);
            }
        }
        y.interval = wilson_interval(y.met, r.runs);
        // NaN sorts as the worst: at the top for <=, at the bottom for >=.
        std::sort(v.begin(), v.end(), [&](double a, double b) {
            const double ka = std::isnan(a) ? (q.at_most ? INFINITY : -INFINITY) : a;
            const double kb = std::isnan(b) ? (q.at_most ? INFINITY : -INFINITY) : b;
            return ka < kb;
        });
        y.median = nearest_rank(v, 50);
        y.p5 = nearest_rank(v, 5);
        y.p95 = nearest_rank(v, 95);
        r.reqs.push_back(y);
    }
    for (std::size_t i = 0; i < runs; ++i)
        r.all_met += all[i] ? 1 : 0;
    r.all_interval = wilson_interval(r.all_met, r.runs);

    r.s21_p5.resize(spread > 0 ? np : 0);
    r.s21_p95.resize(r.s21_p5.size());
    r.s11_p5.resize(r.s21_p5.size());
    r.s11_p95.resize(r.s21_p5.size());
    if (spread > 0) {
        // Tiles of points, so that each run's row is read a cache line at a
        // time rather than a value per line.
        constexpr std::size_t tile = 16;
        const std::size_t lo = rank_index(spread, 5);
        const std::size_t hi = rank_index(spread, 95);
        parallel_for((np + tile - 1) / tile, setup.threads,
                     [&](std::size_t begin, std::size_t end) {
                         std::vector<float> cols(spread * tile);
                         std::vector<float> heap;
                         for (std::size_t b = begin; b < end; ++b) {
                             const std::size_t j0 = b * tile;
                             const std::size_t nj = std::min(tile, np - j0);
                             for (int which = 0; which < 2; ++which) {
                                 const std::vector<float>& src = which == 0 ? s21 : s11;
                                 for (std::size_t i = 0; i < spread; ++i) {
                                     for (std::size_t j = 0; j < nj; ++j)
                                         cols[j * spread + i] = src[i * np + j0 + j];
                                 }
                                 // The two ranks of each sorted column, without sorting it all.
                                 for (std::size_t j = 0; j < nj; ++j) {
                                     const float* col = cols.data() + j * spread;
                                     (which == 0 ? r.s21_p5 : r.s11_p5)[j0 + j] =
                                         kth_smallest(col, spread, lo, heap);
                                     (which == 0 ? r.s21_p95 : r.s11_p95)[j0 + j] =
                                         kth_largest(col, spread, spread - 1 - hi, heap);
                                 }
                             }
                         }
                     },
                     1);
    }
    return r;
}

std::vector<RequirementSensitivity> sensitivities(const Network& net, const FigurePlan& plan,
                                                  const std::vector<TolerancePart>& parts)
{
    constexpr double h = 1e-5;
    Engine engine = make_engine(net, plan.t);
    const std::vector<ResponsePoint> points = figure_points(engine, plan.all_hz);
    const std::vector<FigureResult> exact = worst_figures(engine, plan, points);
    std::vector<RequirementSensitivity> out;
    Network moved = net;
    std::vector<double> dev(parts.size(), 0.0);
    for (std::size_t k = 0; k < plan.reqs.size(); ++k) {
        const Requirement& q = plan.reqs[k];
        RequirementSensitivity s;
        s.exact = exact[k].value;
        s.exact_hz = exact[k].hz;
        s.unique = worst_is_unique(plan, k, points, 0.1);
        const std::vector<double> at = {exact[k].hz};
        for (std::size_t i = 0; i < parts.size(); ++i) {
            dev.assign(parts.size(), 0.0);
            dev[i] = h;
            apply_deviations(net, parts, dev, moved);
            const double up = figure_value(q.figure, figure_points(moved, plan.t, at)[0]);
            dev[i] = -h;
            apply_deviations(net, parts, dev, moved);
            const double down = figure_value(q.figure, figure_points(moved, plan.t, at)[0]);
            s.change.push_back((up - down) / (2 * h) * parts[i].tolerance);
        }
        s.ranking.resize(parts.size());
        for (std::size_t i = 0; i < parts.size(); ++i)
            s.ranking[i] = static_cast<int>(i);
        std::stable_sort(s.ranking.begin(), s.ranking.end(), [&](int a, int b) {
            return std::fabs(s.change[static_cast<std::size_t>(a)]) >
                   std::fabs(s.change[static_cast<std::size_t>(b)]);
        });
        // The corner: each part to the end that makes the figure worse.
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const double worse = q.at_most ? s.change[i] : -s.change[i];
            const int sign = worse > 0 ? 1 : worse < 0 ? -1 : 0;
            s.corner_sign.push_back(sign);
            dev[i] = sign * parts[i].tolerance;
        }
        apply_deviations(net, parts, dev, moved);
        const FigureResult c = network_figures(moved, plan)[k];
        s.corner = c.value;
        s.corner_hz = c.hz;
        out.push_back(s);
    }
    return out;
}

} // namespace tvx
