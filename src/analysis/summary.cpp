#include "analysis/summary.h"
#include "analysis/engine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tvx {

namespace {

// The half-power points: "3 dB" down is 10 log10(2) = 3.0103 dB.
const double edge_drop_db = 10 * std::log10(2.0);

// Where g(u) is largest inside [a, b], by Brent's method (parabolas
// through three points, golden sections where they fail): a dozen solves
// where the golden sections alone take fifty.  Closer than about 1e-8 of u
// the function is flat to rounding anyway.
template <class G>
double brent_max(G g, double a, double b)
{
    const double golden = (3 - std::sqrt(5.0)) / 2;
    const double tol = 1e-8 * std::max(1.0, std::fabs(a));
    double x = a + golden * (b - a);
    double w = x;
    double v = x;
    double fx = -g(x);
    double fw = fx;
    double fv = fx;
    double d = 0;
    double e = 0;
    for (int i = 0; i < 100; ++i) {
        const double m = (a + b) / 2;
        const double t1 = tol * 0.5 + 1e-12 * std::fabs(x);
        if (std::fabs(x - m) <= 2 * t1 - (b - a) / 2)
            break;
        bool parabola = false;
        if (std::fabs(e) > t1) {
            double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double p = (x - v) * q - (x - w) * r;
            q = 2 * (q - r);
            if (q > 0)
                p = -p;
            q = std::fabs(q);
            if (std::fabs(p) < std::fabs(0.5 * q * e) && p > q * (a - x) && p < q * (b - x)) {
                e = d;
                d = p / q;
                const double u = x + d;
                if (u - a < 2 * t1 || b - u < 2 * t1)
                    d = x < m ? t1 : -t1;
                parabola = true;
            }
        }
        if (!parabola) {
            e = (x < m ? b : a) - x;
            d = golden * e;
        }
        const double u = std::fabs(d) >= t1 ? x + d : x + (d > 0 ? t1 : -t1);
        const double fu = -g(u);
        if (fu <= fx) {
            (u < x ? b : a) = x;
            v = w;
            fv = fw;
            w = x;
            fw = fx;
            x = u;
            fx = fu;
        } else {
            (u < x ? a : b) = u;
            if (fu <= fw || w == x) {
                v = w;
                fv = fw;
                w = u;
                fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
            }
        }
    }
    return x;
}

// Where h(u) = 0 between a and b, h(a) and h(b) of opposite signs (or
// zero), by regula falsi with the Illinois halving: a few solves where
// halving the bracket takes forty.
template <class H>
double find_root(H h, double a, double b, double ha, double hb)
{
    if (ha == 0)
        return a;
    if (hb == 0)
        return b;
    int side = 0;
    for (int i = 0; i < 100 && b - a > 1e-14 * std::max(1.0, std::fabs(a)); ++i) {
        double c = (a * hb - b * ha) / (hb - ha);
        if (!(c > a && c < b))
            c = (a + b) / 2;
        const double hc = h(c);
        if (hc == 0)
            return c;
        if ((hc > 0) == (ha > 0)) {
            a = c;
            ha = hc;
            if (side == -1)
                hb /= 2;
            side = -1;
        } else {
            b = c;
            hb = hc;
            if (side == 1)
                ha /= 2;
            side = 1;
        }
    }
    return (a + b) / 2;
}

// A response traced on log frequency: |S21| and |S11| in dB at each point.
struct Trace {
    std::vector<double> u; // ln(hz)
    std::vector<double> s21;
    std::vector<double> s11;
};

// The response from from_hz to to_hz on a logarithmic grid of base points,
// each step then cut wherever the phase of S21 turns fast across it, as it
// does through every resonance: the group delay at both ends and the phase
// change tell how fast, and a step turns it by at most max_turn radians.
// So a narrow pass band or a sharp spike is traced closely, and the plain
// stretches between take few solves.
std::vector<ResponsePoint> responses_at(Engine& s, const std::vector<double>& f, bool with_delay)
{
    return engine_sweep(s, f, with_delay);
}

Trace adaptive_trace(Engine& s, double from_hz, double to_hz, int base, double max_turn = 0.2)
{
    constexpr int most_cuts = 256;
    const std::vector<double> f = log_sweep(from_hz, to_hz, base);
    const std::vector<ResponsePoint> p = responses_at(s, f, true);
    // Where each step is cut, then all the cuts solved together.
    std::vector<double> cut_u;
    std::vector<std::size_t> cuts_of(p.size(), 0);
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const double u0 = std::log(f[i]);
        const double du = std::log(f[i + 1]) - u0;
        const double turn_a = 2 * std::numbers::pi * f[i] * std::fabs(p[i].delay_s) * du;
        const double turn_b = 2 * std::numbers::pi * f[i + 1] * std::fabs(p[i + 1].delay_s) * du;
        const double jump =
            std::fabs(std::remainder(p[i + 1].s21_deg - p[i].s21_deg, 360.0)) * std::numbers::pi / 180;
        const double turn = std::max({turn_a, turn_b, jump});
        const int cuts = std::isfinite(turn)
                             ? std::clamp(static_cast<int>(std::ceil(turn / max_turn)), 1, most_cuts)
                             : most_cuts;
        for (int k = 1; k < cuts; ++k)
            cut_u.push_back(u0 + du * k / cuts);
        cuts_of[i] = static_cast<std::size_t>(cuts - 1);
    }
    std::vector<double> cut_f(cut_u.size());
    for (std::size_t j = 0; j < cut_u.size(); ++j)
        cut_f[j] = std::exp(cut_u[j]);
    const std::vector<ResponsePoint> q = responses_at(s, cut_f, false);
    Trace t;
    auto add = [&](double u, const ResponsePoint& r) {
        t.u.push_back(u);
        t.s21.push_back(r.s21_db);
        t.s11.push_back(r.s11_db);
    };
    std::size_t next = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        add(std::log(f[i]), p[i]);
        for (std::size_t k = 0; k < cuts_of[i]; ++k, ++next)
            add(cut_u[next], q[next]);
    }
    return t;
}

