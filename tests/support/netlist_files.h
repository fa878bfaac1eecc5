// Netlist bytes for the tests of trovex check: fixture files, and the
// netlist the program's writer gives for a Butterworth or Chebychev ladder.
#pragma once

#include <cstdint>
#include <string>

#include "butterworth_chebychev/ladder_flow.h"
#include "elliptic/elliptic_ladder.h"
#include "elliptic/synthesis.h"
#include "ladder/classic_ladder.h"
#include "ladder/scaling.h"
#include "report/netlist_text.h"
#include "support/file_bytes.h"

namespace netfiles {

inline std::string fixture(const std::string& name)
{
    return read_bytes(std::string(FIXTURE_DIR) + "/" + name);
}

// 50 ohms at the source; the ripple edge is the entered frequency.
inline std::string ladder_file(int ftype, int n, double mhz, double ripple, double bw_mhz = 2,
                               double zload = 50)
{
    tvx::DesignState ds;
    ds.ftype = static_cast<std::int16_t>(ftype);
    ds.poles = static_cast<std::int16_t>(n);
    ds.freq = mhz * 1e6;
    ds.bw = bw_mhz * 1e6;
    ds.ripple = ripple;
    ds.ripple_bw = true;
    ds.zsrc = 50;
    ds.zload = zload;
    tvx::compute_ladder(ds);
    return tvx::join_crlf(tvx::netlist_lines(ds, tvx::describe_ladder(ds), ds.freq));
}

// The netlist the elliptic flow saves: edges in MHz (fs above fp for a
// low-pass, below it for a high-pass), the rejection in dB, 50 ohms.
inline std::string elliptic_file(double fp_mhz, double fs_mhz, int zeros, double rejection_db)
{
    tvx::EllipticRequirements req;
    req.fp = fp_mhz * 1000;
    req.fs = fs_mhz * 1000;
    req.zeros = zeros;
    req.rejection = rejection_db;
    req.ohms = 50;
    const tvx::EllipticDesign d = tvx::elliptic_synthesis(req);
    if (d.status != tvx::EllipticStatus::Ok)
        return {};
    tvx::DesignState ds;
    ds.ftype = d.low_pass ? tvx::LowPass : tvx::HighPass;
    ds.freq = fp_mhz * 1e6;
    ds.ripple = d.ripple / 10;
    return tvx::join_crlf(tvx::netlist_lines(ds, tvx::elliptic_ladder(d), ds.freq));
}

} // namespace netfiles
