#include "ladder/classic_ladder.h"

namespace tvx {

namespace {

LadderElement position_element(const DesignState& ds, int i)
{
    LadderElement e;
    e.role = Role::Position;
    e.index = i;
    const bool shunt = i % 2 == 1;
    e.place = shunt ? Place::Shunt : Place::Series;
    e.node1 = shunt ? i / 2 + 1 : i / 2;
    e.node2 = shunt ? 0 : i / 2 + 1;
    const double main = ds.elem[i];
    const double partner = ds.elem2[i];
    switch (ds.ftype) {
    case LowPass:
        e.kind = shunt ? ElementKind::Capacitor : ElementKind::Inductor;
        (shunt ? e.c : e.l) = main;
        break;
    case HighPass:
        e.kind = shunt ? ElementKind::Inductor : ElementKind::Capacitor;
        (shunt ? e.l : e.c) = main;
        break;
    case BandPass:
        // Shunt parallel LC from the capacitor, series LC from the inductor.
        e.kind = shunt ? ElementKind::ParallelLC : ElementKind::SeriesLC;
        e.c = shunt ? main : partner;
        e.l = shunt ? partner : main;
        break;
    case BandReject:
        // Shunt series LC from the inductor, series parallel LC from the capacitor.
        e.kind = shunt ? ElementKind::SeriesLC : ElementKind::ParallelLC;
        e.l = shunt ? main : partner;
        e.c = shunt ? partner : main;
        break;
    default: break;
    }
    return e;
}

} // namespace

Ladder describe_ladder(const DesignState& ds)
{
    Ladder d;
    d.form = LadderForm::Classic;
    d.ftype = ds.ftype;
    if (ds.ftype < LowPass || ds.ftype > BandReject)
        return d;
    for (int i = 1; i <= ds.poles; ++i)
        d.elements.push_back(position_element(ds, i));
    d.last_node = ds.poles / 2 + 1;
    const bool lphp = ds.ftype == LowPass || ds.ftype == HighPass;
    if (ds.ripple > 0 && (lphp || ds.poles % 2 == 0))
        d.stated_load = ds.rload_ratio * ds.zsrc;
    return d;
}

} // namespace tvx
