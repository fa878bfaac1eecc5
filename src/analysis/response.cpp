#include "analysis/response.h"
#include "analysis/engine.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace tvx {

namespace {

using cd = std::complex<double>;

constexpr double two_pi = 2 * std::numbers::pi;

// 1 / z: see inverse_of.
inline cd reciprocal(cd z)
{
    const double a = z.real();
    const double b = z.imag();
    // Within 1e-290 to 1e290 the square of the modulus neither overflows
    // nor underflows: one division.  Outside, the scaled one.
    const double m2 = a * a + b * b;
    if (m2 > 1e-290 && m2 < 1e290) {
        const double inv = 1 / m2;
        return {a * inv, -b * inv};
    }
    if (std::fabs(a) >= std::fabs(b)) {
        const double r = b / a;
        const double d = a + b * r;
        return {1 / d, -r / d};
    }
    const double r = a / b;
    const double d = a * r + b;
    return {r / d, -1 / d};
}

// An admittance and its derivative with respect to omega.
struct Admittance {
    cd y;
    cd dy;
};

// a * b without the NaN and infinity recovery of the library's complex
// product, which costs a call per product; the values here are finite.
inline cd mul(cd a, cd b)
{
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

inline cd square(cd a)
{
    return mul(a, a);
}

} // namespace

SeriesLoss series_loss(const Reactance& r, bool inductor, double w)
{
    if (!(r.q > 0) || !(r.value > 0))
        return {};
    const double wq = two_pi * r.q_hz;
    switch (r.q_model) {
    case QModel::FixedResistance: return {inductor ? wq * r.value / r.q : 1.0 / (wq * r.value * r.q), 0.0};
    case QModel::ConstantQ: {
        // R = X / q: w L / q, or 1 / (w C q)
        const double res = inductor ? w * r.value / r.q : 1.0 / (w * r.value * r.q);
        return {res, inductor ? res / w : -res / w};
    }
    case QModel::SqrtF: {
        // Q(w) = q sqrt(w / wq): R = L sqrt(w wq) / q, or sqrt(wq / w) / (w C q)
        const double res =
            inductor ? r.value * std::sqrt(w * wq) / r.q : std::sqrt(wq / w) / (w * r.value * r.q);
        return {res, inductor ? 0.5 * res / w : -1.5 * res / w};
    }
    }
    return {};
}

namespace {

// Inductor with the series resistance that gives its Q at its frequency.
Admittance inductor_arm(const Reactance& r, double w)
{
    const double l = r.value;
    if (!(r.q > 0)) // 1 / (j w L)
        return {cd(0, -1 / (w * l)), cd(0, 1 / (w * w * l))};
    if (r.q_model != QModel::FixedResistance) {
        const SeriesLoss loss = series_loss(r, true, w);
        const cd y = reciprocal(cd(loss.r, w * l));
        return {y, -mul(cd(loss.dr, l), square(y))};
    }
    const double res = two_pi * r.q_hz * l / r.q;
    const cd y = reciprocal(cd(res, w * l));
    return {y, mul(cd(0, -l), square(y))};
}

// Capacitor with the series resistance that gives its Q at its frequency.
Admittance capacitor_arm(const Reactance& r, double w)
{
    const double c = r.value;
    if (c == 0)
        return {};
    if (!(r.q > 0))
        return {cd(0, w * c), cd(0, c)};
    if (r.q_model != QModel::FixedResistance) {
        // y = 1 / (R + 1 / (j w C)) = j w C / (1 + j w C R)
        const SeriesLoss loss = series_loss(r, false, w);
        const cd inv = reciprocal(cd(1.0, w * c * loss.r));
        const cd y = mul(cd(0, w * c), inv);
        // dy/dw = -(dR + j / (w^2 C)) y^2
        return {y, -mul(cd(loss.dr, 1.0 / (w * w * c)), square(y))};
    }
    const double res = 1.0 / (two_pi * r.q_hz * c * r.q);
    const cd inv = reciprocal(cd(1.0, w * c * res));
    return {mul(cd(0, w * c), inv), mul(cd(0, c), square(inv))};
}

Admittance series_lc(const NetElement& e, double w)
{
    const double l = e.l.value;
    const double c = e.c.value;
    if (c == 0)
        return {};
    const SeriesLoss rl = series_loss(e.l, true, w);
    const SeriesLoss rc = series_loss(e.c, false, w);
    const cd z(rl.r + rc.r, w * l - 1.0 / (w * c));
    const cd dz(rl.dr + rc.dr, l + 1.0 / (w * w * c));
    const cd y = reciprocal(z);
    return {y, -mul(dz, square(y))};
}

Admittance element_admittance(const NetElement& e, double w)
{
    switch (e.kind) {
    case ElementKind::Capacitor: return capacitor_arm(e.c, w);
    case ElementKind::Inductor: return inductor_arm(e.l, w);
    case ElementKind::SeriesLC: return series_lc(e, w);
    case ElementKind::ParallelLC: {
        const Admittance a = inductor_arm(e.l, w);
        const Admittance b = capacitor_arm(e.c, w);
        return {a.y + b.y, a.dy + b.dy};
    }
    }
    return {};
}

bool finite(cd x)
{
    return std::isfinite(x.real()) && std::isfinite(x.imag());
}

// A cheap size for choosing pivots: |re| + |im| is within a factor of
// sqrt(2) of the modulus.
inline double size_of(cd x)
{
    return std::fabs(x.real()) + std::fabs(x.imag());
}

} // namespace

NodalSolver::NodalSolver(const Network& net, const Terminations& t) : net_(net), t_(t)
{
    // The nodes other than ground, and who joins whom.
    std::map<int, int> index;
    for (const NetElement& e : net.elements) {
        for (int node : {e.node1, e.node2}) {
            if (node != 0)
                index.emplace(node, 0);
        }
    }
    for (int port : {net.port1, net.port2}) {
        if (port != 0)
            index.emplace(port, 0);
    }
    int k = 0;
    for (auto& [node, i] : index)
        i = k++;
    n_ = k;
    std::vector<std::vector<int>> joins(static_cast<std::size_t>(n_));
    for (const NetElement& e : net.elements) {
        if (e.node1 != 0 && e.node2 != 0) {
            joins[static_cast<std::size_t>(index[e.node1])].push_back(index[e.node2]);
            joins[static_cast<std::size_t>(index[e.node2])].push_back(index[e.node1]);
        }
    }
    // Breadth first from port 1, the less joined nodes first (Cuthill and
    // McKee): a chain is numbered along itself.  Nodes it cannot reach come
    // after, each starting a search of its own.
    std::vector<int> order(static_cast<std::size_t>(n_), -1);
    std::vector<int> queue;
    auto degree = [&](int i) { return joins[static_cast<std::size_t>(i)].size(); };
    auto search_from = [&](int start) {
        std::size_t head = queue.size();
        order[static_cast<std::size_t>(start)] = static_cast<int>(queue.size());
        queue.push_back(start);
        while (head < queue.size()) {
            const int i = queue[head++];
            std::vector<int> next = joins[static_cast<std::size_t>(i)];
            std::sort(next.begin(), next.end(),
                      [&](int a, int b) { return degree(a) != degree(b) ? degree(a) < degree(b) : a < b; });
            for (int j : next) {
                if (order[static_cast<std::size_t>(j)] < 0) {
                    order[static_cast<std::size_t>(j)] = static_cast<int>(queue.size());
                    queue.push_back(j);
                }
            }
        }
    };
    if (n_ > 0)
        search_from(index[net.port1]);
    for (int i = 0; i < n_; ++i) {
        if (order[static_cast<std::size_t>(i)] < 0)
            search_from(i);
    }
    auto placed = [&](int node) { return node == 0 ? -1 : order[static_cast<std::size_t>(index[node])]; };
    for (const NetElement& e : net.elements) {
        ends_.push_back({placed(e.node1), placed(e.node2)});
        if (e.node1 != 0 && e.node2 != 0)
            kl_ = std::max(kl_, std::abs(ends_.back().first - ends_.back().second));
    }
    p1_ = placed(net.port1);
    p2_ = placed(net.port2);
    w_ = 3 * kl_ + 1;
    const std::size_t nn = static_cast<std::size_t>(n_);
    a_.resize(nn * static_cast<std::size_t>(w_));
    m_.resize(nn * static_cast<std::size_t>(kl_ + 1));
    for (const NetElement& e : net.elements) {
        Arm arm;
        const bool lossless = !(e.l.q > 0) && !(e.c.q > 0);
        if (lossless && e.kind == ElementKind::Capacitor) {
            arm.form = ArmForm::Susceptance;
            arm.c = e.c.value;
        } else if (lossless && e.kind == ElementKind::Inductor) {
            arm.form = ArmForm::Susceptance;
            arm.inv_l = 1 / e.l.value;
        } else if (lossless && e.kind == ElementKind::ParallelLC) {
            arm.form = ArmForm::Susceptance;
            arm.c = e.c.value;
            arm.inv_l = 1 / e.l.value;
        } else if (lossless && e.kind == ElementKind::SeriesLC && e.c.value != 0) {
            arm.form = ArmForm::SeriesReactance;
            arm.l = e.l.value;
            arm.inv_c = 1 / e.c.value;
        }
        arms_.push_back(arm);
    }
    adm_.resize(net.elements.size());
    dadm_.resize(net.elements.size());
    v_.resize(nn);
    x_.resize(nn);
    pivot_.resize(nn);
    constexpr std::size_t ln = lanes;
    la_.resize(a_.size() * ln);
    lm_.resize(m_.size() * ln);
    lv_.resize(nn * ln);
    lx_.resize(nn * ln);
    ladm_.resize(adm_.size() * ln);
    ldadm_.resize(adm_.size() * ln);
    lpivot_.resize(nn * ln);
}

ResponsePoint NodalSolver::at(double hz, bool with_delay, bool with_reverse)
{
    ResponsePoint p;
    // An exact resonance can leave the equations singular at one frequency;
    // the response there is that of a hair beside it.
    double f = hz;
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (solve(f, p, with_delay, with_reverse))
            break;
        f = hz * (1 + 1e-9 * (attempt + 1));
    }
    p.hz = hz;
    p.s21_db = db_of(p.s21);
    p.s11_db = db_of(p.s11);
    p.s21_deg = std::atan2(p.s21.imag(), p.s21.real()) * 180 / std::numbers::pi;
    if (p.s21_deg <= -180)
        p.s21_deg += 360;
    return p;
}

