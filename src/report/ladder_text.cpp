#include "report/ladder_text.h"

#include "design/fixed_format.h"
#include "design/ladder_digits.h"

namespace tvx {

namespace {

namespace digits = ladder_digits;

std::string pf(double farads)
{
    return fixed_format(farads * 1e12, 4, digits::classic);
}

std::string nh(double henries)
{
    return fixed_format(henries * 1e9, 4, digits::classic);
}

// A narrow band-pass coupling, or a capacitor of the matching lines.
std::string coupling_pf(double farads)
{
    return fixed_format(farads * 1e12, 4, digits::coupling);
}

std::string classic_row(int ftype, const LadderElement& e)
{
    const bool shunt = e.place == Place::Shunt;
    switch (ftype) {
    case LowPass: return shunt ? pf(e.c) + " pF par" : nh(e.l) + " nH ser";
    case HighPass: return shunt ? nh(e.l) + " nH par" : pf(e.c) + " pF ser";
    case BandPass:
        return shunt ? pf(e.c) + " pf in a PLC with " + nh(e.l) + " nH  par"
                     : nh(e.l) + " nH in a SLC with " + pf(e.c) + " pF ser";
    case BandReject:
        return shunt ? nh(e.l) + " nH in a SLC with " + pf(e.c) + " pF par"
                     : pf(e.c) + " pF in a PLC with " + nh(e.l) + " nH ser ";
    default: return {};
    }
}

// Elliptic rows: capacitors in pF and coils in nH with 2 decimals, zeros in
// MHz with 3.  The high-pass capacitors before the middle one end in
// "   ser", the rest in "  ser"; after the middle capacitor a trap line has
// one blank less before the coil (and a high-pass one, one more before the
// capacitor).
std::string elliptic_capacitor_row(int ftype, const LadderElement& e, bool middle)
{
    std::string ending = " pF  par";
    if (ftype == HighPass)
        ending = middle || e.second_half ? " pF  ser" : " pF   ser";
    return std::string(17, ' ') + fixed_format(e.c * 1e12, 5, digits::elliptic) + ending;
}

std::string elliptic_trap_row(int ftype, const LadderElement& e)
{
    const bool hp = ftype == HighPass;
    const std::size_t before_c = e.second_half && hp ? 6 : 5;
    const std::size_t before_l = e.second_half ? 9 : 10;
    return fixed_format(e.zero_hz / 1e6, 4, digits::elliptic_zero) + std::string(5, ' ') + int_text(e.index) +
           std::string(before_c, ' ') + fixed_format(e.c * 1e12, 5, digits::elliptic) + " pF" +
           std::string(before_l, ' ') + fixed_format(e.l * 1e9, 5, digits::elliptic) +
           (hp ? " nH  SLC in par" : " nH  PLC in ser");
}

// The middle capacitor is B(m + 1), m the number of traps.
int elliptic_middle_index(const Ladder& d)
{
    int traps = 0;
    for (const LadderElement& e : d.elements)
        traps += e.role == Role::Trap ? 1 : 0;
    return traps + 1;
}

std::string elliptic_row(const Ladder& d, const LadderElement& e)
{
    if (e.role == Role::Trap)
        return elliptic_trap_row(d.ftype, e);
    return elliptic_capacitor_row(d.ftype, e, e.index == elliptic_middle_index(d));
}

std::vector<std::string> elliptic_printout(const Ladder& d)
{
    std::vector<std::string> out{
        d.ftype == HighPass ? " Hipass Elliptic Filter " : " Lowpass Elliptic Filter ", elliptic_heading};
    const std::vector<std::string> rows = element_rows(d);
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

// A narrow band-pass element's row: a coupling capacitor "C(i,i+1) = ",
// a resonator "C(i) = " (its value before matching when as_designed), a
// matching capacitor by its end.
std::string narrow_band_row(const LadderElement& e, bool as_designed)
{
    switch (e.role) {
    case Role::Coupling:
        return "C(" + int_text(e.index) + "," + int_text(e.index + 1) + ") = " + coupling_pf(e.c) + " pF";
    case Role::Resonator:
        return "C(" + int_text(e.index) +
               ") = " + fixed_format((as_designed ? e.c_designed : e.c) * 1e12, 4, digits::resonator) + " pF";
    case Role::Matching:
        return (e.index == 1 ? "Matching cap source side " : "Matching cap load side   ") +
               fixed_format(e.c * 1e12, 4, digits::resonator);
    default: return {};
    }
}

const LadderElement* find_element(const Ladder& d, Role role, int index)
{
    for (const LadderElement& e : d.elements)
        if (e.role == role && e.index == index)
            return &e;
    return nullptr;
}

double capacitor_of(const Ladder& d, Role role, int index)
{
    const LadderElement* e = find_element(d, role, index);
    return e != nullptr ? e->c : 0;
}

int resonator_count(const Ladder& d)
{
    int n = 0;
    for (const LadderElement& e : d.elements)
        n += e.role == Role::Resonator ? 1 : 0;
    return n;
}

// The coupled-resonator printout: the inductor, the coupling and the
// resonator capacitors as built, and the matching capacitors of a matched
// design.
std::vector<std::string> narrow_band_printout(const Ladder& d)
{
    std::vector<std::string> out{" Coupled Resonator Bandpass Filter",
                                 "     All inductors are " +
                                     fixed_format(d.inductor * 1e9, 3, digits::inductor_paper) + " nH ",
                                 "  Coupling caps are: "};
    for (const LadderElement& e : d.elements)
        if (e.role == Role::Coupling)
            out.push_back("     " + narrow_band_row(e, false));
    out.emplace_back("  Resonating caps are: ");
    for (const LadderElement& e : d.elements)
        if (e.role == Role::Resonator)
            out.push_back("     " + narrow_band_row(e, false));
    if (d.matched) {
        for (const LadderElement& e : d.elements)
            if (e.role == Role::Matching)
                out.push_back("    " + narrow_band_row(e, false));
        out.insert(out.end(), {" ", "", ""});
    }
    return out;
}

const char* type_text(int ftype)
{
    switch (ftype) {
    case LowPass: return "LP";
    case HighPass: return "HP";
    case BandPass: return "BP";
    case BandReject: return "BR";
    case NarrowBP: return "NBP";
    default: return "";
    }
}

} // namespace

std::vector<std::string> element_rows(const Ladder& d)
{
    std::vector<std::string> out;
    for (const LadderElement& e : d.elements) {
        if (d.form == LadderForm::Classic)
            out.push_back(classic_row(d.ftype, e));
        else if (d.form == LadderForm::NarrowBand)
            out.push_back(narrow_band_row(e, true));
        else if (d.form == LadderForm::Elliptic)
            out.push_back(elliptic_row(d, e));
    }
    return out;
}

std::string load_line(const Ladder& d)
{
    return " Load r = " + fixed_format(d.stated_load, 4, digits::ohms) + "ohms";
}

std::vector<std::string> printed_table(const Ladder& d)
{
    if (d.form == LadderForm::NarrowBand)
        return narrow_band_printout(d);
    if (d.form == LadderForm::Elliptic)
        return elliptic_printout(d);
    std::string headline;
    std::string indent(6, ' ');
    switch (d.ftype) {
    case LowPass: headline = "    Lowpass Filter values are:"; break;
    case HighPass: headline = "    Hipass Filter values are:"; break;
    case BandPass: headline = "    Bandpass Filter values are:"; break;
    case BandReject:
        headline = "    Bandstop Filter values are:";
        indent = std::string(5, ' ');
        break;
    default: return {};
    }
    std::vector<std::string> out{headline};
    for (const std::string& text : element_rows(d))
        out.push_back(indent + text);
    // The LP/HP load is only on the screen; a band ladder that needs a load
    // of its own says so on paper too.
    const bool band = d.ftype == BandPass || d.ftype == BandReject;
    if (band && d.stated_load > 0)
        out.push_back(load_line(d));
    out.insert(out.end(), 3, std::string());
    return out;
}

std::string impedance_line(const Ladder& d)
{
    return "The characteristic impedance of the filter is " + fixed_format(d.design_ohms, 4, digits::ohms) +
           " ohms";
}

std::vector<std::string> matching_lines(const Ladder& d)
{
    if (!d.matched)
        return {};
    const int n = resonator_count(d);
    return {"Add " + coupling_pf(capacitor_of(d, Role::Matching, 1)) + " pf to the source end, and " +
                coupling_pf(capacitor_of(d, Role::Matching, 2)) + " pf to the load end.",
            "Then change C(1) to " + coupling_pf(capacitor_of(d, Role::Resonator, 1)) + " pf and C(" +
                int_text(n) + ") to " + coupling_pf(capacitor_of(d, Role::Resonator, n)) + " pf."};
}

std::array<std::string, 2> designed_filter_text(int ftype, int poles, double ripple, bool ripple_bw,
                                                double zsrc, double freq)
{
    std::array<std::string, 2> rows;
    rows[0] = std::string("   Type: ") + type_text(ftype) + "  Poles: " + int_text(poles) +
              "  Ripple: " + fixed_format(ripple, 1, 2) + "  Zsrc " + fixed_format(zsrc, 3, 2) + " Fo " +
              fixed_format(freq / 1e6, 3, 2) + " MHz";
    if (ripple > 0) {
        rows[1] = std::string("   BW design (ripple or 3 dB): ") + (ripple_bw ? "ripple" : "3 dB");
    } else {
        rows[1] = " ";
    }
    return rows;
}

} // namespace tvx
