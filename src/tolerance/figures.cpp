#include "tolerance/figures.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tvx {

double figure_value(Figure f, const ResponsePoint& p)
{
    switch (f) {
    case Figure::ReturnLoss: return -p.s11_db;
    case Figure::Swr: {
        const double g = std::abs(p.s11);
        return g < 1 ? (1 + g) / (1 - g) : std::numeric_limits<double>::infinity();
    }
    case Figure::Loss: return -p.s21_db;
    case Figure::S21: return p.s21_db;
    }
    return 0;
}

std::vector<ResponsePoint> figure_points(Engine& e, const std::vector<double>& hz)
{
    return engine_sweep(e, hz, false);
}

std::vector<ResponsePoint> figure_points(const Network& net, const Terminations& t,
                                         const std::vector<double>& hz)
{
    Engine e = make_engine(net, t);
    return figure_points(e, hz);
}

double badness(const Requirement& q, double value)
{
    if (std::isnan(value))
        return std::numeric_limits<double>::infinity();
    return q.at_most ? value : -value;
}

namespace {

// Points of a place of its own: where the sweep holds fewer than this.
constexpr int own_points = 64;
// Points between the neighbours of the worst, an eighth of the grid's step
// apart, before the parabola.
constexpr int zoom_stages = 1;
constexpr int zoom_points = 15;

void add_log_points(std::vector<double>& to, double f1, double f2, int n)
{
    for (int i = 0; i < n; ++i)
        to.push_back(f1 * std::exp(std::log(f2 / f1) * i / (n - 1)));
}

} // namespace

FigurePlan figure_plan(const Terminations& t, const std::vector<double>& sweep_hz,
                       const std::vector<Requirement>& reqs)
{
    FigurePlan plan;
    plan.t = t;
    plan.sweep_hz = sweep_hz;
    plan.reqs = reqs;
    const std::size_t ns = sweep_hz.size();
    for (const Requirement& q : reqs) {
        std::vector<std::size_t> g;
        std::vector<double> own;
        if (q.place == RequirementPlace::Frequency) {
            own.push_back(q.f1_hz);
        } else {
            const double lo = q.f1_hz > 0 ? q.f1_hz : q.f2_hz * 1e-6;
            const double hi = q.f2_hz;
            for (std::size_t i = 0; i < ns; ++i) {
                if (sweep_hz[i] >= lo && sweep_hz[i] <= hi)
                    g.push_back(i);
            }
            if (g.size() < static_cast<std::size_t>(own_points)) {
                add_log_points(own, lo, hi, own_points);
            } else {
                own.push_back(lo);
                own.push_back(hi);
                // The parts of the place the sweep does not reach.
                if (lo < sweep_hz.front())
                    add_log_points(own, lo, sweep_hz.front(), own_points / 2);
                if (hi > sweep_hz.back())
                    add_log_points(own, sweep_hz.back(), hi, own_points / 2);
            }
        }
        for (double f : own) {
            g.push_back(ns + plan.extra_hz.size());
            plan.extra_hz.push_back(f);
        }
        auto hz_of = [&](std::size_t i) { return i < ns ? sweep_hz[i] : plan.extra_hz[i - ns]; };
        std::sort(g.begin(), g.end(), [&](std::size_t a, std::size_t b) {
            return hz_of(a) != hz_of(b) ? hz_of(a) < hz_of(b) : a < b;
        });
        // One point of each frequency.
        g.erase(std::unique(g.begin(), g.end(),
                            [&](std::size_t a, std::size_t b) { return hz_of(a) == hz_of(b); }),
                g.end());
        plan.grid.push_back(std::move(g));
    }
    plan.all_hz = plan.sweep_hz;
    plan.all_hz.insert(plan.all_hz.end(), plan.extra_hz.begin(), plan.extra_hz.end());
    return plan;
}

namespace {

// A point of the search near the worst: log frequency and badness.
struct Probe {
    double u = 0;
    double bad = 0;
    ResponsePoint p;
};

struct Search {
    bool active = false;
    Probe lo;
    Probe best;
    Probe hi;
};

// The search's measure of how bad a point is: the badness, but for the
// SWR that of |S11| in dB, which grows with it and costs no square root.
double search_key(const Requirement& q, const ResponsePoint& p)
{
    return badness(q, q.figure == Figure::Swr ? p.s11_db : figure_value(q.figure, p));
}

Probe probe_of(const Requirement& q, const ResponsePoint& p)
{
    return {std::log(p.hz), search_key(q, p), p};
}

} // namespace

