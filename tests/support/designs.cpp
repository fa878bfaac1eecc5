/*
 * Fills a design state from a few ladder figures, and can run the ladder computation on it.
 */
#include "support/designs.h"
#include "butterworth_chebychev/ladder_flow.h"

#include "ladder/scaling.h"

namespace support {

tvx::DesignState requirement(int ftype, int n, double freq_mhz, double ripple, double zload)
{
    tvx::DesignState ds;
    ds.ftype = static_cast<std::int16_t>(ftype);
    ds.poles = static_cast<std::int16_t>(n);
    // The state holds frequencies in Hz, so an argument of 10 is stored as 1e7, beside the fixed
    // bandwidth of 1e6.
    ds.freq = freq_mhz * 1e6;
    ds.bw = 1e6;
    ds.ripple = ripple;
    ds.ripple_bw = true;
    ds.zsrc = 50;
    ds.zload = zload;
    return ds;
}

tvx::DesignState designed(int ftype, int n, double freq_mhz, double ripple, double zload)
{
    tvx::DesignState ds = requirement(ftype, n, freq_mhz, ripple, zload);
    tvx::compute_ladder(ds);
    return ds;
}

} // namespace support
