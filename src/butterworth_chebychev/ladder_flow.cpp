#include "butterworth_chebychev/ladder_flow.h"

#include <numbers>

#include "butterworth_chebychev/getparams.h"
#include "butterworth_chebychev/ladder_design.h"
#include "butterworth_chebychev/prototype.h"
#include "ladder/result_screens.h"
#include "ladder/scaling.h"
#include "narrow_band/nbpfil.h"

namespace tvx {

void compute_ladder(DesignState& ds)
{
    ds.omega = ds.freq * 2 * std::numbers::pi;
    choose_prototype(ds);
    scale_ladder(ds);
}

void take_design(DesignState& ds, const DesignState& designed)
{
    ds.omega = designed.omega;
    ds.ripple = designed.ripple;
    ds.rload_ratio = designed.rload_ratio;
    for (int i = 1; i <= designed.poles; ++i) {
        ds.gval[i] = designed.gval[i];
        ds.elem[i] = designed.elem[i];
        ds.elem2[i] = designed.elem2[i];
    }
}

void ladder_flow(Ui& ui, DesignState& ds)
{
    LadderRequirements req;
    getparams(ui, ds, req);
    // The flow draws the box again, at the same place, over the one the
    // requirements screen left.
    designed_filter_box(ui, ds.ftype, ds.poles, ds.ripple, ds.ripple_bw, ds.zsrc, ds.freq);
    DesignState designed;
    if (ds.ftype == NarrowBP) {
        // The screen asks the rest and designs with the class's rules.
        req.narrow.inductor_nh = 0;
        design_ladder(req, &designed);
        take_design(ds, designed);
        nbpfil(ui, ds);
        return;
    }
    const DesignResult r = design_ladder(req, &designed);
    take_design(ds, designed);
    ladder_results(ui, ds, r);
}

} // namespace tvx
