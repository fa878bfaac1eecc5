#include "butterworth_chebychev/ladder_flow.h"

#include <numbers>

#include "butterworth_chebychev/getparams.h"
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

void ladder_flow(Ui& ui, DesignState& ds)
{
    getparams(ui, ds);
    // The flow draws the box again, at the same place, over the one the
    // requirements screen left.
    designed_filter_box(ui, ds.ftype, ds.poles, ds.ripple, ds.ripple_bw, ds.zsrc, ds.freq);
    compute_ladder(ds);
    if (ds.ftype == NarrowBP)
        nbpfil(ui, ds);
    else
        ladder_results(ui, ds);
}

} // namespace tvx