// Solves with the band LU factors: each column's row swap and multipliers
// in the order they were made, then U from the bottom up.
void NodalSolver::lu_solve(std::vector<cd>& rhs)
{
    cd* b = rhs.data();
    const int kl = kl_;
    const int n = n_;
    for (int k = 0; k < n; ++k) {
        const int p = pivot_[static_cast<std::size_t>(k)];
        if (p != k)
            std::swap(b[k], b[p]);
        const cd bk = b[k];
        const cd* mk = m_.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(kl + 1);
        const int last = std::min(n - 1, k + kl);
        for (int r = k + 1; r <= last; ++r)
            b[r] -= mul(mk[r - k], bk);
    }
    for (int i = n - 1; i >= 0; --i) {
        const cd* row =
            a_.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(w_) + kl; // column i
        cd s = b[i];
        const int last = std::min(n - 1, i + 2 * kl);
        for (int c = i + 1; c <= last; ++c)
            s -= mul(row[c - i], b[c]);
        // The diagonal holds the inverse of the pivot.
        b[i] = mul(s, row[0]);
    }
}

bool NodalSolver::solve(double hz, ResponsePoint& p, bool with_delay, bool with_reverse)
{
    const double w = two_pi * hz;
    const double iw = 1 / w;
    std::fill(a_.begin(), a_.end(), cd{});
    const std::size_t count = arms_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Arm& arm = arms_[i];
        cd y;
        cd dy;
        switch (arm.form) {
        case ArmForm::Susceptance:
            y = {0, w * arm.c - iw * arm.inv_l};
            dy = {0, arm.c + iw * iw * arm.inv_l};
            break;
        case ArmForm::SeriesReactance: {
            const double x = w * arm.l - iw * arm.inv_c;
            const double ix = 1 / x;
            y = {0, -ix};
            dy = {0, (arm.l + iw * iw * arm.inv_c) * ix * ix};
            break;
        }
        case ArmForm::General: {
            const Admittance adm = element_admittance(net_.elements[i], w);
            y = adm.y;
            dy = adm.dy;
            break;
        }
        }
        if (!finite(y) || !finite(dy))
            return false;
        adm_[i] = y;
        dadm_[i] = dy;
        const int ea = ends_[i].first;
        const int eb = ends_[i].second;
        if (ea >= 0)
            u(ea, ea) += y;
        if (eb >= 0)
            u(eb, eb) += y;
        if (ea >= 0 && eb >= 0) {
            u(ea, eb) -= y;
            u(eb, ea) -= y;
        }
    }
    u(p1_, p1_) += 1.0 / t_.source;
    u(p2_, p2_) += 1.0 / t_.load;

    // Band LU with partial pivoting.  At column k only rows k to k + kl
    // hold anything in it, and a row swapped up brings entries up to
    // k + 2 kl, which its stored columns take.
    const int kl = kl_;
    const int n = n_;
    const int stride = w_;
    cd* a = a_.data();
    // Row r, column c.
    auto at = [&](int r, int c) -> cd& { return a[r * stride + c - r + kl]; };
    for (int k = 0; k < n; ++k) {
        const int last_row = std::min(n - 1, k + kl);
        const int last_col = std::min(n - 1, k + 2 * kl);
        int best = k;
        double best_size = size_of(at(k, k));
        for (int r = k + 1; r <= last_row; ++r) {
            const double sz = size_of(at(r, k));
            if (sz > best_size) {
                best = r;
                best_size = sz;
            }
        }
        if (!(best_size > 0) || !std::isfinite(best_size))
            return false;
        pivot_[static_cast<std::size_t>(k)] = best;
        cd* rk = &at(k, k); // row k from column k on
        if (best != k) {
            cd* rb = &at(best, k);
            for (int c = 0; c <= last_col - k; ++c)
                std::swap(rk[c], rb[c]);
        }
        const cd inv = reciprocal(rk[0]);
        rk[0] = inv;
        cd* mk = m_.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(kl + 1);
        for (int r = k + 1; r <= last_row; ++r) {
            cd* rr = &at(r, k);
            const cd m = mul(rr[0], inv);
            mk[r - k] = m;
            rr[0] = cd{};
            if (m == cd{})
                continue;
            for (int c = 1; c <= last_col - k; ++c)
                rr[c] -= mul(m, rk[c]);
        }
    }
    std::fill(v_.begin(), v_.end(), cd{});
    v_[static_cast<std::size_t>(p1_)] = 1.0 / t_.source; // a 1 V source behind the source resistance
    lu_solve(v_);
    const cd v1 = v_[static_cast<std::size_t>(p1_)];
    const cd v2 = v_[static_cast<std::size_t>(p2_)];
    p.s21 = 2.0 * std::sqrt(t_.source / t_.load) * v2;
    p.s11 = 2.0 * v1 - 1.0;
    p.delay_s = 0;
    if (with_reverse) {
        // The 1 V source behind the load resistance at port 2 instead.
        std::fill(x_.begin(), x_.end(), cd{});
        x_[static_cast<std::size_t>(p2_)] = 1.0 / t_.load;
        lu_solve(x_);
        p.s12 = 2.0 * std::sqrt(t_.load / t_.source) * x_[static_cast<std::size_t>(p1_)];
        p.s22 = 2.0 * x_[static_cast<std::size_t>(p2_)] - 1.0;
        if (!finite(p.s12) || !finite(p.s22))
            return false;
    }
    if (with_delay && v2 != cd{}) {
        // d(Y v)/d(omega) = 0 gives Y dv = -dY v; dY v, element by element.
        std::fill(x_.begin(), x_.end(), cd{});
        for (std::size_t i = 0; i < adm_.size(); ++i) {
            const int ea = ends_[i].first;
            const int eb = ends_[i].second;
            const cd va = ea >= 0 ? v_[static_cast<std::size_t>(ea)] : cd{};
            const cd vb = eb >= 0 ? v_[static_cast<std::size_t>(eb)] : cd{};
            const cd current = mul(dadm_[i], va - vb);
            if (ea >= 0)
                x_[static_cast<std::size_t>(ea)] += current;
            if (eb >= 0)
                x_[static_cast<std::size_t>(eb)] -= current;
        }
        lu_solve(x_);
        // tau = -d(arg v2)/d(omega) = -Im(dv2 / v2), and dv2 = -x2.
        p.delay_s = mul(x_[static_cast<std::size_t>(p2_)], reciprocal(v2)).imag();
    }
    return finite(p.s21) && finite(p.s11) && std::isfinite(p.delay_s);
}

