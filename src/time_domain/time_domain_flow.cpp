#include "time_domain/time_domain_flow.h"

#include <numbers>

#include "ladder/result_screens.h"
#include "ladder/scaling.h"
#include "time_domain/getbesparams.h"
#include "time_domain/prototype_tables.h"
#include "time_domain/time_domain_design.h"

namespace tvx {

bool compute_time_domain(DesignState& ds)
{
    ds.omega = ds.freq * 2 * std::numbers::pi;
    if (!time_domain_proto(ds.fclass, ds.poles, ds.gval))
        return false;
    scale_ladder(ds);
    return true;
}

void time_domain_flow(Ui& ui, DesignState& ds)
{
    ds.ripple = 0;
    TimeDomainRequirements req;
    getbesparams(ui, ds, req);
    designed_filter_box(ui, ds.ftype, ds.poles, ds.ripple, ds.ripple_bw, ds.zsrc, ds.freq);
    DesignState designed;
    const DesignResult r = design_time_domain(req, &designed);
    // An order without a table row shows nothing; every other design its
    // table or its refusal.
    if (!time_domain_proto(ds.fclass, ds.poles, designed.gval))
        return;
    ds.omega = designed.omega;
    for (int i = 1; i <= ds.poles; ++i) {
        ds.gval[i] = designed.gval[i];
        ds.elem[i] = designed.elem[i];
        ds.elem2[i] = designed.elem2[i];
    }
    ladder_results(ui, ds, r);
}

} // namespace tvx
