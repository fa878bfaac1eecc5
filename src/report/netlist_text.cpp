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

namespace digits = ladder_digits;

std::string pf(double farads)
{
    return fixed_format(farads * 1e12, 4, digits::classic);
}

std::string nh(double henries)
{
    return fixed_format(henries * 1e9, 4, digits::classic);
}

// The statement of one element of an LP/HP/BP/BR ladder; each response
// type has literals of its own.
std::string classic_statement(int ftype, const LadderElement& e)
{
    const std::string n1 = int_text(e.node1);
    const std::string n2 = int_text(e.node2);
    const bool shunt = e.place == Place::Shunt;
    switch (ftype) {
    case LowPass:
        return shunt ? "   CAP  " + n1 + "  0  C=" + pf(e.c) : "   IND  " + n1 + "  " + n2 + "  L=" + nh(e.l);
    case HighPass:
        return shunt ? "   IND  " + n1 + "  0   L=" + nh(e.l)
                     : "   CAP  " + n1 + "  " + n2 + "   C=" + pf(e.c);
    case BandPass:
        return shunt ? "    PLC  " + n1 + "  0 " + "  L=" + nh(e.l) + "  C=" + pf(e.c)
                     : "    SLC  " + n1 + "  " + n2 + "  L=" + nh(e.l) + "  C=" + pf(e.c);
    case BandReject:
        return shunt ? "   SLC  " + n1 + "  0  L=" + nh(e.l) + "  C=" + pf(e.c)
                     : "   PLC  " + n1 + "  " + n2 + "  L=" + nh(e.l) + "  C=" + pf(e.c);
    default: return {};
    }
}

// Elliptic statements: values in pF and nH with 2 decimals.  After the
// middle capacitor the low-pass traps have three blanks before "C=", the
// high-pass keywords three blanks after them; the high-pass traps before it
// have no blank after "L=".
std::string v52(double v)
{
    return fixed_format(v, 5, digits::elliptic);
}

std::string elliptic_capacitor_statement(int ftype, const LadderElement& e)
{
    const std::string n1 = int_text(e.node1);
    if (ftype == LowPass)
        return "  CAP  " + n1 + "  0  C= " + v52(e.c * 1e12);
    return (e.second_half ? "  CAP   " : "  CAP  ") + n1 + "  " + int_text(e.node2) +
           "  C= " + v52(e.c * 1e12);
}

std::string elliptic_trap_statement(int ftype, const LadderElement& e)
{
    const std::string n1 = int_text(e.node1);
    const std::string l = v52(e.l * 1e9);
    const std::string c = v52(e.c * 1e12);
    if (ftype == LowPass)
        return "  PLC  " + n1 + "  " + int_text(e.node2) + "  L= " + l +
               (e.second_half ? "   C= " : "  C= ") + c;
    if (e.second_half)
        return "  SLC   " + n1 + "  0  L= " + l + "  C= " + c;
    return "  SLC  " + n1 + "  0  L=" + l + "  C= " + c;
}

std::string elliptic_statement(int ftype, const LadderElement& e)
{
    return e.role == Role::Trap ? elliptic_trap_statement(ftype, e) : elliptic_capacitor_statement(ftype, e);
}

// A number written right after "F=": a blank between them whenever the
// number fills its field, so that readers still see two tokens.
std::string after_equals(const std::string& number)
{
    return !number.empty() && number[0] != ' ' ? " " + number : number;
}

// The statement of one element of a narrow band-pass ladder.  Unmatched
// resonators are plain PLC; matched ones PLCQ with the inductor's and the
// capacitor's Q at the design frequency, and their series capacitors are
// spaced apart differently.
std::string narrow_band_statement(const Ladder& d, const LadderElement& e)
{
    const std::string n1 = int_text(e.node1);
    const std::string n2 = int_text(e.node2);
    const std::string c2 = fixed_format(e.c * 1e12, 4, digits::resonator);
    if (e.role == Role::Resonator) {
        const std::string l = fixed_format(e.l * 1e9, 3, digits::inductor_file);
        if (!d.matched)
            return "   PLC  " + n1 + "   0  L= " + l + "  " + "C= " + c2;
        const std::string f = fixed_format(e.q_freq / 1e6, 4, digits::q_figure);
        return "   PLCQ  " + n1 + "  0  L= " + l + " Q= " + fixed_format(e.q_l, 4, digits::q_figure) +
               " F= " + f + " mod=2  C= " + c2 + " Q= " + fixed_format(e.q_c, 4, digits::q_figure) +
               "  F=" + after_equals(f) + " Mod=2";
    }
    return (d.matched ? "   CAP   " + n1 + "  " + n2 : "   CAP  " + n1 + "   " + n2) +
           "  C= " + fixed_format(e.c * 1e12, 4, digits::coupling);
}

std::vector<std::string> narrow_band_statements(const Ladder& d)
{
    std::vector<std::string> out;
    if (!d.matched)
        out.push_back("!  This filter is " + fixed_format(d.design_ohms, 4, digits::ohms) +
                      " ohms as designed.");
    for (const LadderElement& e : d.elements)
        out.push_back(narrow_band_statement(d, e));
    return out;
}

} // namespace

std::vector<std::string> netlist_header_lines(const DesignState& ds)
{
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
    if (d.form == LadderForm::NarrowBand)
        return narrow_band_statements(d);
    std::vector<std::string> out;
    for (const LadderElement& e : d.elements) {
        if (d.form == LadderForm::Classic)
            out.push_back(classic_statement(d.ftype, e));
        else if (d.form == LadderForm::Elliptic)
            out.push_back(elliptic_statement(d.ftype, e));
    }
    if (d.stated_load > 0)
        out.push_back("!  Load r = " + fixed_format(d.stated_load, 4, digits::ohms) + " ohms");
    return out;
}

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
