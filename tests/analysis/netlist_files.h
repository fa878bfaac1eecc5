// Netlist bytes for the tests of trovex check: fixture files, and the
// netlist the program's writer gives for a Butterworth or Chebychev ladder.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "ladder/describe.h"
#include "ladder/scaling.h"
#include "netlist/netlist_text.h"

namespace netfiles {

inline std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(FIXTURE_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 50 ohms at the source; the ripple edge is the entered frequency.
inline std::string ladder_file(int ftype, int n, double mhz, double ripple, double bw_mhz = 2, double zload = 50)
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

} // namespace netfiles
