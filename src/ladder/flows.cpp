#include "ladder/flows.h"

#include "ladder/getparams.h"
#include "ladder/results.h"
#include "ladder/scaling.h"
#include "ui/not_available.h"

namespace tvx {

void ladder_flow(Ui& ui, DesignState& ds)
{
    getparams(ui, ds);
    // The flow draws the box again, at the same place, over the one the
    // requirements screen left.
    designed_filter_box(ui, ds.ftype, ds.poles, ds.ripple, ds.ripple_bw, ds.zsrc, ds.freq);
    compute_ladder(ds);
    switch (ds.ftype) {
    case LowPass:
    case HighPass:
        lphp_results(ui, ds);
        break;
    case BandPass:
    case BandReject:
        bpbr_results(ui, ds);
        break;
    default:
        // The narrow band-pass design is not part of this build yet.
        not_available(ui);
        break;
    }
}

} // namespace tvx
