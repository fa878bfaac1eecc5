#include "elliptic/elliptic_ladder.h"

#include "report/netlist_text.h"

#include "design/design_state.h"
#include "design/fixed_format.h"
#include "design/ladder_digits.h"

namespace tvx {

namespace {

namespace digits = ladder_digits;

// Elliptic rows: capacitors in pF and coils in nH with 2 decimals, zeros in
// MHz with 3.  The high-pass capacitors before the middle one end in
// "   ser", the rest in "  ser"; after the middle capacitor a trap line has
// one blank less before the coil (and a high-pass one, one more before the
// capacitor).
std::string capacitor_row(int ftype, const LadderElement& e, bool middle)
{
    std::string ending = " pF  par";
    if (ftype == HighPass)
        ending = middle || e.second_half ? " pF  ser" : " pF   ser";
    return std::string(17, ' ') + fixed_format(e.c * 1e12, 5, digits::elliptic) + ending;
}

std::string trap_row(int ftype, const LadderElement& e)
{
    const bool hp = ftype == HighPass;
    const std::size_t before_c = e.second_half && hp ? 6 : 5;
    const std::size_t before_l = e.second_half ? 9 : 10;
    return fixed_format(e.zero_hz / 1e6, 4, digits::elliptic_zero) + std::string(5, ' ') + int_text(e.index) +
           std::string(before_c, ' ') + fixed_format(e.c * 1e12, 5, digits::elliptic) + " pF" +
           std::string(before_l, ' ') + fixed_format(e.l * 1e9, 5, digits::elliptic) +
           (hp ? " nH  SLC in par" : " nH  PLC in ser");
}

// Elliptic statements: values in pF and nH with 2 decimals.  After the
// middle capacitor the low-pass traps have three blanks before "C=", the
// high-pass keywords three blanks after them; the high-pass traps before it
// have no blank after "L=".
std::string v52(double v)
{
    return fixed_format(v, 5, digits::elliptic);
}

std::string capacitor_statement(int ftype, const LadderElement& e)
{
    const std::string n1 = int_text(e.node1);
    if (ftype == LowPass)
        return "  CAP  " + n1 + "  0  C= " + v52(e.c * 1e12);
    return (e.second_half ? "  CAP   " : "  CAP  ") + n1 + "  " + int_text(e.node2) +
           "  C= " + v52(e.c * 1e12);
}

std::string trap_statement(int ftype, const LadderElement& e)
{
    const std::string n1 = int_text(e.node1);
    const std::string l = v52(e.l * 1e9);
    const std::string c = v52(e.c * 1e12);
    if (ftype == LowPass)
        return "  PLC  " + n1 + "  " + int_text(e.node2) + "  L= " + l +
               (e.second_half ? "   C= " : "  C= ") + c;
    if (e.second_half)
        return "  SLC   " + n1 + "  0  L= " + l + "  C= " + c;
    return "  SLC  " + n1 + "  0  L=" + l + "  C= " + c;
}

struct Builder {
    const EllipticDesign& d;
    Ladder& out;

    void capacitor(int i, int node1, int node2, bool second_half)
    {
        LadderElement e;
        e.role = Role::Position;
        e.kind = ElementKind::Capacitor;
        e.place = d.low_pass ? Place::Shunt : Place::Series;
        e.index = i;
        e.node1 = node1;
        e.node2 = node2;
        e.c = d.b[static_cast<std::size_t>(i)];
        e.second_half = second_half;
        out.elements.push_back(e);
    }

    void trap(int i, int node1, int node2, bool second_half)
    {
        const auto k = static_cast<std::size_t>(i);
        LadderElement e;
        e.role = Role::Trap;
        e.kind = d.low_pass ? ElementKind::ParallelLC : ElementKind::SeriesLC;
        e.place = d.low_pass ? Place::Series : Place::Shunt;
        e.index = i;
        e.node1 = node1;
        e.node2 = node2;
        e.l = d.lr[k];
        e.c = d.cr[k];
        e.zero_hz = d.p[k] * 1000;
        e.second_half = second_half;
        out.elements.push_back(e);
    }
};

} // namespace

Ladder elliptic_ladder(const EllipticDesign& d)
{
    Ladder out;
    out.form = LadderForm::Elliptic;
    out.ftype = d.low_pass ? LowPass : HighPass;
    Builder put{d, out};
    const int m = d.zeros;
    const int n = 2 * m + 1;
    const bool lp = d.low_pass;

    int k = 1;
    for (int i = 1; i <= m; i += 2) {
        k = i / 2 + 1;
        put.capacitor(i, k, lp ? 0 : k + 1, false);
        if (lp)
            put.trap(i, k, k + 1, false);
        else
            put.trap(i, k + 1, 0, false);
    }
    put.capacitor(m + 1, k + 1, lp ? 0 : k + 2, false);

    int node = lp ? k + 1 : k + 2;
    const int s = (m + 1) / 2 * 2;
    for (int c = s + 2, r = n - 1 - s; c <= n - 1; c += 2, r -= 2) {
        if (lp) {
            put.trap(r, node, node + 1, true);
            put.capacitor(r, node + 1, 0, true);
        } else {
            put.trap(r, node, 0, true);
            put.capacitor(r, node, node + 1, true);
        }
        ++node;
    }
    out.last_node = node;

    // The middle capacitor is B(m + 1).
    out.printout = {lp ? " Lowpass Elliptic Filter " : " Hipass Elliptic Filter ", elliptic_heading};
    for (LadderElement& e : out.elements) {
        const bool trap = e.role == Role::Trap;
        e.row = trap ? trap_row(out.ftype, e) : capacitor_row(out.ftype, e, e.index == m + 1);
        e.statement = trap ? trap_statement(out.ftype, e) : capacitor_statement(out.ftype, e);
        out.printout.push_back(e.row);
        out.values.push_back({e.c * 1e12, digits::elliptic, ValueKind::Picofarads});
        if (trap) {
            out.values.push_back({e.l * 1e9, digits::elliptic, ValueKind::Nanohenries});
            out.values.push_back({e.zero_hz / 1e6, digits::elliptic_zero, ValueKind::Figure});
        }
    }
    return out;
}

std::vector<std::string> elliptic_netlist(DesignState& ds, const EllipticDesign& d, double fp)
{
    ds.ripple = d.ripple / 10;
    return netlist_lines(ds, elliptic_ladder(d), fp * 1000);
}

} // namespace tvx
