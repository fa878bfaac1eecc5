#include "parts/built_netlist.h"

#include <cmath>
#include <map>

#include "design/fixed_format.h"

namespace tvx {

namespace {

// One statement before its nodes are numbered: a node is an original node
// (0 or above) or one of its own, -1, -2, ...
struct Statement {
    std::string keyword;
    int a = 0;
    int b = 0;
    std::string values; // "C=22.000", "L=82.000  C=27.000", a PLCQ's fields
};

std::string pf(double c)
{
    return fixed_format(c * 1e12, 4, 3);
}

std::string nh(double l)
{
    return fixed_format(l * 1e9, 4, 3);
}

// The values one L or C is built from: one, or the two of a pair.
std::vector<double> values_of(const std::vector<BuiltPart>& parts, int element, bool inductor, double exact)
{
    for (const BuiltPart& p : parts) {
        if (p.element != element || p.inductor != inductor)
            continue;
        if (p.winding.wound)
            return {p.winding.inductance};
        if (p.stock.pair())
            return {p.stock.first, p.stock.second};
        return {p.stock.first};
    }
    return {exact};
}

// Inductors in series from a to b, through nodes of their own.
void inductor_chain(const std::vector<double>& l, int a, int b, int& next_own, std::vector<Statement>& out)
{
    int from = a;
    for (std::size_t k = 0; k < l.size(); ++k) {
        const int to = k + 1 == l.size() ? b : next_own--;
        out.push_back({"IND", from, to, "L=" + nh(l[k])});
        from = to;
    }
}

void capacitors(const std::vector<double>& c, int a, int b, std::vector<Statement>& out)
{
    for (double v : c)
        out.push_back({"CAP", a, b, "C=" + pf(v)});
}

void element_statements(const NetElement& e, const std::vector<double>& l, const std::vector<double>& c,
                        int& next_own, std::vector<Statement>& out)
{
    const int a = e.node1;
    const int b = e.node2;
    switch (e.kind) {
    case ElementKind::Capacitor: capacitors(c, a, b, out); return;
    case ElementKind::Inductor: inductor_chain(l, a, b, next_own, out); return;
    case ElementKind::SeriesLC:
        if (l.size() == 1 && c.size() == 1) {
            out.push_back({"SLC", a, b, "L=" + nh(l[0]) + "  C=" + pf(c[0])});
            return;
        }
        {
            const int mid = next_own--;
            inductor_chain(l, a, mid, next_own, out);
            capacitors(c, mid, b, out);
        }
        return;
    case ElementKind::ParallelLC:
        if (l.size() == 1 && c.size() == 1) {
            if (e.l.q > 0 || e.c.q > 0) {
                // The PLCQ's own Q values, at their own frequencies.
                out.push_back({"PLCQ", a, b,
                               "L= " + nh(l[0]) + " Q= " + fixed_format(e.l.q, 1, 0) +
                                   " F= " + fixed_format(e.l.q_hz / 1e6, 1, 3) + " mod=2  C= " + pf(c[0]) +
                                   " Q= " + fixed_format(e.c.q, 1, 0) +
                                   " F= " + fixed_format(e.c.q_hz / 1e6, 1, 3) + " Mod=2"});
                return;
            }
            out.push_back({"PLC", a, b, "L=" + nh(l[0]) + "  C=" + pf(c[0])});
            return;
        }
        inductor_chain(l, a, b, next_own, out);
        capacitors(c, a, b, out);
        return;
    }
}

} // namespace

std::vector<std::string> built_netlist_lines(const Network& exact, const std::vector<BuiltPart>& parts,
                                             const std::vector<std::string>& notes)
{
    std::vector<Statement> st;
    int next_own = -1;
    bool q_dropped = false;
    for (int i : ladder_order(exact)) {
        const NetElement& e = exact.elements[static_cast<std::size_t>(i)];
        const std::vector<double> l =
            e.l.present ? values_of(parts, i, true, e.l.value) : std::vector<double>{};
        const std::vector<double> c =
            e.c.present ? values_of(parts, i, false, e.c.value) : std::vector<double>{};
        if ((e.l.q > 0 || e.c.q > 0) && (l.size() > 1 || c.size() > 1))
            q_dropped = true;
        element_statements(e, l, c, next_own, st);
    }
    // Port 1 is node 1, then each node as the statements meet it, port 2
    // last.
    std::map<int, int> number;
    number[0] = 0;
    number[exact.port1] = 1;
    int last = 1;
    for (const Statement& s : st) {
        for (int n : {s.a, s.b}) {
            if (number.count(n) == 0 && n != exact.port2)
                number[n] = ++last;
        }
    }
    if (number.count(exact.port2) == 0)
        number[exact.port2] = ++last;
    const int port2 = number[exact.port2];

    std::vector<std::string> out;
    out.push_back("! Touchstone .CKT file by Trovex");
    if (!exact.type.empty())
        out.push_back("!  Type: " + exact.type + "  Fo: " + fixed_format(exact.fo_hz / 1e6, 3, 0) +
                      "  Ripple: " + fixed_format(exact.ripple_db > 0 ? exact.ripple_db : 0.0, 3, 3));
    for (const std::string& n : notes)
        out.push_back("!  " + n);
    if (q_dropped)
        out.push_back("!  A PLCQ built of pairs is written part by part, without its Q.");
    if (exact.design_ohms > 0)
        out.push_back("!  This filter is " + fixed_format(exact.design_ohms, 4, 2) + " ohms as designed.");
    for (const char* l : {"", "VAR", "", "DIM", "  FREQ  MHZ", "  IND   NH", "  CAP   PF", "", "CKT"})
        out.emplace_back(l);
    for (const Statement& s : st)
        out.push_back("   " + s.keyword + "  " + int_text(number[s.a]) + "  " + int_text(number[s.b]) + "  " +
                      s.values);
    if (exact.stated_load > 0)
        out.push_back("!  Load r = " + fixed_format(exact.stated_load, 4, 2) + " ohms");
    out.push_back("   DEF2P  1  " + int_text(port2) + "   FIL");
    for (const char* l : {"", "OUT", "  FIL DB[S21]  GR1", "  FIL DB[S22]  GR1", "  FIL DB[S21]  GR2"})
        out.emplace_back(l);
    double from = exact.sweep_from_hz / 1e6;
    double to = exact.sweep_to_hz / 1e6;
    if (exact.fo_hz > 0) {
        from = 0.75 * exact.fo_hz / 1e6;
        to = 1.25 * exact.fo_hz / 1e6;
    }
    if (to > from && from > 0) {
        out.emplace_back("");
        out.emplace_back("FREQ ");
        out.push_back("SWEEP  " + fixed_format(from, 4, 1) + "  " + fixed_format(to, 4, 1) + "  " +
                      fixed_format((to - from) / 50, 4, 1));
        out.emplace_back("");
        out.emplace_back("GRID ");
        out.push_back("  RANGE  " + fixed_format(from, 4, 1) + "  " + fixed_format(to, 4, 1) + "  " +
                      fixed_format(std::trunc((to - from) / 5), 4, 1));
        out.emplace_back("  GR1  -60  0  10");
        out.emplace_back("  GR2  -5   0  1");
    }
    return out;
}

} // namespace tvx
