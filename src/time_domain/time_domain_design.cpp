#include "time_domain/time_domain_design.h"

#include "ladder/classic_ladder.h"
#include "report/netlist_text.h"
#include "report/written_values.h"

namespace tvx {

DesignResult design_time_domain(const TimeDomainRequirements& req, DesignState* state)
{
    DesignState ds;
    ds.fclass = static_cast<std::int16_t>(req.fclass);
    ds.ftype = static_cast<std::int16_t>(req.ftype);
    ds.ripple = 0;
    ds.freq = req.freq_mhz * 1e6;
    ds.poles = static_cast<std::int16_t>(req.poles);
    ds.zsrc = req.z;
    DesignResult r;
    r.requirements.push_back({"freq_hz", ds.freq});
    if (req.ftype == BandPass) {
        ds.bw = req.bandwidth_mhz * 1e6;
        r.requirements.push_back({"bandwidth_hz", ds.bw});
    }
    r.requirements.push_back({"poles", static_cast<double>(ds.poles)});
    r.requirements.push_back({"z_ohms", ds.zsrc});
    r.poles = ds.poles;
    const bool row = compute_time_domain(ds);
    if (state != nullptr)
        *state = ds;
    if (!row)
        return refused(Refusal::CannotCompute);
    r.ladder = describe_ladder(ds);
    if (!ladder_writable(r.ladder))
        return refused(Refusal::CannotCompute);
    r.results.push_back({"poles", static_cast<double>(ds.poles)});
    r.netlist = netlist_lines(ds, r.ladder, ds.freq);
    return r;
}

} // namespace tvx
