#include "time_domain/time_domain_flow.h"

#include <numbers>

#include "ladder/result_screens.h"
#include "ladder/scaling.h"
#include "time_domain/getbesparams.h"
#include "time_domain/prototype_tables.h"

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
    getbesparams(ui, ds);
    designed_filter_box(ui, ds.ftype, ds.poles, ds.ripple, ds.ripple_bw, ds.zsrc, ds.freq);
    if (compute_time_domain(ds))
        ladder_results(ui, ds);
}

} // namespace tvx
