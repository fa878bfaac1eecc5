/*
 * Assembles a netlist as a list of lines: header, ladder body, then trailer, with the numbers
 * formatted on the way. The body is mostly text already stored in the ladder; the header and
 * trailer are computed from the design figures. Line ends are added last, by join_crlf, so the
 * lists can be joined and extended freely before that.
 */
#include "report/netlist_text.h"

#include <cmath>

#include "design/fixed_format.h"
#include "design/ladder_digits.h"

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

} // namespace

std::vector<std::string> netlist_header_lines(const DesignState& ds)
{
    // ripple is held as a tenth of its dB figure, hence the factor 10: 0.05 is written as 0.500.
    return {
        "! Touchstone .CKT file by Trovex",
        std::string("!  Type: ") + type_code(ds.ftype) + "  Fo: " + fixed_format(ds.freq / 1e6, 3, 0) +
            "  Ripple: " + fixed_format(ds.ripple * 10, 3, 3),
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

std::vector<std::string> ladder_statements(const Ladder& d)
{
    std::vector<std::string> out = d.comments;
    for (const LadderElement& e : d.elements)
        out.push_back(e.statement);
    // A stated load of zero or less counts as none. The leading "!" makes the line a comment of
    // the netlist.
    if (d.stated_load > 0)
        out.push_back("!  Load r = " + fixed_format(d.stated_load, 4, ladder_digits::ohms) + " ohms");
    return out;
}

// The header takes its frequency from ds.freq but the trailer takes it from the freq argument, so
// a caller must pass matching values if both are to describe one design.
std::vector<std::string> netlist_lines(const DesignState& ds, const Ladder& d, double freq)
{
    std::vector<std::string> lines = netlist_header_lines(ds);
    const std::vector<std::string> body = ladder_statements(d);
    lines.insert(lines.end(), body.begin(), body.end());
    const std::vector<std::string> trailer = netlist_trailer_lines(d.last_node, freq);
    lines.insert(lines.end(), trailer.begin(), trailer.end());
    return lines;
}

std::vector<std::string> netlist_trailer_lines(int last_node, double freq)
{
    // For 24 MHz the range is 18.0 to 30.0, the sweep step 12 / 50 = 0.24, written as 0.2, and the
    // grid step 12 / 5 = 2.4, cut to 2.0.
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

// The last line gets its CR LF too, and an empty list gives an empty string.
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
