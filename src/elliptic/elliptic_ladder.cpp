#include "elliptic/elliptic_ladder.h"

#include "report/netlist_text.h"

#include "design/design_state.h"

namespace tvx {

namespace {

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
    return out;
}

std::vector<std::string> elliptic_netlist(DesignState& ds, const EllipticDesign& d, double fp)
{
    ds.ripple = d.ripple / 10;
    return netlist_lines(ds, elliptic_ladder(d), fp * 1000);
}

} // namespace tvx
