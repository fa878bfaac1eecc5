/*
 * Turns a design state into a Ladder whose elements carry kind, place, nodes, component values and
 * their finished texts. describe_ladder takes the positions in order: position_element fills in
 * the values and only then composes the row and the statement from them, and classic_values
 * records the figures those texts show. The printout comes last because it copies the finished
 * rows and tests the stated load. A response type outside the four supported ones gets a ladder
 * with no more than its form and type set.
 */
#include "ladder/classic_ladder.h"

#include "design/fixed_format.h"
#include "design/ladder_digits.h"
#include "report/ladder_text.h"

namespace tvx {

namespace {

namespace digits = ladder_digits;

// 1e12 turns farads into picofarads, so 4.7e-11 F is written as 47 pF; classic_values repeats this
// scale and digit setting.
std::string pf(double farads)
{
    return fixed_format(farads * 1e12, 4, digits::classic);
}

std::string nh(double henries)
{
    return fixed_format(henries * 1e9, 4, digits::classic);
}

std::string classic_row(int ftype, const LadderElement& e)
{
    const bool shunt = e.place == Place::Shunt;
    const std::string c = pf(e.c), l = nh(e.l);
    // The literals differ in case and blanks from type to type, such as "pf" and the double blank
    // in the band-pass shunt row, so merging the cases would change the output.
    switch (ftype) {
    case LowPass: return shunt ? c + " pF par" : l + " nH ser";
    case HighPass: return shunt ? l + " nH par" : c + " pF ser";
    case BandPass:
        return shunt ? c + " pf in a PLC with " + l + " nH  par" : l + " nH in a SLC with " + c + " pF ser";
    case BandReject:
        return shunt ? l + " nH in a SLC with " + c + " pF par" : c + " pF in a PLC with " + l + " nH ser ";
    default: return {};
    }
}

// The statement of one element; each response type has literals of its own.
std::string classic_statement(int ftype, const LadderElement& e)
{
    const std::string n1 = int_text(e.node1);
    const std::string n2 = int_text(e.node2);
    const bool shunt = e.place == Place::Shunt;
    const std::string c = pf(e.c), l = nh(e.l);
    switch (ftype) {
    // A shunt statement writes a literal 0 for ground instead of n2.
    case LowPass: return shunt ? "   CAP  " + n1 + "  0  C=" + c : "   IND  " + n1 + "  " + n2 + "  L=" + l;
    case HighPass:
        return shunt ? "   IND  " + n1 + "  0   L=" + l : "   CAP  " + n1 + "  " + n2 + "   C=" + c;
    case BandPass:
        return shunt ? "    PLC  " + n1 + "  0 " + "  L=" + l + "  C=" + c
                     : "    SLC  " + n1 + "  " + n2 + "  L=" + l + "  C=" + c;
    case BandReject:
        return shunt ? "   SLC  " + n1 + "  0  L=" + l + "  C=" + c
                     : "   PLC  " + n1 + "  " + n2 + "  L=" + l + "  C=" + c;
    default: return {};
    }
}

// The values the row and the statement write.
void classic_values(std::vector<WrittenValue>& out, const LadderElement& e)
{
    // Each test excludes the one kind that lacks the value, so a series or parallel LC passes both
    // and records its capacitor first, then its inductor.
    if (e.kind != ElementKind::Inductor)
        out.push_back({e.c * 1e12, digits::classic, ValueKind::Picofarads});
    if (e.kind != ElementKind::Capacitor)
        out.push_back({e.l * 1e9, digits::classic, ValueKind::Nanohenries});
}

std::vector<std::string> classic_printout(const Ladder& d)
{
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
    // No headline means no printout at all, not even the closing empty lines.
    default: return {};
    }
    std::vector<std::string> out{headline};
    for (const LadderElement& e : d.elements)
        out.push_back(indent + e.row);
    // The LP/HP load is only on the screen; a band ladder that needs a load
    // of its own says so on paper too.
    const bool band = d.ftype == BandPass || d.ftype == BandReject;
    if (band && d.stated_load > 0)
        out.push_back(load_line(d));
    out.insert(out.end(), 3, std::string());
    return out;
}

LadderElement position_element(const DesignState& ds, int i)
{
    LadderElement e;
    e.role = Role::Position;
    e.index = i;
    const bool shunt = i % 2 == 1;
    e.place = shunt ? Place::Shunt : Place::Series;
    // Integer division pairs each shunt position with the series one after it: i = 3 is shunt from
    // node 2 to ground, and i = 4 runs in series from node 2 to node 3.
    e.node1 = shunt ? i / 2 + 1 : i / 2;
    e.node2 = shunt ? 0 : i / 2 + 1;
    // elem holds the value scaled from the prototype and elem2 the one that resonates with it;
    // low-pass and high-pass ladders use only the first.
    const double main = ds.elem[i];
    const double partner = ds.elem2[i];
    switch (ds.ftype) {
    case LowPass:
        e.kind = shunt ? ElementKind::Capacitor : ElementKind::Inductor;
        (shunt ? e.c : e.l) = main;
        break;
    case HighPass:
        e.kind = shunt ? ElementKind::Inductor : ElementKind::Capacitor;
        (shunt ? e.l : e.c) = main;
        break;
    case BandPass:
        // Shunt parallel LC from the capacitor, series LC from the inductor.
        e.kind = shunt ? ElementKind::ParallelLC : ElementKind::SeriesLC;
        e.c = shunt ? main : partner;
        e.l = shunt ? partner : main;
        break;
    case BandReject:
        // Shunt series LC from the inductor, series parallel LC from the capacitor.
        e.kind = shunt ? ElementKind::SeriesLC : ElementKind::ParallelLC;
        e.l = shunt ? main : partner;
        e.c = shunt ? partner : main;
        break;
    default: break;
    }
    e.row = classic_row(ds.ftype, e);
    e.statement = classic_statement(ds.ftype, e);
    return e;
}

} // namespace

Ladder describe_ladder(const DesignState& ds)
{
    Ladder d;
    d.form = LadderForm::Classic;
    d.ftype = ds.ftype;
    // The range test relies on HighPass and BandPass lying between these two enumerators.
    if (ds.ftype < LowPass || ds.ftype > BandReject)
        return d;
    for (int i = 1; i <= ds.poles; ++i) {
        d.elements.push_back(position_element(ds, i));
        classic_values(d.values, d.elements.back());
    }
    // With 4 poles the last series element ends at node 3; with 3 poles the last shunt element
    // sits at node 2.
    d.last_node = ds.poles / 2 + 1;
    const bool lphp = ds.ftype == LowPass || ds.ftype == HighPass;
    // A ripple above zero marks a Chebychev design. With 3 poles a low-pass ladder states its load
    // and a band-pass one does not; with 4 poles both do.
    if (ds.ripple > 0 && (lphp || ds.poles % 2 == 0))
        d.stated_load = ds.rload_ratio * ds.zsrc;
    d.printout = classic_printout(d);
    return d;
}

} // namespace tvx
