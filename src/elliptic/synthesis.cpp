#include "elliptic/synthesis.h"

#include "design/hyper.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <type_traits>

namespace tvx {

namespace {

// Every step is written once, for any real type: the design is computed in
// double, and the same steps in long double tell whether rounding has eaten
// the element values (the zero shifting loses digits fast with many zeros
// and a high rejection).
template <class Real>
Real raise(Real x, Real y)
{
    if constexpr (std::is_same_v<Real, double>) {
        return tvx::power(x, y);
    } else {
        // The same formula as power(), for the positive bases used here.
        if (x == 0)
            return y == 0 ? Real(1) : Real(0);
        return std::exp(y * std::log(x));
    }
}

template <class Real>
constexpr Real pi = std::numbers::pi_v<Real>;

// Six iterations of the mean of fs + fp and b; once a and g agree to eight
// digits b stays, and a keeps averaging toward it.
template <class Real>
Real mean_pass(Real fp, Real fs, Real b)
{
    Real a = fs + fp;
    for (int k = 0; k < 6; ++k) {
        const Real g = std::sqrt(b * a);
        a = (b + a) / 2;
        if ((a - g) * Real(100000000) >= a)
            b = g;
    }
    return a;
}

template <class Real>
Real modular_ratio(Real fp, Real fs, int zeros)
{
    const int n = 2 * zeros + 1;
    const Real f0 = std::sqrt(fp * fs);
    Real u = Real(n) / mean_pass(fp, fs, 2 * f0);
    u = u * mean_pass(fp, fs, std::fabs(fs - fp));
    return u;
}

template <class Real>
Real nome(Real u)
{
    return std::exp(-pi<Real> / u);
}

template <class Real>
Real decibel_factor()
{
    return std::log(Real(10)) / 10;
}

template <class Real>
Real amplitude_ratio(Real rejection)
{
    return std::exp(rejection * decibel_factor<Real>() / 2);
}

template <class Real>
Real discrimination(Real u)
{
    return std::exp(pi<Real> * u);
}

template <class Real>
Real ripple_db(Real u, Real rejection)
{
    const Real v = amplitude_ratio(rejection);
    const Real s = discrimination(u);
    const Real d = s / 4 + 1 / s;
    return std::log(1 + (v * v - 1) / (d * d)) / decibel_factor<Real>();
}

template <class Real>
Real tangent(Real u, Real rejection)
{
    const Real v = amplitude_ratio(rejection);
    const Real s = discrimination(u);
    Real x = s / (2 * (v + std::sqrt(v * v - 1)));
    x = std::log(x + std::sqrt(x * x + 1)) / (2 * u);
    return std::sin(x) / std::cos(x);
}

template <class Real>
struct Arrays {
    int m = 0;
    bool low_pass = true;
    std::array<Real, max_zeros + 2> b{}, lr{}, cr{}, w{};
    std::array<Real, 2 * max_zeros + 1> p{};
};

template <class Real>
Arrays<Real> ladder_arrays(Real fp, Real fs, int m, Real rejection, Real ohms)
{
    Arrays<Real> r;
    r.m = m;
    const int n = 2 * m + 1;
    const Real f0 = std::sqrt(fp * fs);
    const Real u = modular_ratio(fp, fs, m);
    const Real q = nome(u);
    const Real t = tangent(u, rejection);
    auto& b = r.b;
    auto& lr = r.lr;
    auto& cr = r.cr;
    auto& w = r.w;
    auto& p = r.p;

    // Zero products: p[j] over r = j, j + n, j + 2n, ... of (1 - q^r) / (1 + q^r),
    // and w[m] the tangent combined with the factors of q^(kn).
    Real e = q;
    w[static_cast<std::size_t>(m)] = t;
    const Real t2 = t * t;
    for (int j = 1; j <= n - 1; ++j)
        p[static_cast<std::size_t>(j)] = 1;
    int j = 1;
    for (int pass = 0; pass < 1024; ++pass) {
        p[static_cast<std::size_t>(j)] = p[static_cast<std::size_t>(j)] * (1 - e) / (1 + e);
        if (j == n - 1) {
            e = e * q;
            const Real f = (1 - e) / (1 + e);
            const Real wf = f * f;
            auto& wm = w[static_cast<std::size_t>(m)];
            wm = (t2 + wf) * wm / (t2 * wf + 1);
            j = 0;
        }
        e = e * q;
        if (e > Real(2.5e-19L))
            ++j;
        else
            break;
    }
    auto at = [](auto& arr, int i) -> Real& { return arr[static_cast<std::size_t>(i)]; };
    for (int i = 1; i <= m; ++i) {
        at(p, i) = at(p, i) * at(p, n - i);
        at(p, n - i) = at(p, i);
    }

    // First element values.
    for (int i = 1; i <= m; ++i) {
        at(cr, i) = (1 - raise(at(p, i), Real(4))) * at(p, 2 * i) / at(p, i);
        at(lr, i) = at(w, m) * at(p, i);
    }
    at(b, 1) = 1 / at(lr, m);
    for (int i = 1; i <= m - 1; ++i) {
        at(b, i + 1) = (at(b, i) - at(lr, m - i)) / (at(b, i) * at(lr, m - i) + 1);
        at(w, m - i) = at(w, m) * at(cr, i) / (at(lr, i) * at(lr, i) + 1) + at(w, m + 1 - i);
    }
    for (int i = 1; i <= m; ++i) {
        at(lr, i) = ((at(b, i) * at(b, i) + 1) * at(w, i) / at(cr, i) - at(b, i) / at(p, i)) / 2;
        at(b, i) = at(b, i) * at(p, i);
        at(cr, i) = at(p, i) * at(p, i);
    }
    at(lr, m + 1) = at(lr, m);
    at(b, m + 1) = at(b, m);
    at(cr, m + 1) = at(cr, m);

    // Zero shifting, the odd sections first, then the even ones.
    if (m != 1) {
        for (int s = 1; s <= 2; ++s) {
            for (int jj = s + 2; jj <= m + 1; jj += 2) {
                for (int i = s; i <= jj - 2; i += 2) {
                    const Real g = at(b, i) - at(b, jj);
                    const Real h = 1 / (g / ((at(cr, jj) - at(cr, i)) * at(lr, i)) - 1);
                    at(lr, jj) = (at(lr, jj) - at(lr, i)) * h * h - (2 * h + 1) * at(lr, i);
                    at(b, jj) = g * h;
                }
            }
        }
    }

    // Scaling to the impedance and to f0.
    r.low_pass = fp < fs;
    const Real w0inv = Real(0.0005L) / (f0 * pi<Real>);
    const Real ls = ohms * w0inv;
    const Real cs = w0inv / ohms;
    for (int i = 1; i <= m; ++i) {
        if (r.low_pass) {
            at(b, i) = cs * at(b, i);
            at(cr, i) = cs * at(lr, i) * at(cr, i);
            at(lr, i) = ls / at(lr, i);
            at(p, i) = f0 / at(p, i);
        } else {
            at(b, i) = cs / at(b, i);
            at(cr, i) = cs / (at(lr, i) * at(cr, i));
            at(lr, i) = ls * at(lr, i);
            at(p, i) = f0 * at(p, i);
        }
    }
    at(b, m + 1) = r.low_pass ? cs * at(b, m + 1) : cs / at(b, m + 1);
    return r;
}

bool all_finite(const EllipticDesign& d)
{
    const double figures[] = {d.u, d.q, d.min_q, d.s, d.ripple, d.tangent, d.three_db};
    if (!std::all_of(std::begin(figures), std::end(figures), [](double v) { return std::isfinite(v); }))
        return false;
    const auto m = static_cast<std::size_t>(d.zeros);
    for (std::size_t i = 1; i <= m + 1; ++i) {
        if (!std::isfinite(d.b[i]))
            return false;
        if (i <= m && !(std::isfinite(d.lr[i]) && std::isfinite(d.cr[i]) && std::isfinite(d.p[i])))
            return false;
    }
    return true;
}

// Largest difference between the two computations, in parts of the largest
// value of the same kind.
template <std::size_t Size>
double spread(const std::array<double, Size>& a, const std::array<long double, Size>& wide, std::size_t last)
{
    long double big = 0;
    for (std::size_t i = 1; i <= last; ++i)
        big = std::max(big, std::fabs(wide[i]));
    long double worst = 0;
    for (std::size_t i = 1; i <= last; ++i)
        worst = std::max(worst, std::fabs(static_cast<long double>(a[i]) - wide[i]));
    if (!std::isfinite(worst) || !(big > 0))
        return std::numeric_limits<double>::infinity();
    return static_cast<double>(worst / big);
}

constexpr double accuracy_limit = 0.01;

bool accurate(const EllipticRequirements& req, const EllipticDesign& d)
{
    const Arrays<long double> wide =
        ladder_arrays<long double>(req.fp, req.fs, req.zeros, req.rejection, req.ohms);
    const auto m = static_cast<std::size_t>(req.zeros);
    std::array<long double, max_zeros + 2> b{}, lr{}, cr{};
    std::copy(wide.b.begin(), wide.b.end(), b.begin());
    std::copy(wide.lr.begin(), wide.lr.end(), lr.begin());
    std::copy(wide.cr.begin(), wide.cr.end(), cr.begin());
    return spread(d.b, b, m + 1) <= accuracy_limit && spread(d.lr, lr, m) <= accuracy_limit &&
           spread(d.cr, cr, m) <= accuracy_limit;
}

} // namespace

double elliptic_modular_ratio(double fp, double fs, int zeros)
{
    return modular_ratio(fp, fs, zeros);
}

double minimum_component_q(double u, int zeros)
{
    const double q = nome(u);
    return u / ((1 - q) * 4 * tvx::power(q, zeros));
}

double elliptic_discrimination(double u)
{
    return discrimination(u);
}

double elliptic_ripple(double u, double rejection)
{
    return ripple_db(u, rejection);
}

double real_pole_tangent(double u, double rejection)
{
    return tangent(u, rejection);
}

double three_db_estimate(double fp, double fs, double t)
{
    const double f0 = std::sqrt(fp * fs);
    return fp + (fs - fp) / (f0 / (fp * t * t) + 1);
}

EllipticDesign elliptic_synthesis(const EllipticRequirements& req)
{
    EllipticDesign d;
    d.zeros = req.zeros;
    if (req.zeros < 1 || req.zeros > max_zeros) {
        d.status = EllipticStatus::OutOfRange;
        return d;
    }
    d.low_pass = req.fp < req.fs;
    d.f0 = std::sqrt(req.fp * req.fs);
    d.u = modular_ratio(req.fp, req.fs, req.zeros);
    d.q = nome(d.u);
    d.min_q = minimum_component_q(d.u, req.zeros);
    d.s = discrimination(d.u);
    d.ripple = ripple_db(d.u, req.rejection);
    d.tangent = tangent(d.u, req.rejection);
    d.three_db = three_db_estimate(req.fp, req.fs, d.tangent);
    const Arrays<double> a = ladder_arrays<double>(req.fp, req.fs, req.zeros, req.rejection, req.ohms);
    d.b = a.b;
    d.lr = a.lr;
    d.cr = a.cr;
    d.p = a.p;
    if (!all_finite(d))
        d.status = EllipticStatus::OutOfRange;
    else if (!accurate(req, d))
        d.status = EllipticStatus::Inaccurate;
    return d;
}

} // namespace tvx
