/*
 * Turns a network into circuit text, one string per deck line, in a single pass. The source comes
 * first, then each element in network order, then the load, the two dependent sources that form
 * S21 and S11, and the sweep. An element is expanded by arm_parts into ideal parts in series, and
 * chain writes them between its nodes. Names and inner nodes carry the element's position counted
 * from 1, which keeps them unique.
 */
#include "analysis/spice_deck.h"
#include "analysis/printed.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace tvx {

namespace {

std::string num(double v)
{
    return printed("%.12g", v);
}

// Numbers pass through unchanged, so node 0 becomes the ground of SPICE.
std::string node_name(int node)
{
    return std::to_string(node);
}

// Only printable ASCII goes into the deck: a file name with a line end in
// it must not end a comment.
std::string clean(const std::string& s)
{
    std::string out;
    // Bytes outside ASCII fail one of the two tests whether char is signed or not; each bad byte,
    // a tab included, becomes one '?'.
    for (char ch : s)
        out += (ch >= 32 && ch < 127) ? ch : '?';
    return out;
}

// The name starts with the letter by which SPICE tells the part's type; the value is in henries,
// farads or ohms.
struct Part {
    char letter; // 'L', 'C' or 'R'
    std::string name;
    double value;
};

// The parts of one arm in series: the reactance and, for a stated Q, the
// resistance that gives that Q at its frequency.
void arm_parts(const Reactance& r, bool inductor, const std::string& id, std::vector<Part>& parts)
{
    constexpr double two_pi = 2 * std::numbers::pi;
    if (inductor) {
        parts.push_back({'L', "L" + id, r.value});
        // A q of 0 means lossless and adds no resistor. For 1 uH with Q 100 at 10 MHz, 62.8 / 100
        // gives 0.628 ohm.
        if (r.q > 0)
            parts.push_back({'R', "RL" + id, two_pi * r.q_hz * r.value / r.q});
    } else {
        parts.push_back({'C', "C" + id, r.value});
        if (r.q > 0)
            parts.push_back({'R', "RC" + id, 1.0 / (two_pi * r.q_hz * r.value * r.q)});
    }
}

// Parts in series from node a to node b, with nodes of their own between.
void chain(const std::vector<Part>& parts, const std::string& a, const std::string& b, const std::string& id,
           std::vector<std::string>& out)
{
    std::string from = a;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        // The last part must end on b. Element 3 with a coil and its loss gives L3 from a to x3_1,
        // then RL3 from x3_1 to b.
        const std::string to = k + 1 == parts.size() ? b : "x" + id + "_" + std::to_string(k + 1);
        out.push_back(parts[k].name + " " + from + " " + to + " " + num(parts[k].value));
        from = to;
    }
}

const char* kind_name(ElementKind k)
{
    switch (k) {
    case ElementKind::Capacitor: return "capacitor";
    case ElementKind::Inductor: return "inductor";
    case ElementKind::SeriesLC: return "series LC";
    case ElementKind::ParallelLC: return "parallel LC";
    }
    return "";
}

} // namespace

std::vector<std::string> spice_deck(const Network& net, const Terminations& t, double from_hz, double to_hz,
                                    int points, const std::vector<std::string>& comments)
{
    std::vector<std::string> out;
    // SPICE takes the first line as the title, so one is written even without comments.
    out.push_back(comments.empty() ? "* trovex" : "* " + clean(comments.front()));
    for (std::size_t i = 1; i < comments.size(); ++i)
        out.push_back("* " + clean(comments[i]));
    out.push_back("* v(s21) is S21 and v(s11) is S11, referred to the source and load resistances.");
    const std::string p1 = node_name(net.port1);
    const std::string p2 = node_name(net.port2);
    // With 2 V behind the source resistance, a matched port 1 sits at 1 V, so S11 is V(port 1) - 1
    // and S21 needs no further factor of 2.
    out.push_back("Vsource src 0 DC 0 AC 2");
    out.push_back("Rsource src " + p1 + " " + num(t.source));
    for (std::size_t i = 0; i < net.elements.size(); ++i) {
        const NetElement& e = net.elements[i];
        const std::string id = std::to_string(i + 1);
        const std::string a = node_name(e.node1);
        const std::string b = node_name(e.node2);
        out.push_back("* line " + std::to_string(e.line) + ": " + e.keyword + " " + a + " " + b + ", " +
                      kind_name(e.kind));
        std::vector<Part> parts;
        switch (e.kind) {
        case ElementKind::Capacitor:
        case ElementKind::Inductor:
            // A zero capacitance must not reach arm_parts, where a stated Q would divide by it.
            if (e.kind == ElementKind::Capacitor && e.c.value == 0) {
                out.push_back("* C=0: left open");
                break;
            }
            arm_parts(e.kind == ElementKind::Inductor ? e.l : e.c, e.kind == ElementKind::Inductor, id,
                      parts);
            chain(parts, a, b, id, out);
            break;
        case ElementKind::SeriesLC:
            if (e.c.value == 0) {
                out.push_back("* C=0: left open");
                break;
            }
            if (e.l.value != 0)
                arm_parts(e.l, true, id, parts);
            arm_parts(e.c, false, id, parts);
            chain(parts, a, b, id, out);
            break;
        case ElementKind::ParallelLC:
            arm_parts(e.l, true, id, parts);
            // The suffixes l and c keep the inner nodes of the two arms apart.
            chain(parts, a, b, id + "l", out);
            if (e.c.value != 0) {
                // Without this the inductor's parts would be written again in the capacitor's arm.
                parts.clear();
                arm_parts(e.c, false, id, parts);
                chain(parts, a, b, id + "c", out);
            }
            break;
        }
    }
    out.push_back("Rload " + p2 + " 0 " + num(t.load));
    // The root refers S21 to unequal resistances: 50 ohms into 200 gives 0.5.
    out.push_back("Es21 s21 0 " + p2 + " 0 " + num(std::sqrt(t.source / t.load)));
    out.push_back("Es11 s11 ref " + p1 + " 0 1");
    // Phase 180 makes ref -1 V, the subtraction in S11: an open port 1 at 2 V gives +1, a shorted
    // one -1.
    out.push_back("Vref ref 0 DC 0 AC 1 180");
    const double decades = std::log10(to_hz / from_hz);
    // 401 points over two decades give 200 per decade; the small subtraction stops rounding error
    // from lifting an exact quotient to the next integer.
    const int per_decade =
        std::max(1, static_cast<int>(std::ceil((points - 1) / std::max(decades, 1e-9) - 1e-9)));
    out.push_back(".ac dec " + std::to_string(per_decade) + " " + num(from_hz) + " " + num(to_hz));
    out.push_back(".print ac vdb(s21) vp(s21) vdb(s11)");
    out.push_back("* ngspice: the phase in degrees and ten digits (other SPICE programs skip this block).");
    out.push_back(".control");
    out.push_back("set units=degrees");
    out.push_back("set numdgt=10");
    out.push_back(".endc");
    out.push_back(".end");
    return out;
}

} // namespace tvx
