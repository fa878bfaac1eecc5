/*
 * Builds a netlist as plain strings in blocks: header, element statements and trailer. Values
 * arrive in farads, henries and hertz and are scaled to the PF, NH and MHZ that the header's DIM
 * block declares, so a change of unit must be made in both places. The element statements and
 * ladder_last_node share one node numbering, which lets the trailer put its output port on the
 * ladder's last node.
 */
#include "netlist/netlist_text.h"

#include <cmath>

#include "numeric/fixed_format.h"

namespace tvx {

namespace {

const char* type_code(int ftype)
{
    switch (ftype) {
    case LowPass: return "LPF";
    case HighPass: return "HPF";
    case BandPass: return "BPF";
    case BandReject: return "BRF";
    case NarrowBP: return "NBPF";
    default: return "";
    }
}

std::string pf(double farads)
{
    return fixed_format(farads * 1e12, 4, 3);
}

std::string nh(double henries)
{
    return fixed_format(henries * 1e9, 4, 3);
}

// Position i: shunt elements (odd) join node k + 1 to ground, series
// elements (even) join node k to node k + 1, with k = i div 2.
std::string element_line(const DesignState& ds, int i)
{
    // With i = 3 the division gives 1, so k1 is 2 and the shunt element goes from node 2 to
    // ground; with i = 2 the series element joins nodes 1 and 2.
    const std::string k0 = int_text(i / 2);
    const std::string k1 = int_text(i / 2 + 1);
    const bool shunt = i % 2 == 1;
    // For BandPass, elem holds the capacitor at a shunt position and the inductor at a series one;
    // BandReject is the reverse. elem2 holds the other half of the pair and is ignored for LowPass
    // and HighPass.
    const double e = ds.elem[i];
    const double p = ds.elem2[i];
    switch (ds.ftype) {
    case LowPass:
        return shunt ? "   CAP  " + k1 + "  0  C=" + pf(e)
                     : "   IND  " + k0 + "  " + k1 + "  L=" + nh(e);
    case HighPass:
        return shunt ? "   IND  " + k1 + "  0   L=" + nh(e)
                     : "   CAP  " + k0 + "  " + k1 + "   C=" + pf(e);
    case BandPass:
        return shunt ? "    PLC  " + k1 + "  0 " + "  L=" + nh(p) + "  C=" + pf(e)
                     : "    SLC  " + k0 + "  " + k1 + "  L=" + nh(e) + "  C=" + pf(p);
    case BandReject:
        return shunt ? "   SLC  " + k1 + "  0  L=" + nh(e) + "  C=" + pf(p)
                     : "   PLC  " + k0 + "  " + k1 + "  L=" + nh(p) + "  C=" + pf(e);
    default:
        return {};
    }
}

} // namespace

std::vector<std::string> netlist_header_lines(const DesignState& ds)
{
    // ripple is held as dB / 10, so 0.05 is stated as 0.5.
    return {
        "! Touchstone .CKT file by Trovex",
        std::string("!  Type: ") + type_code(ds.ftype) + "  Fo: " +
            fixed_format(ds.freq / 1e6, 3, 0) + "  Ripple: " + fixed_format(ds.ripple * 10, 3, 3),
        "",
        "VAR",
        "",
        "DIM",
        "  FREQ  MHZ",
        "  IND   NH",
        "  CAP   PF",
        "",
        "CKT",
    };
}

std::vector<std::string> ladder_element_lines(const DesignState& ds)
{
    std::vector<std::string> out;
    if (ds.ftype < LowPass || ds.ftype > BandReject) {
        return out;
    }
    for (int i = 1; i <= ds.poles; ++i) {
        out.push_back(element_line(ds, i));
    }
    if ((ds.ftype == LowPass || ds.ftype == HighPass) && ds.ripple > 0) {
        out.push_back("!  Load r = " + fixed_format(ds.rload_ratio * ds.zsrc, 4, 2) + " ohms");
    }
    return out;
}

int ladder_last_node(int n)
{
    // n = 3 ends in a shunt element at node 2; n = 4 adds a series element that ends at node 3.
    return n / 2 + 1;
}

std::vector<std::string> netlist_trailer_lines(int last_node, double freq)
{
    // A freq of 100e6 gives a sweep from 75 to 125 in steps of 1, with a grid step of 10.
    const double f = freq / 1e6;
    const double s = 0.75 * f;
    const double e = 1.25 * f;
    // The grid step is whole MHz; the sweep step is not truncated.
    const double grid_step = std::trunc((e - s) / 5);
    return {
        "   DEF2P  1  " + int_text(last_node) + "   FIL",
        "",
        "OUT",
        "  FIL DB[S21]  GR1",
        "  FIL DB[S22]  GR1",
        "  FIL DB[S21]  GR2",
        "",
        "FREQ ",
        "SWEEP  " + fixed_format(s, 4, 1) + "  " + fixed_format(e, 4, 1) + "  " +
            fixed_format((e - s) / 50, 4, 1),
        "",
        "GRID ",
        "  RANGE  " + fixed_format(s, 4, 1) + "  " + fixed_format(e, 4, 1) + "  " +
            fixed_format(grid_step, 4, 1),
        "  GR1  -60  0  10",
        "  GR2  -5   0  1",
    };
}

std::string join_crlf(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

} // namespace tvx