struct Extremum {
    double u = 0;
    double v = 0;
    bool maximum = false;
    double lo = 0; // the neighbours it lies between
    double hi = 0;
    double v_lo = 0; // and their values
    double v_hi = 0;
};

// The top of the parabola through three points of the grid: how far the
// extremum between them reaches, within a hair, before it is refined.
double parabola_top(double x0, double y0, double x1, double y1, double x2, double y2)
{
    const double a = (x1 - x0) * (y1 - y2);
    const double b = (x1 - x2) * (y1 - y0);
    const double den = 2 * (a - b);
    if (!(std::fabs(den) > 0))
        return y1;
    const double x = x1 - ((x1 - x0) * a - (x1 - x2) * b) / den;
    if (!(x > x0 && x < x2))
        return y1;
    // y at x of the parabola, by Lagrange's form.
    const double l0 = (x - x1) * (x - x2) / ((x0 - x1) * (x0 - x2));
    const double l1 = (x - x0) * (x - x2) / ((x1 - x0) * (x1 - x2));
    const double l2 = (x - x0) * (x - x1) / ((x2 - x0) * (x2 - x1));
    return y0 * l0 + y1 * l1 + y2 * l2;
}

// Which of the candidates to refine: at most most of them, those whose
// parabolas reach furthest (up when up, else down).
template <class E>
std::vector<E*> furthest(std::vector<E*> c, bool up, std::size_t most)
{
    auto reach = [&](const E* e) {
        const double t = parabola_top(e->lo, e->v_lo, e->u, e->v, e->hi, e->v_hi);
        return up ? t : -t;
    };
    if (c.size() > most) {
        std::stable_sort(c.begin(), c.end(), [&](const E* a, const E* b) { return reach(a) > reach(b); });
        c.resize(most);
    }
    return c;
}

// The local extrema of v strictly inside the trace, as the grid shows them.
// Steps smaller than min_step count as flat (rounding noise).
std::vector<Extremum> extrema_of(const std::vector<double>& u, const std::vector<double>& v, double min_step,
                                 double floor, bool maxima_only = false)
{
    std::vector<Extremum> out;
    for (std::size_t j = 1; j + 1 < v.size(); ++j) {
        const double a = v[j] - v[j - 1];
        const double b = v[j + 1] - v[j];
        const bool is_max = a > 0 && b <= 0;
        const bool is_min = a < 0 && b >= 0 && !maxima_only;
        if (!(is_max || is_min) || std::max(std::fabs(a), std::fabs(b)) < min_step || v[j] < floor)
            continue;
        out.push_back({u[j], v[j], is_max, u[j - 1], u[j + 1], v[j - 1], v[j + 1]});
    }
    return out;
}

