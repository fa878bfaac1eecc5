/*
 * Designs a band-pass filter from shunt resonators that share one inductor value and are joined by
 * coupling capacitors, then describes it as a Ladder. narrow_band_design comes first;
 * narrow_band_match may then add a series capacitor at each end and retune the end resonators.
 * describe_narrow_band accepts either state, and the matched flag steers its node numbers,
 * statements and printout. The impedance and matching lines are written from the finished Ladder
 * alone.
 */
#include "narrow_band/coupled_resonators.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "design/fixed_format.h"
#include "design/ladder_digits.h"

namespace tvx {

namespace {

// The Q the matched netlist states for every resonator capacitor.
constexpr double capacitor_q = 5000;

// The shunt capacitance that matching r down to ohms adds at one end.
double end_correction(double r, double ohms, double omega)
{
    // In series with its matching capacitor, ohms looks like r in parallel with this capacitance.
    // For r = 1000, ohms = 50 and omega = 1e9 it is about 4.36 pF. The root is real only while
    // ohms does not exceed r.
    return (1 / omega) * std::sqrt((r - ohms) / (r * r * ohms));
}

// The series capacitor that matches ohms to r.
double matching_capacitor(double r, double ohms, double omega)
{
    // With the same numbers the capacitor is about 4.59 pF. If ohms equals r the divisor is zero,
    // which is why matchable demands a strictly smaller value.
    return 1 / (omega * std::sqrt(ohms * (r - ohms)));
}

// index numbers the element for its texts and from places it in the circuit; they differ in a
// matched design, where coupling 2 runs from node 3 to node 4.
LadderElement series_capacitor(Role role, int index, int from, double c)
{
    LadderElement e;
    e.role = role;
    e.kind = ElementKind::Capacitor;
    e.place = Place::Series;
    e.index = index;
    e.node1 = from;
    e.node2 = from + 1;
    e.c = c;
    return e;
}

namespace digits = ladder_digits;

// A coupling capacitor, or a capacitor of the matching lines.
std::string coupling_pf(double farads)
{
    return fixed_format(farads * 1e12, 4, digits::coupling);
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
        // Index 1 is the source end and any other index the load end; the load label is padded so
        // that both values start in the same column.
        return (e.index == 1 ? "Matching cap source side " : "Matching cap load side   ") +
               fixed_format(e.c * 1e12, 4, digits::resonator);
    default: return {};
    }
}

// A number written right after "F=": a blank between them whenever the
// number fills its field, so that readers still see two tokens.
std::string after_equals(const std::string& number)
{
    return !number.empty() && number[0] != ' ' ? " " + number : number;
}

// The statement of one element.  Unmatched resonators are plain PLC;
// matched ones PLCQ with the inductor's and the capacitor's Q at the design
// frequency, and their series capacitors are spaced apart differently.
std::string narrow_band_statement(const Ladder& d, const LadderElement& e)
{
    const std::string n1 = int_text(e.node1);
    const std::string n2 = int_text(e.node2);
    // The statement uses the capacitor as built, after any matching, while the element's row shows
    // the designed one.
    const std::string c2 = fixed_format(e.c * 1e12, 4, digits::resonator);
    if (e.role == Role::Resonator) {
        const std::string l = fixed_format(e.l * 1e9, 3, digits::inductor_file);
        if (!d.matched)
            return "   PLC  " + n1 + "   0  L= " + l + "  " + "C= " + c2;
        // The frequency appears twice in a matched statement: after "F= ", which brings its own
        // blank, and after a bare "F=", where after_equals supplies one if needed.
        const std::string f = fixed_format(e.q_freq / 1e6, 4, digits::q_figure);
        return "   PLCQ  " + n1 + "  0  L= " + l + " Q= " + fixed_format(e.q_l, 4, digits::q_figure) +
               " F= " + f + " mod=2  C= " + c2 + " Q= " + fixed_format(e.q_c, 4, digits::q_figure) +
               "  F=" + after_equals(f) + " Mod=2";
    }
    // Coupling and matching capacitors both end up here, since both are plain series capacitors
    // between two nodes.
    return (d.matched ? "   CAP   " + n1 + "  " + n2 : "   CAP  " + n1 + "   " + n2) +
           "  C= " + coupling_pf(e.c);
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
    // The elements are stored in circuit order, with resonators and couplings alternating, so each
    // group of the printout takes a pass of its own. Rows are composed afresh with as_designed
    // false, because the stored ones show resonators before matching.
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

// The values the texts of one element write.
void narrow_band_values(std::vector<WrittenValue>& out, const Ladder& d, const LadderElement& e)
{
    switch (e.role) {
    case Role::Coupling: out.push_back({e.c * 1e12, digits::coupling, ValueKind::Picofarads}); break;
    case Role::Matching: out.push_back({e.c * 1e12, digits::resonator, ValueKind::Picofarads}); break;
    case Role::Resonator:
        // Both capacitances are recorded because the row shows the designed one and the statement
        // the built one; they differ only at the ends of a matched design.
        out.push_back({e.c * 1e12, digits::resonator, ValueKind::Picofarads});
        out.push_back({e.c_designed * 1e12, digits::resonator, ValueKind::Picofarads});
        out.push_back({e.l * 1e9, digits::inductor_file, ValueKind::Nanohenries});
        // The Q figures appear only in the PLCQ statement of a matched ladder.
        if (d.matched) {
            out.push_back({e.q_l, digits::q_figure, ValueKind::Quality});
            out.push_back({e.q_c, digits::q_figure, ValueKind::Quality});
            out.push_back({e.q_freq / 1e6, digits::q_figure, ValueKind::QualityMHz});
        }
        break;
    default: break;
    }
}

// The pointer leads into d.elements, so it holds only while that vector is left unchanged; null
// means there is no such element.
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

} // namespace

NarrowBand narrow_band_design(const RealArray& g, int n, double omega, double bw, double lr)
{
    NarrowBand d;
    d.n = n;
    d.lr = lr;
    // bw is in Hz and omega in rad/s, hence the 2 pi; a centre of 145 MHz and a bandwidth of 5 MHz
    // give 29.
    d.q0 = omega / (2 * std::numbers::pi * bw);
    d.qe = d.q0 * g[1];
    // The impedance follows from the first prototype value alone and serves for both ends. For
    // omega = 1e9, 100 nH, q0 = 10 and g[1] = 1 it is 1000 ohms.
    d.r = omega * lr * d.qe;
    // This capacitance tunes lr to omega by itself: 10 pF for 100 nH at 1e9 rad/s.
    d.c0 = 1 / (omega * omega * lr);
    // There is one coupling fewer than resonators, and ccpl[i] joins resonators i and i + 1. With
    // c0 = 10 pF, q0 = 10 and both g values 1 it is 1 pF.
    for (int i = 1; i < n; ++i)
        d.ccpl[i] = d.c0 / (d.q0 * std::sqrt(g[i] * g[i + 1]));
    for (int i = 1; i <= n; ++i) {
        // Neighbouring couplings also load a resonator, so they are taken off its own capacitor to
        // keep it in tune. In the 10 pF example with 1 pF couplings an end resonator keeps 9 pF
        // and an inner one 8 pF.
        double c = d.c0;
        if (i > 1)
            c -= d.ccpl[i - 1];
        if (i < n)
            c -= d.ccpl[i];
        d.cres_designed[i] = c;
    }
    // Until matching changes it, the built set equals the designed one, so later code can read
    // cres in either state.
    d.cres = d.cres_designed;
    return d;
}

bool matchable(double r, double ohms)
{
    // Both limits are excluded because either would make the divisor in matching_capacitor zero. A
    // NaN fails the comparisons and is refused too.
    return ohms > 0 && ohms < r;
}

// Both rs and rl must have passed matchable against d.r; this function does not test them itself.
void narrow_band_match(NarrowBand& d, double omega, double rs, double rl)
{
    d.matched = true;
    d.rs = rs;
    d.rl = rl;
    d.cs = matching_capacitor(d.r, rs, omega);
    d.cl = matching_capacitor(d.r, rl, omega);
    // Starting again from the designed values keeps the corrections of repeated calls from adding
    // up.
    d.cres = d.cres_designed;
    // In the 1000 ohm example a 9 pF end resonator matched to 50 ohms drops to about 4.64 pF. With
    // a single resonator both corrections come off the same capacitor.
    d.cres[1] -= end_correction(d.r, rs, omega);
    d.cres[d.n] -= end_correction(d.r, rl, omega);
}

bool matching_usable(const NarrowBand& d, double omega, double ohms)
{
    if (!matchable(d.r, ohms))
        return false;
    // The trial runs on a copy, so d stays as it was. The same ohms go to both ends, which lets
    // one termination be tested before the other is known.
    NarrowBand trial = d;
    narrow_band_match(trial, omega, ohms, ohms);
    return narrow_band_finite(trial);
}

bool narrow_band_finite(const NarrowBand& d)
{
    bool ok = std::isfinite(d.lr) && std::isfinite(d.q0) && std::isfinite(d.qe) && std::isfinite(d.r) &&
              std::isfinite(d.c0) && std::isfinite(d.cs) && std::isfinite(d.cl);
    for (int i = 1; i <= d.n; ++i)
        ok = ok && std::isfinite(d.cres_designed[i]) && std::isfinite(d.cres[i]) &&
             (i == d.n || std::isfinite(d.ccpl[i]));
    return ok;
}

Ladder describe_narrow_band(const NarrowBand& d, double unloaded_q, double freq)
{
    Ladder lad;
    lad.form = LadderForm::NarrowBand;
    lad.ftype = NarrowBP;
    lad.matched = d.matched;
    lad.design_ohms = d.r;
    lad.inductor = d.lr;
    // Matching puts its source capacitor between the input and the first
    // resonator, so every resonator sits one node further on.
    const int shift = d.matched ? 1 : 0;
    // Elements are added from source to load. Matched with 3 resonators, the source capacitor runs
    // from node 1 to 2, the resonators sit at nodes 2, 3 and 4, and the load capacitor runs from 4
    // to 5, the last node. Unmatched, the resonators sit at nodes 1 to 3.
    if (d.matched)
        lad.elements.push_back(series_capacitor(Role::Matching, 1, 1, d.cs));
    for (int i = 1; i <= d.n; ++i) {
        LadderElement e;
        e.role = Role::Resonator;
        e.kind = ElementKind::ParallelLC;
        e.place = Place::Shunt;
        e.index = i;
        e.node1 = i + shift;
        e.node2 = 0;
        e.l = d.lr;
        e.c = d.cres[i];
        e.c_designed = d.cres_designed[i];
        if (d.matched) {
            e.q_l = unloaded_q;
            e.q_c = capacitor_q;
            e.q_freq = freq;
        }
        lad.elements.push_back(e);
        if (i < d.n)
            lad.elements.push_back(series_capacitor(Role::Coupling, i, i + shift, d.ccpl[i]));
    }
    if (d.matched)
        lad.elements.push_back(series_capacitor(Role::Matching, 2, d.n + 1, d.cl));
    lad.last_node = d.n + 2 * shift;
    // The texts wait until the list is complete; the statements also depend on lad.matched, which
    // must be set by now.
    for (LadderElement& e : lad.elements) {
        e.row = narrow_band_row(e, true);
        e.statement = narrow_band_statement(lad, e);
        narrow_band_values(lad.values, lad, e);
    }
    // The common inductor is written with two digit settings, one for the file and one for paper,
    // and the smaller is recorded here.
    lad.values.push_back(
        {d.lr * 1e9, std::min(digits::inductor_file, digits::inductor_paper), ValueKind::Nanohenries});
    lad.values.push_back({d.r, digits::ohms, ValueKind::Figure});
    // Once matched, the filter works between the chosen terminations, so its own impedance is
    // noted only for an unmatched design.
    if (!d.matched)
        lad.comments.push_back("!  This filter is " + fixed_format(d.r, 4, digits::ohms) +
                               " ohms as designed.");
    lad.printout = narrow_band_printout(lad);
    return lad;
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
    // The Ladder keeps no order of its own here, so the number of the last resonator is found by
    // counting.
    const int n = resonator_count(d);
    // capacitor_of returns the built values, so the lines for C(1) and C(n) already include the
    // end corrections.
    return {"Add " + coupling_pf(capacitor_of(d, Role::Matching, 1)) + " pf to the source end, and " +
                coupling_pf(capacitor_of(d, Role::Matching, 2)) + " pf to the load end.",
            "Then change C(1) to " + coupling_pf(capacitor_of(d, Role::Resonator, 1)) + " pf and C(" +
                int_text(n) + ") to " + coupling_pf(capacitor_of(d, Role::Resonator, n)) + " pf."};
}

} // namespace tvx
