#include "butterworth_chebychev/ladder_flow.h"

#include "butterworth_chebychev/getparams.h"
#include "ladder/result_screens.h"
#include "ladder/scaling.h"
#include "narrow_band/nbpfil.h"
#include "time_domain/getbesparams.h"

namespace tvx {

namespace {

// The result screen of the response type in ftype.
void ladder_results(Ui& ui, DesignState& ds)
{
    switch (ds.ftype) {
    case LowPass:
    case HighPass: lphp_results(ui, ds); break;
    case BandPass:
    case BandReject: bpbr_results(ui, ds); break;
    case NarrowBP: nbpfil(ui, ds); break;
    default: break;
    }
}

} // namespace

void ladder_flow(Ui& ui, DesignState& ds)
{
    getparams(ui, ds);
    // The flow draws the box again, at the same place, over the one the
    // requirements screen left.
    designed_filter_box(ui, ds.ftype, ds.poles, ds.ripple, ds.ripple_bw, ds.zsrc, ds.freq);
    compute_ladder(ds);
    ladder_results(ui, ds);
}

void time_domain_flow(Ui& ui, DesignState& ds)
{
    ds.ripple = 0;
    getbesparams(ui, ds);
    designed_filter_box(ui, ds.ftype, ds.poles, ds.ripple, ds.ripple_bw, ds.zsrc, ds.freq);
    if (compute_time_domain(ds))
        ladder_results(ui, ds);
}

} // namespace tvx