void NodalSolver::at_lanes(const double* hz, ResponsePoint* out, bool with_delay)
{
    constexpr int L = lanes;
    const int n = n_;
    const int kl = kl_;
    const int stride = w_;
    bool ok[L];
    double w[L];
    double iw[L];
    for (int l = 0; l < L; ++l) {
        ok[l] = true;
        w[l] = two_pi * hz[l];
        iw[l] = 1 / w[l];
    }
    cd* a = la_.data();
    std::fill(la_.begin(), la_.end(), cd{});
    // Row r, column c, lane l.
    auto at = [&](int r, int c) { return a + static_cast<std::ptrdiff_t>(r * stride + c - r + kl) * L; };
    const std::size_t count = arms_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Arm& arm = arms_[i];
        cd* y = &ladm_[i * L];
        cd* dy = &ldadm_[i * L];
        for (int l = 0; l < L; ++l) {
            switch (arm.form) {
            case ArmForm::Susceptance:
                y[l] = {0, w[l] * arm.c - iw[l] * arm.inv_l};
                dy[l] = {0, arm.c + iw[l] * iw[l] * arm.inv_l};
                break;
            case ArmForm::SeriesReactance: {
                const double ix = 1 / (w[l] * arm.l - iw[l] * arm.inv_c);
                y[l] = {0, -ix};
                dy[l] = {0, (arm.l + iw[l] * iw[l] * arm.inv_c) * ix * ix};
                break;
            }
            case ArmForm::General: {
                const Admittance adm = element_admittance(net_.elements[i], w[l]);
                y[l] = adm.y;
                dy[l] = adm.dy;
                break;
            }
            }
            if (!finite(y[l]) || !finite(dy[l])) {
                ok[l] = false;
                y[l] = dy[l] = cd{};
            }
        }
        const int ea = ends_[i].first;
        const int eb = ends_[i].second;
        for (int l = 0; l < L; ++l) {
            if (ea >= 0)
                at(ea, ea)[l] += y[l];
            if (eb >= 0)
                at(eb, eb)[l] += y[l];
            if (ea >= 0 && eb >= 0) {
                at(ea, eb)[l] -= y[l];
                at(eb, ea)[l] -= y[l];
            }
        }
    }
    for (int l = 0; l < L; ++l) {
        at(p1_, p1_)[l] += 1.0 / t_.source;
        at(p2_, p2_)[l] += 1.0 / t_.load;
    }
    for (int k = 0; k < n; ++k) {
        const int last_row = std::min(n - 1, k + kl);
        const int width = std::min(n - 1, k + 2 * kl) - k; // columns after k
        cd* rk = at(k, k);
        cd inv[L];
        for (int l = 0; l < L; ++l) {
            int best = k;
            double best_size = size_of(rk[l]);
            for (int r = k + 1; r <= last_row; ++r) {
                const double sz = size_of(at(r, k)[l]);
                if (sz > best_size) {
                    best = r;
                    best_size = sz;
                }
            }
            if (!(best_size > 0) || !std::isfinite(best_size)) {
                ok[l] = false;
                best = k;
                rk[l] = 1;
            }
            lpivot_[static_cast<std::size_t>(k * L + l)] = best;
            if (best != k) {
                cd* rb = at(best, k);
                for (int c = 0; c <= width; ++c)
                    std::swap(rk[c * L + l], rb[c * L + l]);
            }
            inv[l] = reciprocal(rk[l]);
            rk[l] = inv[l];
        }
        cd* mk = &lm_[static_cast<std::size_t>(k) * static_cast<std::size_t>(kl + 1) * L];
        for (int r = k + 1; r <= last_row; ++r) {
            cd* rr = at(r, k);
            cd m[L];
            for (int l = 0; l < L; ++l) {
                m[l] = mul(rr[l], inv[l]);
                mk[(r - k) * L + l] = m[l];
                rr[l] = cd{};
            }
            for (int c = 1; c <= width; ++c) {
                for (int l = 0; l < L; ++l)
                    rr[c * L + l] -= mul(m[l], rk[c * L + l]);
            }
        }
    }
    auto solve_with = [&](cd* b) {
        for (int k = 0; k < n; ++k) {
            const cd* mk = &lm_[static_cast<std::size_t>(k) * static_cast<std::size_t>(kl + 1) * L];
            for (int l = 0; l < L; ++l) {
                const int p = lpivot_[static_cast<std::size_t>(k * L + l)];
                if (p != k)
                    std::swap(b[k * L + l], b[p * L + l]);
            }
            const int last = std::min(n - 1, k + kl);
            for (int r = k + 1; r <= last; ++r) {
                for (int l = 0; l < L; ++l)
                    b[r * L + l] -= mul(mk[(r - k) * L + l], b[k * L + l]);
            }
        }
        for (int i = n - 1; i >= 0; --i) {
            const cd* row = at(i, i);
            cd s[L];
            for (int l = 0; l < L; ++l)
                s[l] = b[i * L + l];
            const int last = std::min(n - 1, i + 2 * kl);
            for (int c = i + 1; c <= last; ++c) {
                for (int l = 0; l < L; ++l)
                    s[l] -= mul(row[(c - i) * L + l], b[c * L + l]);
            }
            for (int l = 0; l < L; ++l)
                b[i * L + l] = mul(s[l], row[l]);
        }
    };
    cd* v = lv_.data();
    std::fill(lv_.begin(), lv_.end(), cd{});
    for (int l = 0; l < L; ++l)
        v[p1_ * L + l] = 1.0 / t_.source;
    solve_with(v);
    cd* x = lx_.data();
    std::fill(lx_.begin(), lx_.end(), cd{});
    for (std::size_t i = 0; with_delay && i < count; ++i) {
        const int ea = ends_[i].first;
        const int eb = ends_[i].second;
        for (int l = 0; l < L; ++l) {
            const cd va = ea >= 0 ? v[ea * L + l] : cd{};
            const cd vb = eb >= 0 ? v[eb * L + l] : cd{};
            const cd current = mul(ldadm_[i * L + l], va - vb);
            if (ea >= 0)
                x[ea * L + l] += current;
            if (eb >= 0)
                x[eb * L + l] -= current;
        }
    }
    if (with_delay)
        solve_with(x);
    const double gain = 2.0 * std::sqrt(t_.source / t_.load);
    for (int l = 0; l < L; ++l) {
        ResponsePoint& p = out[l];
        const cd v1 = v[p1_ * L + l];
        const cd v2 = v[p2_ * L + l];
        p = ResponsePoint{};
        p.s21 = gain * v2;
        p.s11 = 2.0 * v1 - 1.0;
        p.delay_s = v2 == cd{} || !with_delay ? 0.0 : mul(x[p2_ * L + l], reciprocal(v2)).imag();
        if (!ok[l] || !finite(p.s21) || !finite(p.s11) || !std::isfinite(p.delay_s)) {
            // A singular point: the nudged frequencies of at().
            p = this->at(hz[l], with_delay, false);
            continue;
        }
        p.hz = hz[l];
        p.s21_db = db_of(p.s21);
        p.s11_db = db_of(p.s11);
        p.s21_deg = std::atan2(p.s21.imag(), p.s21.real()) * 180 / std::numbers::pi;
        if (p.s21_deg <= -180)
            p.s21_deg += 360;
    }
}

std::complex<double> inverse_of(std::complex<double> z)
{
    return reciprocal(z);
}

double db_of(std::complex<double> x)
{
    // From the squares, without hypot; below 1e-20 (squares under 1e-40,
    // where they may underflow) it is a zero met exactly.
    const double m2 = x.real() * x.real() + x.imag() * x.imag();
    if (!std::isfinite(m2))
        return 20 * std::log10(std::abs(x));
    return m2 > 1e-40 ? 10 * std::log10(m2) : -400.0;
}

std::vector<ResponsePoint> analyse(const Network& net, const Terminations& t, const std::vector<double>& hz,
                                   bool with_reverse)
{
    Engine e = make_engine(net, t);
    return engine_sweep(e, hz, true, with_reverse);
}

ResponsePoint analyse_at(const Network& net, const Terminations& t, double hz)
{
    Engine e = make_engine(net, t);
    return engine_at(e, hz);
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