// An extremum refined between its neighbours (the grid point itself when
// the search ends a hair off it).
template <class Q>
void refine(Engine& s, Extremum& e, Q q)
{
    const double sign = e.maximum ? 1.0 : -1.0;
    auto g = [&](double x) { return sign * q(engine_at(s, std::exp(x), false)); };
    const double x = brent_max(g, e.lo, e.hi);
    const double best = q(engine_at(s, std::exp(x), false));
    if (sign * best > sign * e.v) {
        e.v = best;
        e.u = x;
    }
}

// Only the largest maximum and the smallest minimum count: the extrema whose
// grid values lie within near_db (or that fraction of the spread) of those
// may be them, and of those the most that reach furthest are refined (the
// grid misses an extremum by about a hundredth of its depth, so the others
// cannot be the largest by more than that).
template <class Q>
void refine_extremes(Engine& s, std::vector<Extremum>& es, Q q, double near_db, double fraction, int most)
{
    if (es.empty())
        return;
    double top = -1e300;
    double bottom = 1e300;
    for (const Extremum& e : es) {
        if (e.maximum)
            top = std::max(top, e.v);
        else
            bottom = std::min(bottom, e.v);
    }
    const double spread = top > -1e300 && bottom < 1e300 ? top - bottom : 0.0;
    const double near = std::max(near_db, fraction * spread);
    std::vector<Extremum*> maxima;
    std::vector<Extremum*> minima;
    for (Extremum& e : es) {
        if (e.maximum && e.v >= top - near)
            maxima.push_back(&e);
        else if (!e.maximum && e.v <= bottom + near)
            minima.push_back(&e);
    }
    const std::size_t cap = static_cast<std::size_t>(std::max(1, most));
    for (Extremum* e : furthest(maxima, true, cap))
        refine(s, *e, q);
    for (Extremum* e : furthest(minima, false, cap))
        refine(s, *e, q);
}

double round_down_2(double x)
{
    const double p = std::pow(10.0, std::floor(std::log10(x)) - 1);
    return std::floor(x / p + 1e-3) * p;
}

// The nearest of 1, 2, 5, 10, 20, ... on the logarithmic scale.
double nearest_125(double x)
{
    const double p = std::pow(10.0, std::floor(std::log10(x)));
    double best = p;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (std::fabs(std::log(m * p / x)) < std::fabs(std::log(best / x)))
            best = m * p;
    }
    return best;
}

double round_up_2(double x)
{
    const double p = std::pow(10.0, std::floor(std::log10(x)) - 1);
    return std::ceil(x / p - 1e-3) * p;
}

double s21_of(const ResponsePoint& p)
{
    return p.s21_db;
}
double s11_of(const ResponsePoint& p)
{
    return p.s11_db;
}

// The largest |S21| of a trace, refined about its largest grid points (a
// few, as the peaks of a lossy filter differ by little).
void peak_of(Engine& s, const Trace& t, double& peak_db, double& peak_hz)
{
    const std::size_t n = t.s21.size();
    std::vector<std::size_t> tops;
    for (std::size_t j = 0; j < n; ++j) {
        const bool left = j == 0 || t.s21[j] >= t.s21[j - 1];
        const bool right = j + 1 == n || t.s21[j] >= t.s21[j + 1];
        if (left && right)
            tops.push_back(j);
    }
    std::sort(tops.begin(), tops.end(), [&](std::size_t a, std::size_t b) { return t.s21[a] > t.s21[b]; });
    if (tops.size() > 3)
        tops.resize(3);
    peak_db = t.s21[tops.front()];
    peak_hz = std::exp(t.u[tops.front()]);
    for (std::size_t j : tops) {
        if (j == 0 || j + 1 == n)
            continue;
        const double u = brent_max([&](double x) { return engine_at(s, std::exp(x), false).s21_db; },
                                   t.u[j - 1], t.u[j + 1]);
        const double db = engine_at(s, std::exp(u), false).s21_db;
        if (db > peak_db) {
            peak_hz = std::exp(u);
            peak_db = db;
        }
    }
}

} // namespace

Summary summarise(const Network& net, const Terminations& t, double from_hz, double to_hz)
{
    Engine e = make_engine(net, t);
    return summarise(e, from_hz, to_hz);
}

