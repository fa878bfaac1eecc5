#include "analysis/touchstone_s2p.h"
#include "analysis/printed.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace tvx {

namespace {

double degrees(std::complex<double> s)
{
    const double deg = std::atan2(s.imag(), s.real()) * 180 / std::numbers::pi;
    return deg <= -180 ? deg + 360 : deg;
}

// dB and degrees with the digits of "check --table": 0.0001 dB, 0.001 degree.
std::string db_angle(std::complex<double> s)
{
    return " " + fixed(db_of(s), 4) + " " + fixed(degrees(s), 3);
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

std::string s2p_row(const ResponsePoint& p)
{
    return mhz_column(p.hz) + db_angle(p.s11) + db_angle(p.s21) + db_angle(p.s12) + db_angle(p.s22);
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
