#include "analysis/summary.h"

#include <algorithm>
#include <cmath>

namespace tvx {

namespace {

// The half-power points: "3 dB" down is 10 log10(2) = 3.0103 dB.
const double edge_drop_db = 10 * std::log10(2.0);
constexpr int summary_grid = 4001;
constexpr int band_grid = 1201;

// Where g(u) is largest inside [a, b] by golden-section search.
template <class G>
double golden_max(G g, double a, double b)
{
    const double r = (std::sqrt(5.0) - 1) / 2;
    double x1 = b - r * (b - a);
    double x2 = a + r * (b - a);
    double g1 = g(x1);
    double g2 = g(x2);
    for (int i = 0; i < 80 && b - a > 1e-13 * std::max(1.0, std::fabs(a)); ++i) {
        if (g1 < g2) {
            a = x1;
            x1 = x2;
            g1 = g2;
            x2 = a + r * (b - a);
            g2 = g(x2);
        } else {
            b = x2;
            x2 = x1;
            g2 = g1;
            x1 = b - r * (b - a);
            g1 = g(x1);
        }
    }
    return (a + b) / 2;
}

// Where h(u) = 0 between a and b, h(a) and h(b) of opposite signs.
template <class H>
double bisect(H h, double a, double b)
{
    const bool a_above = h(a) >= 0;
    for (int i = 0; i < 80 && b - a > 1e-14 * std::max(1.0, std::fabs(a)); ++i) {
        const double m = (a + b) / 2;
        if ((h(m) >= 0) == a_above)
            a = m;
        else
            b = m;
    }
    return (a + b) / 2;
}

// Log-frequency grid points and a quantity on them.
struct Trace {
    std::vector<double> u; // ln(hz)
    std::vector<double> v;
};

template <class Q>
Trace trace_of(NodalSolver& s, double from_hz, double to_hz, int n, Q q)
{
    Trace t;
    for (double f : log_sweep(from_hz, to_hz, n)) {
        t.u.push_back(std::log(f));
        t.v.push_back(q(s.at(f)));
    }
    return t;
}

struct Extremum {
    double u = 0;
    double v = 0;
    bool maximum = false;
};

// The local extrema of a trace strictly inside it, each refined between its
// neighbours.  Steps smaller than min_step count as flat (rounding noise).
template <class Q>
std::vector<Extremum> extrema_of(NodalSolver& s, const Trace& t, Q q, double min_step, double floor)
{
    std::vector<Extremum> out;
    for (std::size_t j = 1; j + 1 < t.v.size(); ++j) {
        const double a = t.v[j] - t.v[j - 1];
        const double b = t.v[j + 1] - t.v[j];
        const bool is_max = a > 0 && b <= 0;
        const bool is_min = a < 0 && b >= 0;
        if (!(is_max || is_min) || std::max(std::fabs(a), std::fabs(b)) < min_step || t.v[j] < floor)
            continue;
        const double sign = is_max ? 1.0 : -1.0;
        auto g = [&](double u) { return sign * q(s.at(std::exp(u))); };
        const double u = golden_max(g, t.u[j - 1], t.u[j + 1]);
        out.push_back({u, q(s.at(std::exp(u))), is_max});
    }
    return out;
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

double s21_db(const ResponsePoint& p)
{
    return p.s21_db;
}
double s11_db(const ResponsePoint& p)
{
    return p.s11_db;
}

} // namespace

Summary summarise(const Network& net, const Terminations& t, double from_hz, double to_hz)
{
    Summary sum;
    NodalSolver s(net, t);
    const Trace grid = trace_of(s, from_hz, to_hz, summary_grid, s21_db);
    const std::size_t n = grid.v.size();

    const std::size_t top =
        static_cast<std::size_t>(std::max_element(grid.v.begin(), grid.v.end()) - grid.v.begin());
    sum.peak_hz = std::exp(grid.u[top]);
    sum.peak_db = grid.v[top];
    if (top > 0 && top + 1 < n) {
        const double u =
            golden_max([&](double x) { return s.at(std::exp(x)).s21_db; }, grid.u[top - 1], grid.u[top + 1]);
        const double db = s.at(std::exp(u)).s21_db;
        if (db > sum.peak_db) {
            sum.peak_hz = std::exp(u);
            sum.peak_db = db;
        }
    }

    const double threshold = sum.peak_db - edge_drop_db;
    auto above = [&](double u) { return s.at(std::exp(u)).s21_db - threshold; };
    double band_start = grid.v[0] >= threshold ? grid.u[0] : 0;
    bool in_band = grid.v[0] >= threshold;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const bool a = grid.v[i] >= threshold;
        const bool b = grid.v[i + 1] >= threshold;
        if (a == b)
            continue;
        const double u = bisect(above, grid.u[i], grid.u[i + 1]);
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
        const Trace t21 = trace_of(s, lo, hi, band_grid, s21_db);
        const Trace t11 = trace_of(s, lo, hi, band_grid, s11_db);
        for (const Extremum& e : extrema_of(s, t21, s21_db, 1e-9, threshold))
            ripples.push_back(e);
        // Reflections below -120 dB are lost in rounding noise.
        for (const Extremum& e : extrema_of(s, t11, s11_db, 1e-6, -120.0)) {
            if (e.maximum)
                reflections.push_back(e);
        }
        for (std::size_t j = 0; j < t11.v.size(); ++j) {
            if (t11.v[j] > worst_anywhere) {
                worst_anywhere = t11.v[j];
                worst_anywhere_u = t11.u[j];
            }
        }
    }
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

FrequencyRange default_range(const Network& net, const Terminations& t)
{
    double fo = net.fo_hz;
    if (!(fo > 0) && net.sweep_to_hz > 0)
        fo = (net.sweep_from_hz + net.sweep_to_hz) / 2;
    if (!(fo > 0))
        fo = 1e6; // nothing says where the filter works: look over 1 kHz to 1 GHz
    constexpr double wide = 1000;
    // A wide look, and a close one around the design frequency so that a
    // narrow pass band is not stepped over.
    NodalSolver s(net, t);
    Trace coarse = trace_of(s, fo / wide, fo * wide, 6001, s21_db);
    const Trace close = trace_of(s, fo / 1.5, fo * 1.5, 3001, s21_db);
    Trace all;
    {
        std::vector<std::pair<double, double>> pts;
        for (std::size_t i = 0; i < coarse.u.size(); ++i)
            pts.push_back({coarse.u[i], coarse.v[i]});
        for (std::size_t i = 0; i < close.u.size(); ++i)
            pts.push_back({close.u[i], close.v[i]});
        std::sort(pts.begin(), pts.end());
        for (const auto& [u, v] : pts) {
            all.u.push_back(u);
            all.v.push_back(v);
        }
    }
    const double peak = *std::max_element(all.v.begin(), all.v.end());
    const double threshold = peak - edge_drop_db;
    auto above = [&](double u) { return s.at(std::exp(u)).s21_db - threshold; };
    double lowest = 0;
    double highest = 0;
    bool any = false;
    for (std::size_t i = 0; i + 1 < all.u.size(); ++i) {
        if ((all.v[i] >= threshold) == (all.v[i + 1] >= threshold))
            continue;
        const double f = std::exp(bisect(above, all.u[i], all.u[i + 1]));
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
        const bool low_side_passes = all.v.front() >= threshold;
        const bool high_side_passes = all.v.back() >= threshold;
        r.from_hz = low_side_passes ? nearest_125(lowest / 10) : round_down_2(lowest / 3);
        r.to_hz = high_side_passes ? nearest_125(highest * 10) : round_up_2(highest * 3);
        return r;
    }
    r.from_hz = round_down_2(r.from_hz);
    r.to_hz = round_up_2(r.to_hz);
    return r;
}

} // namespace tvx