Summary summarise(Engine& s, double from_hz, double to_hz, int most_refined)
{
    Summary sum;
    const Trace grid = adaptive_trace(s, from_hz, to_hz, 401);
    const std::size_t n = grid.s21.size();
    peak_of(s, grid, sum.peak_db, sum.peak_hz);

    const double threshold = sum.peak_db - edge_drop_db;
    auto above = [&](double u) { return engine_at(s, std::exp(u), false).s21_db - threshold; };
    double band_start = grid.s21[0] >= threshold ? grid.u[0] : 0;
    bool in_band = grid.s21[0] >= threshold;
    std::vector<std::size_t> crossings;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if ((grid.s21[i] >= threshold) != (grid.s21[i + 1] >= threshold))
            crossings.push_back(i);
    }
    // Beyond four crossings only the outermost two are shown: the others
    // are placed on the trace, between its points.
    const bool all_exact = crossings.size() <= 4 || most_refined >= 1000000;
    for (std::size_t c = 0; c < crossings.size(); ++c) {
        const std::size_t i = crossings[c];
        const bool b = grid.s21[i + 1] >= threshold;
        const double ha = grid.s21[i] - threshold;
        const double hb = grid.s21[i + 1] - threshold;
        const double u = all_exact || c == 0 || c + 1 == crossings.size()
                             ? find_root(above, grid.u[i], grid.u[i + 1], ha, hb)
                             : grid.u[i] + (grid.u[i + 1] - grid.u[i]) * ha / (ha - hb);
        sum.edges_hz.push_back(std::exp(u));
        if (b) {
            band_start = u;
            in_band = true;
        } else if (in_band) {
            sum.bands_hz.push_back({std::exp(band_start), std::exp(u)});
            in_band = false;
        }
    }
    if (in_band)
        sum.bands_hz.push_back({std::exp(band_start), std::exp(grid.u[n - 1])});

    std::vector<Extremum> ripples;
    std::vector<Extremum> reflections;
    double worst_anywhere = -1e300;
    double worst_anywhere_u = 0;
    for (const auto& [lo, hi] : sum.bands_hz) {
        if (!(hi > lo))
            continue;
        // The band's own points of the trace, from edge to edge; a band that
        // few of them cover (a narrow one in a wide range) is traced again
        // on its own.
        const double ulo = std::log(lo);
        const double uhi = std::log(hi);
        std::vector<double> u;
        std::vector<double> v21;
        std::vector<double> v11;
        auto add = [&](double x, const ResponsePoint& r) {
            u.push_back(x);
            v21.push_back(r.s21_db);
            v11.push_back(r.s11_db);
        };
        std::size_t inside = 0;
        for (std::size_t j = 0; j < n; ++j)
            inside += grid.u[j] > ulo && grid.u[j] < uhi ? 1 : 0;
        // Within a budget of solves for them all: a response of many bands
        // (a long chain near its cutoff) takes fewer points for each.
        const int own_points = std::clamp(2000 / static_cast<int>(sum.bands_hz.size()), 33, 401);
        if (static_cast<int>(inside) < own_points / 2) {
            const std::vector<double> f = log_sweep(lo, hi, own_points);
            const std::vector<ResponsePoint> pts = responses_at(s, f, false);
            for (std::size_t j = 0; j < f.size(); ++j)
                add(std::log(f[j]), pts[j]);
        } else {
            add(ulo, engine_at(s, lo, false));
            for (std::size_t j = 0; j < n; ++j) {
                if (grid.u[j] > ulo && grid.u[j] < uhi) {
                    u.push_back(grid.u[j]);
                    v21.push_back(grid.s21[j]);
                    v11.push_back(grid.s11[j]);
                }
            }
            add(uhi, engine_at(s, hi, false));
        }
        for (const Extremum& e : extrema_of(u, v21, 1e-9, threshold))
            ripples.push_back(e);
        // Reflections below -120 dB are lost in rounding noise.
        for (const Extremum& e : extrema_of(u, v11, 1e-6, -120.0, true))
            reflections.push_back(e);
        for (std::size_t j = 0; j < v11.size(); ++j) {
            if (v11[j] > worst_anywhere) {
                worst_anywhere = v11[j];
                worst_anywhere_u = u[j];
            }
        }
    }
    // A step of the traces turns the phase by 0.2 rad at most, which misses
    // a ripple's peak by about a hundredth of its depth: 5 % of the spread,
    // or 0.05 dB, covers that.  |S11| in dB is steep between its zeros: its
    // peaks get 1 dB and a quarter of the spread.
    refine_extremes(s, ripples, s21_of, 0.05, 0.05, most_refined);
    refine_extremes(s, reflections, s11_of, 1.0, 0.25, most_refined);
    sum.extrema = static_cast<int>(ripples.size());
    if (ripples.size() >= 2) {
        auto [lo, hi] = std::minmax_element(ripples.begin(), ripples.end(),
                                            [](const Extremum& a, const Extremum& b) { return a.v < b.v; });
        sum.ripple_db = hi->v - lo->v;
    }
    if (!reflections.empty()) {
        auto worst = std::max_element(reflections.begin(), reflections.end(),
                                      [](const Extremum& a, const Extremum& b) { return a.v < b.v; });
        sum.worst_return_loss_db = -worst->v;
        sum.worst_return_loss_hz = std::exp(worst->u);
    } else if (worst_anywhere > -1e300) {
        sum.worst_return_loss_db = -worst_anywhere;
        sum.worst_return_loss_hz = std::exp(worst_anywhere_u);
        sum.return_loss_at_edge = true;
    }
    return sum;
}

