#include "butterworth_chebychev/ladder_design.h"

#include "butterworth_chebychev/attenuation_order.h"
#include "butterworth_chebychev/prototype.h"
#include "ladder/classic_ladder.h"
#include "ladder/scaling.h"
#include "report/netlist_text.h"
#include "report/written_values.h"

namespace tvx {

bool asks_edge(double ripple_db)
{
    return asks_ripple_edge(ripple_db);
}

bool order_asks_edge(double ripple_db)
{
    return ripple_db > 0;
}

bool takes_load(int poles)
{
    return poles % 2 != 0;
}

double ladder_freq_hz(double typed_mhz)
{
    return entered_mhz(typed_mhz) * 1e6;
}

namespace {

DesignValue num(const char* name, double v)
{
    return {name, v, false};
}

DesignValue flag(const char* name, bool v)
{
    return {name, v ? 1.0 : 0.0, true};
}

} // namespace

DesignResult design_ladder(const LadderRequirements& req, DesignState* state)
{
    DesignState ds;
    ds.fclass = ButterworthChebychev;
    ds.ftype = static_cast<std::int16_t>(req.ftype);
    ds.freq = ladder_freq_hz(req.freq_mhz);
    ds.zsrc = req.zsrc;
    ds.ripple = req.ripple_db;
    const bool band = req.ftype == BandPass || req.ftype == NarrowBP;
    if (band)
        ds.bw = req.bandwidth_mhz * 1e6;
    DesignResult r;
    r.requirements.push_back(num("freq_hz", ds.freq));
    if (band)
        r.requirements.push_back(num("bandwidth_hz", ds.bw));
    if (req.poles) {
        ds.poles = static_cast<std::int16_t>(*req.poles);
        ds.ripple_bw = asks_edge(ds.ripple) && req.ripple_edge;
        r.requirements.push_back(num("poles", ds.poles));
    } else {
        ds.ripple_bw = order_asks_edge(ds.ripple) && req.ripple_edge;
        const double rejection = req.rejection_mhz * 1e6;
        const OrderResult o =
            required_order(ds.ftype, ds.freq, ds.bw, rejection, req.attenuation_db, ds.ripple, ds.ripple_bw);
        ds.poles = static_cast<std::int16_t>(o.n);
        r.fifteen_fall_short = order_limit_exceeded(o, req.attenuation_db);
        if (!takes_load(ds.poles) && req.raise_even)
            ++ds.poles;
        r.requirements.push_back(num("rejection_hz", rejection));
        r.requirements.push_back(num("attenuation_db", req.attenuation_db));
        r.requirements.push_back(flag("odd", req.raise_even));
    }
    r.poles = ds.poles;
    r.requirements.push_back(num("ripple_db", ds.ripple));
    r.requirements.push_back(flag("ripple_edge", ds.ripple_bw));
    r.requirements.push_back(num("zsrc_ohms", ds.zsrc));
    if (takes_load(ds.poles)) {
        ds.zload = req.zload.value_or(ds.zsrc);
        r.requirements.push_back(num("zload_ohms", ds.zload));
    } else if (req.zload) {
        r.refusal = Refusal::LoadOnEvenOrder;
        return r;
    }

    compute_ladder(ds);
    if (state != nullptr)
        *state = ds;
    r.results.push_back(num("poles", ds.poles));
    if (req.ftype == NarrowBP) {
        DesignResult nb = design_narrow_band(req.narrow, ds);
        if (nb.refusal != Refusal::None) {
            // The order found stays known with a refusal.
            nb.poles = r.poles;
            nb.fifteen_fall_short = r.fifteen_fall_short;
            return nb;
        }
        r.requirements.insert(r.requirements.end(), nb.requirements.begin(), nb.requirements.end());
        r.results.insert(r.results.end(), nb.results.begin(), nb.results.end());
        r.ladder = nb.ladder;
        r.netlist = nb.netlist;
    } else {
        r.ladder = describe_ladder(ds);
        if (r.ladder.stated_load > 0)
            r.results.push_back(num("load_ohms", r.ladder.stated_load));
        if (!ladder_writable(r.ladder)) {
            r.refusal = Refusal::CannotCompute;
            return r;
        }
        r.netlist = netlist_lines(ds, r.ladder, ds.freq);
    }
    if (state != nullptr)
        *state = ds;
    return r;
}

} // namespace tvx