std::vector<FigureResult> worst_figures(Engine& e, const FigurePlan& plan,
                                        const std::vector<ResponsePoint>& points)
{
    const std::size_t nr = plan.reqs.size();
    std::vector<Search> search(nr);
    std::vector<FigureResult> out(nr);
    for (std::size_t k = 0; k < nr; ++k) {
        const Requirement& q = plan.reqs[k];
        const std::vector<std::size_t>& g = plan.grid[k];
        std::size_t j = 0;
        double worst = -std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < g.size(); ++i) {
            const double b = search_key(q, points[g[i]]);
            if (b > worst || i == 0) {
                worst = b;
                j = i;
            }
        }
        Search& s = search[k];
        s.best = probe_of(q, points[g[j]]);
        if (g.size() >= 2) {
            s.active = true;
            s.lo = probe_of(q, points[g[j > 0 ? j - 1 : j]]);
            s.hi = probe_of(q, points[g[j + 1 < g.size() ? j + 1 : j]]);
        }
    }
    // A finer grid between the neighbours of the best point, all
    // requirements' points analysed together.
    for (int stage = 0; stage < zoom_stages; ++stage) {
        std::vector<double> hz;
        for (const Search& s : search) {
            if (!s.active)
                continue;
            for (int i = 1; i <= zoom_points; ++i)
                hz.push_back(std::exp(s.lo.u + (s.hi.u - s.lo.u) * i / (zoom_points + 1)));
        }
        if (hz.empty())
            break;
        const std::vector<ResponsePoint> pts = figure_points(e, hz);
        std::size_t at = 0;
        for (std::size_t k = 0; k < nr; ++k) {
            Search& s = search[k];
            if (!s.active)
                continue;
            std::vector<Probe> line;
            line.push_back(s.lo);
            for (int i = 0; i < zoom_points; ++i)
                line.push_back(probe_of(plan.reqs[k], pts[at++]));
            line.push_back(s.hi);
            line.push_back(s.best);
            std::stable_sort(line.begin(), line.end(),
                             [](const Probe& x, const Probe& y) { return x.u < y.u; });
            std::size_t b = 0;
            for (std::size_t i = 1; i < line.size(); ++i) {
                if (line[i].bad > line[b].bad)
                    b = i;
            }
            s.best = line[b];
            s.lo = line[b > 0 ? b - 1 : b];
            s.hi = line[b + 1 < line.size() ? b + 1 : b];
        }
    }
    // The vertex of the parabola through the best and its neighbours.
    std::vector<double> hz;
    std::vector<std::size_t> who;
    for (std::size_t k = 0; k < nr; ++k) {
        const Search& s = search[k];
        if (!s.active || s.lo.u >= s.best.u || s.hi.u <= s.best.u)
            continue;
        const double a = s.best.u - s.lo.u;
        const double b = s.best.u - s.hi.u;
        const double fa = s.best.bad - s.lo.bad;
        const double fb = s.best.bad - s.hi.bad;
        const double den = a * fb - b * fa;
        if (!std::isfinite(den) || den == 0)
            continue;
        const double u = s.best.u - 0.5 * (a * a * fb - b * b * fa) / den;
        if (u > s.lo.u && u < s.hi.u && u != s.best.u) {
            hz.push_back(std::exp(u));
            who.push_back(k);
        }
    }
    if (!hz.empty()) {
        const std::vector<ResponsePoint> pts = figure_points(e, hz);
        for (std::size_t i = 0; i < who.size(); ++i) {
            const Probe p = probe_of(plan.reqs[who[i]], pts[i]);
            if (p.bad > search[who[i]].best.bad)
                search[who[i]].best = p;
        }
    }
    for (std::size_t k = 0; k < nr; ++k) {
        out[k].value = figure_value(plan.reqs[k].figure, search[k].best.p);
        out[k].hz = search[k].best.p.hz;
    }
    return out;
}

bool worst_is_unique(const FigurePlan& plan, std::size_t k, const std::vector<ResponsePoint>& points,
                     double margin_db)
{
    const Requirement& q = plan.reqs[k];
    const std::vector<std::size_t>& g = plan.grid[k];
    if (g.size() < 3)
        return true;
    const bool reflection = q.figure == Figure::ReturnLoss || q.figure == Figure::Swr;
    // Worse in dB: |S11| up for rl and swr; for loss and s21 the sign of the
    // requirement says which way.
    const bool up =
        reflection ? (q.figure == Figure::Swr) == q.at_most : (q.figure == Figure::S21) == q.at_most;
    std::vector<double> d(g.size());
    for (std::size_t i = 0; i < g.size(); ++i) {
        const ResponsePoint& p = points[g[i]];
        const double db = reflection ? p.s11_db : p.s21_db;
        d[i] = up ? db : -db;
    }
    // The local worsts of the grid (the ends of the place among them), each
    // the top of its own rise.
    std::vector<std::size_t> tops;
    for (std::size_t i = 0; i < d.size(); ++i) {
        const bool left = i == 0 || d[i] >= d[i - 1];
        const bool right = i + 1 == d.size() || d[i] > d[i + 1];
        if (left && right)
            tops.push_back(i);
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < tops.size(); ++i) {
        if (d[tops[i]] > d[tops[best]])
            best = i;
    }
    for (std::size_t i = 0; i < tops.size(); ++i) {
        if (i != best && d[tops[i]] > d[tops[best]] - margin_db)
            return false;
    }
    return true;
}

} // namespace tvx
