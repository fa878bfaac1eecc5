#include "butterworth_chebychev/ladder_design.h"

#include "butterworth_chebychev/attenuation_order.h"
#include "butterworth_chebychev/prototype.h"
#include "ladder/classic_ladder.h"
#include "ladder/insertion_loss.h"
#include "ladder/scaling.h"
#include "narrow_band/coupled_resonators.h"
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

// The coupled resonators of a narrow band-pass, from the prototype in ds.
DesignResult narrow_band(const LadderRequirements& req, DesignState& ds, DesignResult r)
{
    NarrowBand nb = narrow_band_design(ds.gval, ds.poles, ds.omega, ds.bw, req.inductor_nh * 1e-9);
    if (!narrow_band_finite(nb))
        return refused(Refusal::InductorUnusable);
    r.requirements.push_back(num("inductor_h", req.inductor_nh * 1e-9));
    r.design_ohms = nb.r;
    // Checked where the screen checks it: as designed, once matched, and
    // with the Q the file states.
    if (!ladder_writable(describe_narrow_band(nb, 0, ds.freq)))
        return refused(Refusal::CannotCompute);
    auto refuse = [&](Refusal why) {
        DesignResult x = refused(why);
        x.design_ohms = nb.r;
        return x;
    };
    if (req.matching == Matching::ToSource) {
        if (!matchable(nb.r, ds.zsrc))
            return refuse(Refusal::DefaultNotMatchable);
        narrow_band_match(nb, ds.omega, ds.zsrc, ds.zsrc);
    } else if (req.matching == Matching::Own) {
        auto usable = [&](double ohms) { return matching_usable(nb, ds.omega, ohms); };
        if (!usable(req.rs))
            return refuse(Refusal::SourceUnusable);
        NarrowBand trial = nb;
        if (usable(req.rl))
            narrow_band_match(trial, ds.omega, req.rs, req.rl);
        // With one resonator both ends correct the same capacitor.
        if (!trial.matched || !narrow_band_finite(trial))
            return refuse(Refusal::LoadUnusable);
        nb = trial;
    }
    if (nb.matched) {
        if (!ladder_writable(describe_narrow_band(nb, default_unloaded_q, ds.freq)))
            return refused(Refusal::CannotCompute);
        r.requirements.push_back(num("rs_ohms", nb.rs));
        r.requirements.push_back(num("rl_ohms", nb.rl));
    }
    double q = req.unloaded_q;
    double loss = 0;
    if (!midband_loss(ds.gval, ds.poles, ds.freq, ds.bw, q, loss))
        return refused(Refusal::QUnusable);
    ds.unloaded_q = q;
    r.requirements.push_back(num("unloaded_q", q));
    r.results.push_back(num("design_ohms", nb.r));
    r.results.push_back(flag("matched", nb.matched));
    r.results.push_back(num("midband_loss_db", loss));
    r.ladder = describe_narrow_band(nb, ds.unloaded_q, ds.freq);
    if (!ladder_writable(r.ladder))
        return refused(Refusal::CannotCompute);
    r.netlist = netlist_lines(ds, r.ladder, ds.freq);
    return r;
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
        DesignResult x = refused(Refusal::LoadOnEvenOrder);
        x.poles = ds.poles;
        return x;
    }

    compute_ladder(ds);
    r.results.push_back(num("poles", ds.poles));
    if (req.ftype == NarrowBP) {
        r = narrow_band(req, ds, r);
    } else {
        r.ladder = describe_ladder(ds);
        if (r.ladder.stated_load > 0)
            r.results.push_back(num("load_ohms", r.ladder.stated_load));
        if (!ladder_writable(r.ladder))
            return refused(Refusal::CannotCompute);
        r.netlist = netlist_lines(ds, r.ladder, ds.freq);
    }
    if (state != nullptr)
        *state = ds;
    return r;
}

} // namespace tvx
