#include "parts/finite_q.h"

#include <cmath>
#include <cstdio>

namespace tvx {

namespace {

void set_q(Reactance& r, const StatedQ& q)
{
    if (!r.present)
        return;
    r.q = q.q;
    r.q_hz = q.at_hz;
    r.q_model = q.at_hz > 0 ? QModel::SqrtF : QModel::ConstantQ;
}

void fix_at(Reactance& r, double hz)
{
    if (!(r.q > 0))
        return;
    switch (r.q_model) {
    case QModel::FixedResistance: return;
    case QModel::ConstantQ: break;
    case QModel::SqrtF: r.q *= std::sqrt(hz / r.q_hz); break;
    }
    r.q_hz = hz;
    r.q_model = QModel::FixedResistance;
}

} // namespace

void apply_q(Network& net, const std::optional<StatedQ>& l, const std::optional<StatedQ>& c)
{
    for (NetElement& e : net.elements) {
        if (l)
            set_q(e.l, *l);
        if (c)
            set_q(e.c, *c);
    }
}

Network resistances_at(const Network& net, double hz)
{
    Network out = net;
    for (NetElement& e : out.elements) {
        fix_at(e.l, hz);
        fix_at(e.c, hz);
    }
    return out;
}

std::string stated_q_text(const StatedQ& q)
{
    char buf[96];
    if (q.at_hz > 0)
        std::snprintf(buf, sizeof buf, "%g at %g MHz, as sqrt(f)", q.q, q.at_hz / 1e6);
    else
        std::snprintf(buf, sizeof buf, "%g at every frequency", q.q);
    return buf;
}

} // namespace tvx
