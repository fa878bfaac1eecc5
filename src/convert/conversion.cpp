#include "convert/conversion.h"

#include "convert/netlist_tokens.h"
#include "design/fixed_format.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace tvx {

namespace {

// Where the rules write: the conversion's sink.
using Lines = LineSink;

bool is(const TokenTable& t, std::size_t n, std::string_view text)
{
    return slot(t, n) == text;
}

bool starts_with(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

void write(const TokenTable& t, const Lines& out)
{
    out(write_tokens(t));
}

// The section headers and the DIM lines "FREQ MHZ" and "CAP PF" are
// cleared, so that no later rule takes them for a sweep or a capacitor.
void drop_sections_and_units(TokenTable& t)
{
    if (is(t, 1, "VAR") || is(t, 1, "DIM"))
        clear_tokens(t);
    if (is(t, 1, "FREQ") && is(t, 2, "MHZ"))
        clear_tokens(t);
    if (is(t, 1, "CAP") && is(t, 2, "PF"))
        clear_tokens(t);
}

void block_start(TokenTable& t, const Lines& out)
{
    if (is(t, 1, "CKT")) {
        slot(t, 1) = "BLK";
        write(t, out);
    }
}

// Joined values (key and number in one slot) or separated ones (the key
// alone, the number in the next slot) get their units.
void capacitor_units(TokenTable& t, const Lines& out)
{
    if (is(t, 1, "CAP") && !is(t, 2, "PF") && !is(t, 4, "C=")) {
        slot(t, 4) += "pf";
        write(t, out);
    } else if (is(t, 1, "CAP") && is(t, 4, "C=")) {
        slot(t, 5) += "pf";
        write(t, out);
    }
}

void inductor_units(TokenTable& t, const Lines& out)
{
    if (is(t, 1, "IND") && !is(t, 2, "NH")) {
        slot(t, is(t, 4, "L=") ? 5 : 4) += "nh";
        write(t, out);
    }
}

// Series LC: both joined; the inductance separated; or the inductance
// joined and the capacitance separated.
void series_lc_units(TokenTable& t, const Lines& out)
{
    if (!is(t, 1, "SLC"))
        return;
    if (!is(t, 4, "L=") && !is(t, 5, "C=")) {
        slot(t, 4) += "nh";
        slot(t, 5) += "pf";
    } else if (is(t, 4, "L=")) {
        slot(t, 5) += "nh";
        slot(t, 7) += "pf";
    } else {
        slot(t, 4) += "nh";
        slot(t, 6) += "pf";
    }
    write(t, out);
}

void parallel_lc_units(TokenTable& t, const Lines& out)
{
    if (!is(t, 1, "PLC"))
        return;
    if (!is(t, 4, "L=")) {
        slot(t, 4) += "nh";
        slot(t, 5) += "pf";
    } else {
        slot(t, 5) += "nh";
        slot(t, 7) += "pf";
    }
    write(t, out);
}

// The lossy resonator of the matched narrow band-pass filter:
// PLCQ a b L= l Q= q F= f mod=2 C= c Q= q F= f Mod=2, where the second
// frequency may also be joined to its key ("F=1000").  It becomes a PLC
// with the units after the values and the two model words left empty.
void lossy_resonator_units(TokenTable& t, const Lines& out)
{
    if (!is(t, 1, "PLCQ"))
        return;
    slot(t, 1) = "PLC";
    slot(t, 5) += "nh";
    slot(t, 9) += "MHz";
    slot(t, 10).clear();
    slot(t, 12) += "pf";
    if (starts_with(slot(t, 15), "F=") && slot(t, 15).size() > 2) {
        slot(t, 15) += "MHz";
        slot(t, 16).clear();
    } else {
        slot(t, 16) += "MHz";
        slot(t, 17).clear();
    }
    write(t, out);
}

// The two-port line: Fil:2POR and the two port nodes, the name token left
// empty.
std::string two_port_line(TokenTable& t)
{
    slot(t, 1) = "Fil:2POR";
    slot(t, 4).clear();
    return write_tokens(t);
}

void frequency_section(TokenTable& t, const Lines& out)
{
    if (is(t, 1, "FREQ"))
        out("FREQ");
    if (is(t, 1, "SWEEP")) {
        slot(t, 1) = "STEP";
        for (std::size_t n = 2; n <= 4; ++n)
            slot(t, n) += "MHZ";
        write(t, out);
        out("END");
    }
}

void ts2ard_line(TokenTable& t, const Lines& out)
{
    if (is(t, 1, "!")) {
        slot(t, 1) = "*";
        write(t, out);
    }
    drop_sections_and_units(t);
    block_start(t, out);
    capacitor_units(t, out);
    inductor_units(t, out);
    series_lc_units(t, out);
    parallel_lc_units(t, out);
    lossy_resonator_units(t, out);
    if (is(t, 1, "DEF2P")) {
        out(two_port_line(t));
        out("END");
    }
    frequency_section(t, out);
}

// The input as the conversions read it: the number of the last line read,
// and the first line that holds a NUL byte (0 for none).
struct Reading {
    const LineSource& in;
    int line = 0;
    int nul_line = 0;
};

// The slots of the next line that fills any: an empty line fills none, so
// no rule of any conversion matches it and it is passed over.  False at the
// end of the input, and at a line holding a NUL byte, which no netlist
// holds and which would be copied into a value or read as its end: the
// conversion stops there.
bool next_tokens(Reading& r, std::string& line, TokenTable& t)
{
    static const TokenTable blank = blank_tokens();
    do {
        if (!r.in(line))
            return false;
        ++r.line;
        if (line.find('\0') != std::string::npos) {
            r.nul_line = r.line;
            return false;
        }
    } while (line.empty());
    t = blank;
    split_tokens(cut_line(line), t);
    return true;
}

// ---- Dual networks ----

// Element statements that the dual conversion writes (the DIM unit lines
// and the type line excluded).
bool is_element(const TokenTable& t)
{
    if (is(t, 2, "Type:"))
        return false;
    return (is(t, 1, "CAP") && !is(t, 2, "PF")) || (is(t, 1, "IND") && !is(t, 2, "NH")) || is(t, 1, "SLC") ||
           is(t, 1, "PLC") || is(t, 1, "PLCQ");
}

struct Nodes {
    int a = 0, b = 0;
};

Nodes nodes_of(const TokenTable& t)
{
    return {text_int(slot(t, 2)), text_int(slot(t, 3))};
}

// Where the dual of an element goes.  A ladder that starts with a shunt
// element at its input node 1: a shunt element at k becomes a series
// element from k to k + 1, a series element from k to k + 1 a shunt element
// at k + 1.  A ladder that starts with a series element from node 1 (an
// elliptic high-pass) has its dual start with a shunt element at node 1, so
// every dual node is one lower (shift -1).
Nodes dual_nodes(Nodes n, int shift)
{
    if (n.a == 0 || n.b == 0) {
        const int k = n.b == 0 ? n.a : n.b;
        return {std::max(0, k + shift), std::max(0, k + 1 + shift)};
    }
    return {std::max(0, std::max(n.a, n.b) + shift), 0};
}

// Where the input of a ladder is seen in its element lines.
struct InputEnd {
    bool shunt = false;
    bool series = false;
};

void note_input_end(InputEnd& e, const TokenTable& t)
{
    if (!is_element(t))
        return;
    const Nodes n = nodes_of(t);
    if ((n.a == 1 && n.b == 0) || (n.a == 0 && n.b == 1))
        e.shunt = true;
    else if (n.a == 1 || n.b == 1)
        e.series = true;
}

int dual_shift(const InputEnd& e)
{
    return e.series && !e.shunt ? -1 : 0;
}

// A slot's number; a value out of the range of a real counts as one that
// does not convert, so no file ever holds "inf" or "nan".
double slot_value(std::string_view text)
{
    return text_real(value_after_equals(text));
}

double finite_or_zero(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

// L[nH] = C[pF] * z^2 / 1000, and C[pF] = L[nH] * 1000 / z^2, each unit
// change on its own as the values are in pF and nH.
double dual_inductance_nh(double c_pf, double z)
{
    double l = c_pf * 1e-12 * z * z;
    return finite_or_zero(l / 1e-9);
}

double dual_capacitance_pf(double l_nh, double z)
{
    double c = l_nh * 1e-9 / (z * z);
    return finite_or_zero(c / 1e-12);
}

std::string inductance_token(double l_nh)
{
    return "L= " + fixed_format(l_nh, 0, 3) + "NH";
}
std::string capacitance_token(double c_pf)
{
    return "C= " + fixed_format(c_pf, 0, 3) + "PF";
}

// The value text of a key ("L=" or "C=") in slots 4 to 20: the slot that
// starts with it, or the next slot when the key stands alone.
std::string keyed_value(const TokenTable& t, std::string_view key)
{
    for (std::size_t n = 4; n <= token_slots; ++n) {
        const std::string& s = slot(t, n);
        if (!starts_with(s, key))
            continue;
        if (s.size() > key.size())
            return s;
        return n < token_slots ? slot(t, n + 1) : std::string();
    }
    return {};
}

struct DualState {
    double z = 50;
    int shift = 0;
    int last_node = -1;          // highest node of an element written, -1 before the first
    bool converted_mark = false; // this line's element is already a dual
    // The output port of the two-port lines: the last node of the whole
    // dual, from the first pass; -1 when the dual has no element.
    int port_node = -1;
};

void note_nodes(DualState& d, Nodes n)
{
    d.last_node = std::max({d.last_node, n.a, n.b});
}

void set_nodes(TokenTable& t, Nodes n)
{
    slot(t, 2) = int_text(n.a);
    slot(t, 3) = int_text(n.b);
}

// A capacitor or an inductor, joined ("C=12.3") or separated ("C=" then
// 12.3), becomes one statement of the other kind with a joined value.
void single_element_dual(TokenTable& t, DualState& d, const Lines& out)
{
    const bool capacitor = is(t, 1, "CAP");
    const bool separated = is(t, 4, capacitor ? "C=" : "L=");
    const double v = slot_value(slot(t, separated ? 5 : 4));
    slot(t, 1) = capacitor ? "IND" : "CAP";
    slot(t, 4) = capacitor ? inductance_token(dual_inductance_nh(v, d.z))
                           : capacitance_token(dual_capacitance_pf(v, d.z));
    if (separated)
        slot(t, 5) = " ";
    const Nodes n = dual_nodes(nodes_of(t), d.shift);
    set_nodes(t, n);
    note_nodes(d, n);
    write(t, out);
    d.converted_mark = true;
}

// A series LC becomes a parallel LC and the other way round:
// L' = C * z^2 and C' = L / z^2.
void resonator_dual(TokenTable& t, DualState& d, const Lines& out)
{
    const double l = slot_value(keyed_value(t, "L="));
    const double c = slot_value(keyed_value(t, "C="));
    const Nodes n = dual_nodes(nodes_of(t), d.shift);
    TokenTable r = blank_tokens();
    slot(r, 1) = is(t, 1, "SLC") ? "PLC" : "SLC";
    set_nodes(r, n);
    slot(r, 4) = inductance_token(dual_inductance_nh(c, d.z));
    slot(r, 5) = capacitance_token(dual_capacitance_pf(l, d.z));
    note_nodes(d, n);
    write(r, out);
    t = r;
    d.converted_mark = true;
}

// False when the line is the type line of another filter type.
bool dual_line(TokenTable& t, DualState& d, const char* required_type, const Lines& out)
{
    d.converted_mark = false;
    if (is(t, 2, "Type:")) {
        if (!is(t, 3, required_type))
            return false;
        slot(t, 1) = "*";
        write(t, out);
    }
    drop_sections_and_units(t);
    block_start(t, out);
    if (!d.converted_mark && is(t, 1, "CAP") && !is(t, 2, "PF"))
        single_element_dual(t, d, out);
    if (!d.converted_mark && is(t, 1, "IND") && !is(t, 2, "NH"))
        single_element_dual(t, d, out);
    if (!d.converted_mark && (is(t, 1, "SLC") || is(t, 1, "PLC")))
        resonator_dual(t, d, out);
    if (is(t, 1, "PLCQ")) {
        // A lossy resonator has no lossless dual: it is copied with its units.
        note_nodes(d, nodes_of(t));
        lossy_resonator_units(t, out);
    }
    if (is(t, 1, "DEF2P")) {
        // The output port of the dual is its last node; a netlist without
        // elements keeps the port node one above the old one.
        slot(t, 3) = int_text(d.port_node >= 0 ? d.port_node : text_int(slot(t, 3)) + 1);
        out(two_port_line(t));
        out("END");
    }
    frequency_section(t, out);
    return true;
}

} // namespace

int ts2ard_convert(const LineSource& in, const LineSink& out)
{
    out(ts2ard_first_line);
    std::string line;
    TokenTable t;
    Reading r{in};
    while (next_tokens(r, line, t))
        ts2ard_line(t, out);
    return r.nul_line;
}

const char* dual_required_type(DualKind kind)
{
    return kind == DualKind::LowPass ? "LPF" : "HPF";
}

DualPlan dual_plan(const LineSource& in, DualKind kind)
{
    // The last node depends on the shift, known only at the end: the rules
    // run for both shifts, their lines dropped.
    const LineSink nowhere = [](std::string_view) {};
    DualState by_shift[2];
    by_shift[1].shift = -1;
    InputEnd input_end;
    bool refused = false;
    std::string line;
    TokenTable read;
    Reading r{in};
    while (next_tokens(r, line, read)) {
        note_input_end(input_end, read);
        if (refused)
            continue; // the shift still looks at every line
        for (DualState& d : by_shift) {
            TokenTable t = read;
            if (!dual_line(t, d, dual_required_type(kind), nowhere))
                refused = true;
        }
    }
    DualPlan plan;
    plan.shift = dual_shift(input_end);
    plan.last_node = by_shift[plan.shift == 0 ? 0 : 1].last_node;
    plan.nul_line = r.nul_line;
    plan.refused = refused || r.nul_line > 0;
    return plan;
}

bool dual_convert(const LineSource& in, DualKind kind, double z, const DualPlan& plan, const LineSink& out)
{
    DualState d;
    d.z = z;
    d.shift = plan.shift;
    d.port_node = plan.last_node;
    out(dual_first_line);
    std::string line;
    TokenTable t;
    Reading r{in};
    while (next_tokens(r, line, t)) {
        if (!dual_line(t, d, dual_required_type(kind), out))
            return false;
    }
    return r.nul_line == 0;
}

namespace {

LineSource lines_source(const std::vector<std::string>& input)
{
    return [&input, at = std::size_t{0}](std::string& line) mutable {
        if (at == input.size())
            return false;
        line = cut_line(input[at++]);
        return true;
    };
}

LineSink lines_sink(std::vector<std::string>& lines)
{
    return [&lines](std::string_view line) { lines.emplace_back(line); };
}

} // namespace

ConversionResult ts2ard_lines(const std::vector<std::string>& input)
{
    ConversionResult r;
    r.nul_line = ts2ard_convert(lines_source(input), lines_sink(r.lines));
    r.refused = r.nul_line > 0;
    return r;
}

ConversionResult dual_lines(const std::vector<std::string>& input, DualKind kind, double z)
{
    ConversionResult r;
    const DualPlan plan = dual_plan(lines_source(input), kind);
    r.nul_line = plan.nul_line;
    r.refused = !dual_convert(lines_source(input), kind, z, plan, lines_sink(r.lines));
    return r;
}

} // namespace tvx
