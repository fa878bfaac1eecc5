#include "analysis/touchstone_s2p.h"
#include "analysis/printed.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>

namespace tvx {

namespace {

double degrees(std::complex<double> s)
{
    const double deg = std::atan2(s.imag(), s.real()) * 180 / std::numbers::pi;
    return deg <= -180 ? deg + 360 : deg;
}

// log10 of a positive normal m: its binary exponent, and the natural
// logarithm of the rest (within a factor sqrt 2 of 1) as 2 atanh s; 7
// terms leave 2e-13.  No branch: a loop of them is vectorised.
[[gnu::always_inline]] inline double quick_log10(double m)
{
    constexpr double ln2 = 0.693147180559945309417232121458;
    constexpr double inv_ln10 = 0.434294481903251827651128918917;
    constexpr double root2 = 1.41421356237309504880168872421;
    const std::uint64_t b = std::bit_cast<std::uint64_t>(m);
    const double f1 = std::bit_cast<double>((b & 0xfffffffffffffULL) | 0x3ff0000000000000ULL); // [1, 2)
    // The exponent field as a double, exactly: its bits laid into 2^52.
    const double field =
        std::bit_cast<double>(((b >> 52) & 0x7ff) | 0x4330000000000000ULL) - 4503599627370496.0;
    const bool high = f1 > root2;
    const double f = high ? f1 * 0.5 : f1;
    const double e = field - (high ? 1022 : 1023);
    const double s = (f - 1) / (f + 1);
    const double z = s * s; // at most 0.0295
    double p = 1.0 / 13;
    p = p * z + 1.0 / 11;
    p = p * z + 1.0 / 9;
    p = p * z + 1.0 / 7;
    p = p * z + 1.0 / 5;
    p = p * z + 1.0 / 3;
    p = p * z + 1.0;
    return (e * ln2 + 2 * s * p) * inv_ln10;
}

// atan2(y, x) in degrees, x and y not both 0: the ratio of the smaller to
// the larger part, brought below tan(pi / 12) by the sum formula, then the
// series; 10 terms leave 3e-14 radians.  No branch, as above.
[[gnu::always_inline]] inline double quick_degrees(double y, double x)
{
    constexpr double pi = std::numbers::pi;
    constexpr double root3 = 1.73205080756887729352744634151;
    constexpr double tan_pi_12 = 0.267949192431122706472553658494;
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    const double big = ax > ay ? ax : ay;
    const double t = (ax < ay ? ax : ay) / big;
    const bool high = t > tan_pi_12;
    const double tr = (high ? t * root3 - 1 : t) / (high ? t + root3 : 1.0);
    const double z = tr * tr; // at most 0.072
    double p = 1.0 / 19;
    p = p * z - 1.0 / 17;
    p = p * z + 1.0 / 15;
    p = p * z - 1.0 / 13;
    p = p * z + 1.0 / 11;
    p = p * z - 1.0 / 9;
    p = p * z + 1.0 / 7;
    p = p * z - 1.0 / 5;
    p = p * z + 1.0 / 3;
    p = p * z - 1.0;
    double r = (high ? pi / 6 : 0.0) - tr * p;
    r = ay > ax ? pi / 2 - r : r;
    r = x < 0 ? pi - r : r;
    return (y < 0 ? -r : r) * (180 / pi);
}

// True when every value within 1e-9 of v has the digits of v with the
// decimals of scale (1e4: 4): no rounding boundary lies that near.
bool clear_of_boundary(double v, double scale)
{
    const double t = std::fabs(v) * scale;
    const double r = t - std::floor(t);
    return std::fabs(r - 0.5) > 1e-9 * scale + 1e-6;
}

// The dB and degrees of the four parameters of up to quick_block points,
// the quick way: parameter k of point l at [k][l].  Loops of one operation
// over the points, which the compiler vectorises.
constexpr std::size_t quick_block = 64;
struct QuickParts {
    double db[4][quick_block];
    double deg[4][quick_block];
};

void quick_parts(const ResponsePoint* p, std::size_t n, QuickParts& q)
{
    double re[quick_block];
    double im[quick_block];
    for (int k = 0; k < 4; ++k) {
        for (std::size_t l = 0; l < n; ++l) {
            const std::complex<double>& s = k == 0   ? p[l].s11
                                            : k == 1 ? p[l].s21
                                            : k == 2 ? p[l].s12
                                                     : p[l].s22;
            re[l] = s.real();
            im[l] = s.imag();
        }
        for (std::size_t l = 0; l < n; ++l) {
            const double m2 = re[l] * re[l] + im[l] * im[l];
            q.db[k][l] = 10 * quick_log10(m2 > 1e-40 ? m2 : 1.0);
            q.deg[k][l] = quick_degrees(im[l], m2 > 1e-300 ? re[l] : 1.0);
        }
    }
}

// dB and degrees with the digits of "check --table": 0.0001 dB, 0.001
// degree, as db_of and degrees give them.  The quick values are within
// 1e-11 of those; where one lies farther than 1e-9 from a rounding
// boundary its digits are the same, elsewhere (about one value in 10^4)
// and out of the quick functions' range the library's functions give them.
char* write_db_angle(char* at, std::complex<double> s, double quick_db, double quick_deg)
{
    const double re = s.real();
    const double im = s.imag();
    const double m2 = re * re + im * im;
    *at++ = ' ';
    const bool db_ok = m2 > 1e-40 && m2 < 1e300 && clear_of_boundary(quick_db, 1e4);
    at = write_fixed(at, db_ok ? quick_db : db_of(s), 4);
    *at++ = ' ';
    const bool deg_ok =
        m2 > 1e-300 && m2 < 1e300 && std::fabs(quick_deg) < 179.99 && clear_of_boundary(quick_deg, 1e3);
    return write_fixed(at, deg_ok ? quick_deg : degrees(s), 3);
}

// A resistance as the option and [Reference] lines take it.
std::string ohms(double r)
{
    return printed("%.10g", r);
}

// Only printable ASCII in a comment.
std::string clean(const std::string& s)
{
    std::string out;
    for (char ch : s)
        out += (ch >= 32 && ch < 127) ? ch : '?';
    return out;
}

} // namespace

std::vector<std::string> s2p_head(const Terminations& ports, std::size_t points,
                                  const std::vector<std::string>& comments)
{
    std::vector<std::string> out;
    const bool same = ports.source == ports.load;
    if (!same)
        out.push_back("[Version] 2.0");
    for (const std::string& c : comments)
        out.push_back("! " + clean(c));
    out.push_back("! freq MHz, then S11 S21 S12 S22 each as dB and degrees");
    out.push_back("# MHZ S DB R " + ohms(ports.source));
    if (!same) {
        // The keywords in the order version 2.0 requires.  The data are in
        // the order of version 1 (S11 S21 S12 S22), which a two-port file
        // states as 21_12; the reference resistances on a line of their own.
        out.push_back("[Number of Ports] 2");
        out.push_back("[Two-Port Data Order] 21_12");
        out.push_back("[Number of Frequencies] " + std::to_string(points));
        out.push_back("[Reference]");
        out.push_back(ohms(ports.source) + " " + ohms(ports.load));
        out.push_back("[Network Data]");
    }
    return out;
}

namespace {

// Room for a data line: 9 numbers of at most 400 characters.
constexpr std::size_t s2p_row_room = 4096;

// A data line of p with its quick values at [k][l] of q.
char* write_s2p_row(char* at, const ResponsePoint& p, const QuickParts& q, std::size_t l)
{
    at = write_mhz_column(at, p.hz);
    const std::complex<double> s[4] = {p.s11, p.s21, p.s12, p.s22};
    for (int k = 0; k < 4; ++k)
        at = write_db_angle(at, s[k], q.db[k][l], q.deg[k][l]);
    return at;
}

} // namespace

std::string s2p_row(const ResponsePoint& p)
{
    QuickParts q;
    quick_parts(&p, 1, q);
    char buf[s2p_row_room];
    return std::string(buf, write_s2p_row(buf, p, q, 0));
}

void append_s2p_rows(std::string& out, const ResponsePoint* p, std::size_t n)
{
    QuickParts q;
    char row[s2p_row_room + 2];
    for (std::size_t first = 0; first < n; first += quick_block) {
        const std::size_t count = std::min(quick_block, n - first);
        quick_parts(p + first, count, q);
        for (std::size_t l = 0; l < count; ++l) {
            char* end = write_s2p_row(row, p[first + l], q, l);
            *end++ = '\r';
            *end++ = '\n';
            out.append(row, end);
        }
    }
}

std::vector<std::string> s2p_tail(const Terminations& ports)
{
    if (ports.source == ports.load)
        return {};
    return {"[End]"};
}

std::vector<std::string> s2p_lines(const std::vector<ResponsePoint>& pts, const Terminations& t,
                                   const std::vector<std::string>& comments)
{
    std::vector<std::string> out = s2p_head(t, pts.size(), comments);
    for (const ResponsePoint& p : pts)
        out.push_back(s2p_row(p));
    for (std::string& line : s2p_tail(t))
        out.push_back(std::move(line));
    return out;
}

ResponsePoint renormalised(const ResponsePoint& p, const Terminations& from, double r)
{
    using C = std::complex<double>;
    const double z[2] = {from.source, from.load};
    double pp[2];
    double qq[2];
    for (int i = 0; i < 2; ++i) {
        const double root = 2 * std::sqrt(z[i] * r);
        pp[i] = (z[i] + r) / root;
        qq[i] = (z[i] - r) / root;
    }
    // S = [s11 s12; s21 s22]; N = Q + P S, D = P + Q S, S' = N D^-1.
    const C n11 = qq[0] + pp[0] * p.s11;
    const C n12 = pp[0] * p.s12;
    const C n21 = pp[1] * p.s21;
    const C n22 = qq[1] + pp[1] * p.s22;
    const C d11 = pp[0] + qq[0] * p.s11;
    const C d12 = qq[0] * p.s12;
    const C d21 = qq[1] * p.s21;
    const C d22 = pp[1] + qq[1] * p.s22;
    const C det = d11 * d22 - d12 * d21;
    const C i11 = d22 / det;
    const C i12 = -d12 / det;
    const C i21 = -d21 / det;
    const C i22 = d11 / det;
    ResponsePoint q = p;
    q.s11 = n11 * i11 + n12 * i21;
    q.s12 = n11 * i12 + n12 * i22;
    q.s21 = n21 * i11 + n22 * i21;
    q.s22 = n21 * i12 + n22 * i22;
    q.s21_db = db_of(q.s21);
    q.s11_db = db_of(q.s11);
    q.s21_deg = degrees(q.s21);
    return q;
}

} // namespace tvx
