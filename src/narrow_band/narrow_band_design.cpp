#include "narrow_band/narrow_band_design.h"

#include "ladder/insertion_loss.h"
#include "narrow_band/coupled_resonators.h"
#include "report/netlist_text.h"
#include "report/written_values.h"

namespace tvx {

DesignResult design_narrow_band(const NarrowBandEntries& e, DesignState& ds)
{
    DesignResult r;
    NarrowBand nb = narrow_band_design(ds.gval, ds.poles, ds.omega, ds.bw, e.inductor_nh * 1e-9);
    if (!narrow_band_finite(nb))
        return refused(Refusal::InductorUnusable);
    r.requirements.push_back({"inductor_h", e.inductor_nh * 1e-9});
    r.design_ohms = nb.r;
    if (!ladder_writable(describe_narrow_band(nb, 0, ds.freq)))
        return refused(Refusal::CannotCompute);
    auto refuse = [&](Refusal why) {
        DesignResult x = refused(why);
        x.design_ohms = nb.r;
        return x;
    };
    if (e.matching == Matching::ToSource) {
        if (!matchable(nb.r, ds.zsrc))
            return refuse(Refusal::DefaultNotMatchable);
        narrow_band_match(nb, ds.omega, ds.zsrc, ds.zsrc);
    } else if (e.matching == Matching::Own) {
        auto usable = [&](double ohms) { return matching_usable(nb, ds.omega, ohms); };
        if (!usable(e.rs))
            return refuse(Refusal::SourceUnusable);
        NarrowBand trial = nb;
        if (usable(e.rl))
            narrow_band_match(trial, ds.omega, e.rs, e.rl);
        // With one resonator both ends correct the same capacitor.
        if (!trial.matched || !narrow_band_finite(trial))
            return refuse(Refusal::LoadUnusable);
        nb = trial;
    }
    if (nb.matched) {
        // The Q is asked later; its own text is checked with the save.
        if (!ladder_writable(describe_narrow_band(nb, default_unloaded_q, ds.freq)))
            return refused(Refusal::CannotCompute);
        r.requirements.push_back({"rs_ohms", nb.rs});
        r.requirements.push_back({"rl_ohms", nb.rl});
    }
    double q = e.unloaded_q;
    double loss = 0;
    if (!midband_loss(ds.gval, ds.poles, ds.freq, ds.bw, q, loss))
        return refused(Refusal::QUnusable);
    ds.unloaded_q = q;
    r.requirements.push_back({"unloaded_q", q});
    r.results.push_back({"design_ohms", nb.r});
    r.results.push_back({"matched", nb.matched ? 1.0 : 0.0, true});
    r.results.push_back({"midband_loss_db", loss});
    r.ladder = describe_narrow_band(nb, ds.unloaded_q, ds.freq);
    if (!ladder_writable(r.ladder))
        return refused(Refusal::CannotCompute);
    r.netlist = netlist_lines(ds, r.ladder, ds.freq);
    return r;
}

} // namespace tvx