BandFigures band_figures(const Network& net, const Terminations& t, double lo_hz, double hi_hz)
{
    Engine e = make_engine(net, t);
    return band_figures(e, lo_hz, hi_hz);
}

BandFigures band_figures(Engine& s, double lo_hz, double hi_hz, int most_refined)
{
    const double lo = lo_hz > 0 ? lo_hz : hi_hz * 1e-6;
    // From well below the band's top on a logarithmic trace (its phase cuts
    // follow the ripple), and the band's bottom on its own when it lies far
    // below that.
    const double start = std::max(lo, hi_hz * 1e-3);
    Trace tr = adaptive_trace(s, start, hi_hz, 201);
    if (lo < start) {
        const ResponsePoint p = engine_at(s, lo, false);
        tr.u.insert(tr.u.begin(), std::log(lo));
        tr.s21.insert(tr.s21.begin(), p.s21_db);
        tr.s11.insert(tr.s11.begin(), p.s11_db);
    }
    // The largest of q over the band: the largest grid point, and each
    // local maximum about as large refined between its neighbours.
    auto largest = [&](const std::vector<double>& v, auto q, double near_db, double fraction, double& best,
                       double& best_u) {
        const std::size_t n = v.size();
        std::size_t top = 0;
        for (std::size_t j = 1; j < n; ++j) {
            if (v[j] > v[top])
                top = j;
        }
        best = v[top];
        best_u = tr.u[top];
        // As for the ripple: the maxima near the largest, those of them that
        // reach furthest.
        const double near = std::max(near_db, fraction * (v[top] - *std::min_element(v.begin(), v.end())));
        std::vector<Extremum> found;
        for (std::size_t j = 1; j + 1 < n; ++j) {
            if ((v[j] >= v[j - 1] && v[j] >= v[j + 1]) && v[j] >= v[top] - near)
                found.push_back({tr.u[j], v[j], true, tr.u[j - 1], tr.u[j + 1], v[j - 1], v[j + 1]});
        }
        std::vector<Extremum*> candidates;
        for (Extremum& e : found)
            candidates.push_back(&e);
        for (const Extremum* e :
             furthest(candidates, true, static_cast<std::size_t>(std::max(1, most_refined)))) {
            const double u =
                brent_max([&](double x) { return q(engine_at(s, std::exp(x), false)); }, e->lo, e->hi);
            const double val = q(engine_at(s, std::exp(u), false));
            if (val > best) {
                best = val;
                best_u = u;
            }
        }
    };
    BandFigures b;
    double v = 0;
    double u = 0;
    largest(tr.s11, s11_of, 1.0, 0.25, v, u);
    b.worst_return_loss_db = -v;
    b.worst_return_loss_hz = std::exp(u);
    const double gamma = std::min(1.0, std::pow(10.0, v / 20));
    b.swr = gamma < 1 ? (1 + gamma) / (1 - gamma) : INFINITY;
    std::vector<double> loss(tr.s21.size());
    for (std::size_t j = 0; j < loss.size(); ++j)
        loss[j] = -tr.s21[j];
    largest(
        loss, [](const ResponsePoint& p) { return -p.s21_db; }, 0.05, 0.05, v, u);
    b.largest_loss_db = v;
    b.largest_loss_hz = std::exp(u);
    if (lo_hz <= 0 && b.worst_return_loss_hz <= lo * (1 + 1e-9))
        b.worst_return_loss_hz = 0;
    if (lo_hz <= 0 && b.largest_loss_hz <= lo * (1 + 1e-9))
        b.largest_loss_hz = 0;
    return b;
}

