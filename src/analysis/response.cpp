#include "analysis/response.h"

#include <cmath>
#include <map>
#include <numbers>

namespace tvx {

namespace {

using cd = std::complex<double>;

constexpr double two_pi = 2 * std::numbers::pi;

// An admittance and its derivative with respect to omega.
struct Admittance {
    cd y;
    cd dy;
};

// Inductor with the series resistance that gives its Q at its frequency.
Admittance inductor_arm(const Reactance& r, double w)
{
    const double l = r.value;
    const double res = r.q > 0 ? two_pi * r.q_hz * l / r.q : 0.0;
    const cd z(res, w * l);
    return {1.0 / z, cd(0, -l) / (z * z)};
}

// Capacitor with the series resistance that gives its Q at its frequency.
Admittance capacitor_arm(const Reactance& r, double w)
{
    const double c = r.value;
    if (c == 0)
        return {};
    const double res = r.q > 0 ? 1.0 / (two_pi * r.q_hz * c * r.q) : 0.0;
    const cd d(1.0, w * c * res);
    return {cd(0, w * c) / d, cd(0, c) / (d * d)};
}

Admittance series_lc(const NetElement& e, double w)
{
    const double l = e.l.value;
    const double c = e.c.value;
    if (c == 0)
        return {};
    const double rl = e.l.q > 0 ? two_pi * e.l.q_hz * l / e.l.q : 0.0;
    const double rc = e.c.q > 0 ? 1.0 / (two_pi * e.c.q_hz * c * e.c.q) : 0.0;
    const cd z(rl + rc, w * l - 1.0 / (w * c));
    const cd dz(0, l + 1.0 / (w * w * c));
    return {1.0 / z, -dz / (z * z)};
}

Admittance element_admittance(const NetElement& e, double w)
{
    switch (e.kind) {
    case NetElementKind::Capacitor: return capacitor_arm(e.c, w);
    case NetElementKind::Inductor: return inductor_arm(e.l, w);
    case NetElementKind::SeriesLC: return series_lc(e, w);
    case NetElementKind::ParallelLC: {
        const Admittance a = inductor_arm(e.l, w);
        const Admittance b = capacitor_arm(e.c, w);
        return {a.y + b.y, a.dy + b.dy};
    }
    }
    return {};
}

// a * b without the NaN and infinity recovery of the library's complex
// product, which costs a call per product; the values here are finite.
inline cd mul(cd a, cd b)
{
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

bool finite(cd x)
{
    return std::isfinite(x.real()) && std::isfinite(x.imag());
}

} // namespace

NodalSolver::NodalSolver(const Network& net, const Terminations& t) : net_(net), t_(t)
{
    std::map<int, int> index;
    for (const NetElement& e : net.elements) {
        for (int node : {e.node1, e.node2}) {
            if (node != 0)
                index.emplace(node, 0);
        }
    }
    int k = 0;
    for (auto& [node, i] : index)
        i = k++;
    n_ = k;
    for (const NetElement& e : net.elements)
        ends_.push_back({e.node1 == 0 ? -1 : index[e.node1], e.node2 == 0 ? -1 : index[e.node2]});
    p1_ = index[net.port1];
    p2_ = index[net.port2];
    const std::size_t nn = static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_);
    y_.resize(nn);
    dy_.resize(nn);
    v_.resize(static_cast<std::size_t>(n_));
    x_.resize(static_cast<std::size_t>(n_));
    pivot_.resize(static_cast<std::size_t>(n_));
}

ResponsePoint NodalSolver::at(double hz)
{
    ResponsePoint p;
    // An exact resonance can leave the equations singular at one frequency;
    // the response there is that of a hair beside it.
    double f = hz;
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (solve(f, p))
            break;
        f = hz * (1 + 1e-9 * (attempt + 1));
    }
    p.hz = hz;
    p.s21_db = db_of(p.s21);
    p.s11_db = db_of(p.s11);
    p.s21_deg = std::arg(p.s21) * 180 / std::numbers::pi;
    if (p.s21_deg <= -180)
        p.s21_deg += 360;
    return p;
}

void NodalSolver::stamp(int a, int b, cd adm, cd dadm)
{
    if (a >= 0) {
        y(a, a) += adm;
        dy(a, a) += dadm;
    }
    if (b >= 0) {
        y(b, b) += adm;
        dy(b, b) += dadm;
    }
    if (a >= 0 && b >= 0) {
        y(a, b) -= adm;
        y(b, a) -= adm;
        dy(a, b) -= dadm;
        dy(b, a) -= dadm;
    }
}

