#include "analysis/touchstone_s2p.h"
#include "analysis/printed.h"

#include <cmath>
#include <numbers>

namespace tvx {

namespace {

// dB and degrees with the digits of "check --table": 0.0001 dB, 0.001 degree.
std::string db_angle(std::complex<double> s)
{
    const double deg = std::atan2(s.imag(), s.real()) * 180 / std::numbers::pi;
    return " " + fixed(db_of(s), 4) + " " + fixed(deg <= -180 ? deg + 360 : deg, 3);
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

std::vector<std::string> s2p_lines(const std::vector<ResponsePoint>& pts, const Terminations& t,
                                   const std::vector<std::string>& comments)
{
    std::vector<std::string> out;
    const bool same = t.source == t.load;
    if (!same)
        out.push_back("[Version] 2.0");
    for (const std::string& c : comments)
        out.push_back("! " + clean(c));
    out.push_back("! freq MHz, then S11 S21 S12 S22 each as dB and degrees");
    out.push_back("# MHZ S DB R " + ohms(t.source));
    if (!same) {
        // Data in the order of version 1 (S11 S21 S12 S22).  The reference
        // resistances on a line of their own, which every reader takes.
        out.push_back("[Number of Ports] 2");
        out.push_back("[Number of Frequencies] " + std::to_string(pts.size()));
        out.push_back("[Reference]");
        out.push_back(ohms(t.source) + " " + ohms(t.load));
        out.push_back("[Network Data]");
    }
    for (const ResponsePoint& p : pts)
        out.push_back(mhz_column(p.hz) + db_angle(p.s11) + db_angle(p.s21) + db_angle(p.s12) +
                      db_angle(p.s22));
    if (!same)
        out.push_back("[End]");
    return out;
}

} // namespace tvx