double natural_hz(const Network& net, const Terminations& t)
{
    const double r = t.source > 0 && t.load > 0 ? std::sqrt(t.source * t.load) : 50.0;
    double resonances = 0;
    int n_resonances = 0;
    double corners = 0;
    int n_corners = 0;
    for (const NetElement& e : net.elements) {
        const bool l = e.l.present && e.l.value > 0;
        const bool c = e.c.present && e.c.value > 0;
        if (l && c) {
            resonances += std::log(1 / (2 * std::numbers::pi * std::sqrt(e.l.value * e.c.value)));
            ++n_resonances;
        }
        if (l) {
            corners += std::log(r / (2 * std::numbers::pi * e.l.value));
            ++n_corners;
        }
        if (c) {
            corners += std::log(1 / (2 * std::numbers::pi * r * e.c.value));
            ++n_corners;
        }
    }
    if (n_resonances > 0)
        return std::exp(resonances / n_resonances);
    return n_corners > 0 ? std::exp(corners / n_corners) : 0.0;
}

FrequencyRange default_range(const Network& net, const Terminations& t)
{
    Engine e = make_engine(net, t);
    return default_range(e);
}

FrequencyRange default_range(Engine& s)
{
    const Network& net = *s.net;
    const Terminations& t = s.t;
    // The file's Fo, else the middle of its sweep, where it lies within a
    // decade of the network's own natural frequency (a file states Fo in
    // whole MHz, 0 below 0.5 MHz); else that natural frequency.
    constexpr double fits = 10;
    const double natural = natural_hz(net, t);
    auto fitting = [&](double f) {
        return f > 0 && (!(natural > 0) || std::fabs(std::log(f / natural)) <= std::log(fits));
    };
    const double mid_sweep = net.sweep_to_hz > 0 ? (net.sweep_from_hz + net.sweep_to_hz) / 2 : 0.0;
    double fo = 0;
    if (fitting(net.fo_hz))
        fo = net.fo_hz;
    else if (fitting(mid_sweep))
        fo = mid_sweep;
    else if (natural > 0)
        fo = natural;
    else
        fo = 1e6; // nothing says where the filter works: look over 1 kHz to 1 GHz
    constexpr double wide = 1000;
    // A wide look, and a close one around the design frequency so that a
    // narrow pass band is not stepped over.
    const Trace coarse = adaptive_trace(s, fo / wide, fo * wide, 361, 0.5);
    const Trace close = adaptive_trace(s, fo / 1.5, fo * 1.5, 201, 0.5);
    Trace all;
    {
        std::vector<std::pair<double, double>> pts;
        for (const Trace* tr : {&coarse, &close}) {
            for (std::size_t i = 0; i < tr->u.size(); ++i)
                pts.push_back({tr->u[i], tr->s21[i]});
        }
        std::sort(pts.begin(), pts.end());
        for (const auto& [u, v] : pts) {
            all.u.push_back(u);
            all.s21.push_back(v);
        }
    }
    double peak = 0;
    double peak_hz = 0;
    peak_of(s, all, peak, peak_hz);
    const double threshold = peak - edge_drop_db;
    auto above = [&](double u) { return engine_at(s, std::exp(u), false).s21_db - threshold; };
    double lowest = 0;
    double highest = 0;
    bool any = false;
    // Only the lowest and the highest crossing count.
    std::size_t first = all.u.size();
    std::size_t last = all.u.size();
    for (std::size_t i = 0; i + 1 < all.u.size(); ++i) {
        if ((all.s21[i] >= threshold) == (all.s21[i + 1] >= threshold))
            continue;
        if (first == all.u.size())
            first = i;
        last = i;
    }
    for (std::size_t i : {first, last}) {
        if (i == all.u.size())
            continue;
        const double f = std::exp(
            find_root(above, all.u[i], all.u[i + 1], all.s21[i] - threshold, all.s21[i + 1] - threshold));
        if (!any)
            lowest = f;
        highest = f;
        any = true;
    }
    FrequencyRange r;
    if (!any) {
        r.from_hz = fo / 10;
        r.to_hz = fo * 10;
    } else {
        // A side that stays in the pass band (below a low-pass, above a
        // high-pass) is shown for about a decade from a round value; a stop
        // band for a factor of 3 at least.
        const bool low_side_passes = all.s21.front() >= threshold;
        const bool high_side_passes = all.s21.back() >= threshold;
        r.from_hz = low_side_passes ? nearest_125(lowest / 10) : round_down_2(lowest / 3);
        r.to_hz = high_side_passes ? nearest_125(highest * 10) : round_up_2(highest * 3);
        return r;
    }
    r.from_hz = round_down_2(r.from_hz);
    r.to_hz = round_up_2(r.to_hz);
    return r;
}

} // namespace tvx