// Solves with the LU factors in y_: the row swaps first, in the order they
// were made, then the two triangles.
void NodalSolver::lu_solve(std::vector<cd>& b)
{
    const std::size_t n = static_cast<std::size_t>(n_);
    for (std::size_t i = 0; i < n; ++i)
        std::swap(b[i], b[static_cast<std::size_t>(pivot_[i])]);
    for (int i = 0; i < n_; ++i) {
        cd s = b[static_cast<std::size_t>(i)];
        for (int k = 0; k < i; ++k)
            s -= mul(y(i, k), b[static_cast<std::size_t>(k)]);
        b[static_cast<std::size_t>(i)] = s;
    }
    for (int i = n_ - 1; i >= 0; --i) {
        cd s = b[static_cast<std::size_t>(i)];
        for (int k = i + 1; k < n_; ++k)
            s -= mul(y(i, k), b[static_cast<std::size_t>(k)]);
        b[static_cast<std::size_t>(i)] = s / y(i, i);
    }
}

bool NodalSolver::solve(double hz, ResponsePoint& p)
{
    const double w = two_pi * hz;
    std::fill(y_.begin(), y_.end(), cd{});
    std::fill(dy_.begin(), dy_.end(), cd{});
    for (std::size_t i = 0; i < net_.elements.size(); ++i) {
        const Admittance adm = element_admittance(net_.elements[i], w);
        if (!finite(adm.y) || !finite(adm.dy))
            return false;
        stamp(ends_[i].first, ends_[i].second, adm.y, adm.dy);
    }
    y(p1_, p1_) += 1.0 / t_.source;
    y(p2_, p2_) += 1.0 / t_.load;

    // LU factors with partial pivoting, rows swapped whole.  dy_ keeps its
    // order: it only multiplies v, and the product is swapped by lu_solve.
    for (int k = 0; k < n_; ++k) {
        int best = k;
        double best_abs = std::abs(y(k, k));
        for (int r = k + 1; r < n_; ++r) {
            const double a = std::abs(y(r, k));
            if (a > best_abs) {
                best = r;
                best_abs = a;
            }
        }
        if (!(best_abs > 0) || !std::isfinite(best_abs))
            return false;
        pivot_[static_cast<std::size_t>(k)] = best;
        if (best != k) {
            for (int c = 0; c < n_; ++c)
                std::swap(y(k, c), y(best, c));
        }
        const cd inv = 1.0 / y(k, k);
        for (int r = k + 1; r < n_; ++r) {
            const cd m = mul(y(r, k), inv);
            y(r, k) = m;
            if (m == cd{})
                continue;
            for (int c = k + 1; c < n_; ++c)
                y(r, c) -= mul(m, y(k, c));
        }
    }
    std::fill(v_.begin(), v_.end(), cd{});
    v_[static_cast<std::size_t>(p1_)] = 1.0 / t_.source; // a 1 V source behind the source resistance
    lu_solve(v_);
    // d(Y v)/d(omega) = 0 gives Y dv = -dY v.
    for (int r = 0; r < n_; ++r) {
        cd s{};
        for (int c = 0; c < n_; ++c)
            s += mul(dy(r, c), v_[static_cast<std::size_t>(c)]);
        x_[static_cast<std::size_t>(r)] = s;
    }
    lu_solve(x_);
    const cd v1 = v_[static_cast<std::size_t>(p1_)];
    const cd v2 = v_[static_cast<std::size_t>(p2_)];
    p.s21 = 2.0 * std::sqrt(t_.source / t_.load) * v2;
    p.s11 = 2.0 * v1 - 1.0;
    // tau = -d(arg v2)/d(omega) = -Im(dv2 / v2), and dv2 = -x2.
    p.delay_s = v2 == cd{} ? 0.0 : (x_[static_cast<std::size_t>(p2_)] / v2).imag();
    return finite(p.s21) && finite(p.s11) && std::isfinite(p.delay_s);
}

double db_of(std::complex<double> x)
{
    const double a = std::abs(x);
    return a > 1e-20 ? 20 * std::log10(a) : -400.0;
}

std::vector<ResponsePoint> analyse(const Network& net, const Terminations& t, const std::vector<double>& hz)
{
    NodalSolver s(net, t);
    std::vector<ResponsePoint> out;
    out.reserve(hz.size());
    for (double f : hz)
        out.push_back(s.at(f));
    return out;
}

ResponsePoint analyse_at(const Network& net, const Terminations& t, double hz)
{
    NodalSolver s(net, t);
    return s.at(hz);
}

std::vector<double> log_sweep(double f1, double f2, int n)
{
    std::vector<double> out;
    if (n <= 0)
        return out;
    if (n == 1)
        return {f1};
    const double step = std::log(f2 / f1) / (n - 1);
    for (int i = 0; i < n; ++i)
        out.push_back(i == n - 1 ? f2 : f1 * std::exp(step * i));
    return out;
}

} // namespace tvx
