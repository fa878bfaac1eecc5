#include "sheet/schematic.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <utility>

#include "sheet/value_text.h"

namespace tvx {

namespace {

constexpr double font_px = 10;
constexpr double line_px = 13;  // from one label line to the next
constexpr double clearance = 3; // between any two things drawn
constexpr double pad = 4;       // wire beside a symbol in its cell
constexpr double rail = 6;      // from a parallel group's ends to its rails

struct Rect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

Rect moved(Rect r, double dx, double dy)
{
    return {r.x0 + dx, r.y0 + dy, r.x1 + dx, r.y1 + dy};
}

bool overlap(const Rect& a, const Rect& b)
{
    return a.x0 < b.x1 + clearance && b.x0 < a.x1 + clearance && a.y0 < b.y1 + clearance &&
           b.y0 < a.y1 + clearance;
}

std::string num(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0)
        s.resize(s.size() - 2);
    if (s == "-0")
        s = "0";
    return s;
}

// A symbol drawn along its wire from (0, 0) to (len, 0); up and down are
// how far it reaches beside the wire (up: negative y).
struct Symbol {
    double len = 0;
    double up = 0;
    double down = 0;
    std::string path; // path data in that frame
};

std::string coil_at(double x)
{
    return "M" + num(x) + " 0a4 4 0 0 1 8 0a4 4 0 0 1 8 0a4 4 0 0 1 8 0a4 4 0 0 1 8 0";
}

Symbol capacitor()
{
    return {24, 9, 9, "M0 0H9M15 0H24M9 -9V9M15 -9V9"};
}

Symbol inductor()
{
    return {44, 5, 1, "M0 0H6" + coil_at(6) + "M38 0H44"};
}

// A mark where the ladder leaves one row and comes in again in the next.
Symbol connector()
{
    return {16, 5, 5, "M0 0H4M4 -5L12 0L4 5ZM12 0H16"};
}

Symbol resistor()
{
    return {40, 5, 5, "M0 0H8M32 0H40M8 -5H32V5H8Z"};
}

Symbol symbol_of(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Capacitor: return capacitor();
    case ElementKind::Inductor: return inductor();
    case ElementKind::SeriesLC: return {68, 9, 9, "M0 0H6" + coil_at(6) + "M38 0H53M59 0H68M53 -9V9M59 -9V9"};
    case ElementKind::ParallelLC:
        return {56, 5, 29, "M0 0H12" + coil_at(12) + "M44 0H56M6 0V20H25M31 20H50V0M25 11V29M31 11V29"};
    }
    return capacitor();
}

// A text of the labels' font, its line box and where it is drawn.
struct Label {
    std::string text;
    double x = 0; // left edge
    double y = 0; // top of the line box
};

// One element of an arm, placed: its symbol's origin and direction.
struct Placed {
    int element = -1;
    double x = 0;
    double y = 0;
    bool vertical = false;
    Symbol symbol;
    std::vector<Label> labels;
};

// A stroke of wire: relative path data from its start.
struct Wire {
    double x = 0;
    double y = 0;
    std::string path;
};

// An arm laid out in its own frame: its wire runs from (0, 0) to (len, 0)
// when horizontal, to (0, len) when vertical.
struct Layout {
    double len = 0;
    std::vector<Rect> rects; // what it covers: symbols, labels, wires
    std::vector<Placed> parts;
    std::vector<Wire> wires;
    std::vector<std::pair<double, double>> dots; // junctions on the line
};

void shift(Layout& into, const Layout& from, double dx, double dy)
{
    for (const Rect& r : from.rects)
        into.rects.push_back(moved(r, dx, dy));
    for (Placed p : from.parts) {
        p.x += dx;
        p.y += dy;
        for (Label& l : p.labels) {
            l.x += dx;
            l.y += dy;
        }
        into.parts.push_back(std::move(p));
    }
    for (Wire w : from.wires) {
        w.x += dx;
        w.y += dy;
        into.wires.push_back(std::move(w));
    }
    for (const auto& [x, y] : from.dots)
        into.dots.emplace_back(x + dx, y + dy);
}

Rect extent(const Layout& l)
{
    Rect e{1e18, 1e18, -1e18, -1e18};
    for (const Rect& r : l.rects) {
        e.x0 = std::min(e.x0, r.x0);
        e.y0 = std::min(e.y0, r.y0);
        e.x1 = std::max(e.x1, r.x1);
        e.y1 = std::max(e.y1, r.y1);
    }
    if (l.rects.empty())
        e = {};
    return e;
}

void add_wire(Layout& l, double x0, double y0, double x1, double y1)
{
    if (x0 == x1 && y0 == y1)
        return;
    l.wires.push_back({x0, y0, "l" + num(x1 - x0) + " " + num(y1 - y0)});
    l.rects.push_back(
        {std::min(x0, x1) - 0.5, std::min(y0, y1) - 0.5, std::max(x0, x1) + 0.5, std::max(y0, y1) + 0.5});
}

// One element: its symbol in a cell long enough for its labels, the labels
// above it (horizontal) or on its right (vertical).
Layout part_layout(const Symbol& sym, int element, const std::vector<std::string>& lines, bool vertical)
{
    double text_w = 0;
    for (const std::string& s : lines)
        text_w = std::max(text_w, label_width(s));
    const double text_h = line_px * static_cast<double>(lines.size());
    Layout l;
    Placed p;
    p.element = element;
    p.vertical = vertical;
    p.symbol = sym;
    if (!vertical) {
        l.len = std::max(sym.len, text_w) + 2 * pad;
        const double sx = (l.len - sym.len) / 2;
        p.x = sx;
        l.rects.push_back({sx, -sym.up, sx + sym.len, sym.down});
        double top = -sym.up - 2 - text_h;
        for (const std::string& s : lines) {
            const double w = label_width(s);
            p.labels.push_back({s, l.len / 2 - w / 2, top});
            l.rects.push_back({l.len / 2 - w / 2, top, l.len / 2 + w / 2, top + line_px - 1});
            top += line_px;
        }
        add_wire(l, 0, 0, sx, 0);
        add_wire(l, sx + sym.len, 0, l.len, 0);
    } else {
        // Turned a quarter clockwise: the symbol's up is to the right.
        l.len = std::max(sym.len, text_h + 6) + 2 * pad;
        const double sy = (l.len - sym.len) / 2;
        p.y = sy;
        l.rects.push_back({-sym.down, sy, sym.up, sy + sym.len});
        double top = l.len / 2 - text_h / 2;
        for (const std::string& s : lines) {
            const double w = label_width(s);
            p.labels.push_back({s, sym.up + 4, top});
            l.rects.push_back({sym.up + 4, top, sym.up + 4 + w, top + line_px - 1});
            top += line_px;
        }
        add_wire(l, 0, 0, 0, sy);
        add_wire(l, 0, sy + sym.len, 0, l.len);
    }
    l.parts.push_back(std::move(p));
    return l;
}

struct ArmContext {
    const Network& net;
    const SchematicLabels& labels;
    double source_ohms = 0;
    double load_ohms = 0;
};

// The parts drawn that are no element of the network.
constexpr int source_part = -1;
constexpr int load_part = -2;
constexpr int mark_part = -3; // where a row goes on in the next

constexpr double wrap_px = 720; // a wider ladder goes on in rows below
constexpr std::size_t max_rows = 4;

Layout arm_layout(const Arm& a, bool vertical, const ArmContext& c)
{
    if (a.kind == Arm::Kind::Part) {
        const std::size_t i = static_cast<std::size_t>(a.element);
        return part_layout(symbol_of(c.net.elements[i].kind), a.element, c.labels.lines[i], vertical);
    }
    std::vector<Layout> members;
    for (const Arm& m : a.members)
        members.push_back(arm_layout(m, vertical, c));
    Layout l;
    if (a.kind == Arm::Kind::Series) {
        for (const Layout& m : members) {
            if (vertical)
                shift(l, m, 0, l.len);
            else
                shift(l, m, l.len, 0);
            l.len += m.len;
        }
        return l;
    }
    // Parallel: the members side by side between two rails, the first on
    // the arm's own wire.
    double longest = 0;
    for (const Layout& m : members)
        longest = std::max(longest, m.len);
    l.len = longest + 2 * rail + 2 * pad;
    double across = 0; // where the next member's wire lies
    double reach = 0;  // how far the members so far reach across
    for (std::size_t k = 0; k < members.size(); ++k) {
        const Layout& m = members[k];
        const Rect e = extent(m);
        if (k > 0)
            across = reach + clearance + 2 - (vertical ? e.x0 : e.y0);
        const double along = rail + pad + (longest - m.len) / 2;
        if (vertical) {
            shift(l, m, across, along);
            add_wire(l, across, rail, across, along);
            add_wire(l, across, along + m.len, across, l.len - rail);
            reach = across + e.x1;
        } else {
            shift(l, m, along, across);
            add_wire(l, rail, across, along, across);
            add_wire(l, along + m.len, across, l.len - rail, across);
            reach = across + e.y1;
        }
    }
    if (vertical) {
        add_wire(l, 0, 0, 0, rail);
        add_wire(l, 0, l.len - rail, 0, l.len);
        add_wire(l, 0, rail, across, rail);
        add_wire(l, 0, l.len - rail, across, l.len - rail);
    } else {
        add_wire(l, 0, 0, rail, 0);
        add_wire(l, l.len - rail, 0, l.len, 0);
        add_wire(l, rail, 0, rail, across);
        add_wire(l, l.len - rail, 0, l.len - rail, across);
    }
    return l;
}

// The least x from at that keeps every rect of item clear of those placed.
double free_x(const std::vector<Rect>& placed, const std::vector<Rect>& item, double at)
{
    for (bool moved_on = true; moved_on;) {
        moved_on = false;
        for (const Rect& r : item) {
            const Rect here = moved(r, at, 0);
            for (const Rect& p : placed) {
                if (overlap(here, p)) {
                    at += p.x1 + clearance - here.x0 + 0.5;
                    moved_on = true;
                    break;
                }
            }
            if (moved_on)
                break;
        }
    }
    return at;
}

void ground_at(Layout& l, double x, double y)
{
    add_wire(l, x, y, x, y + 6);
    l.wires.push_back({x - 8, y + 6, "h16m-13 3h10m-7 3h4"});
    l.rects.push_back({x - 8, y, x + 8, y + 12});
}

std::string refs_of(const ElementRefs& r, const NetElement& e)
{
    if (e.kind == ElementKind::Capacitor)
        return r.c;
    if (e.kind == ElementKind::Inductor)
        return r.l;
    return r.l + " " + r.c;
}

// Nodes first to last of the ladder in one row along y = 0: the source
// before node 0 or, when in names a mark, that mark and the series arm
// that leads to node first; the load after the last node or the mark out.
Layout ladder_row(const ArmContext& c, const LadderShape& shape, std::size_t first, std::size_t last,
                  const std::string& in, const std::string& out, std::vector<double>& node_x)
{
    Layout all;
    double cursor = 0;
    if (first == 0) {
        // The source: a generator to ground and its resistance to port 1.
        add_wire(all, 0, 0, 0, 21);
        all.wires.push_back({-10, 31, "a10 10 0 1 0 20 0a10 10 0 1 0 -20 0m4 0q3 -6 6 0t6 0"});
        all.rects.push_back({-10, 21, 10, 41});
        ground_at(all, 0, 41);
        add_wire(all, 0, 0, 12, 0);
        const Layout rs = part_layout(resistor(), source_part, {"Rs " + si_text(c.source_ohms, "Ω")}, false);
        shift(all, rs, 12, 0);
        cursor = 12 + rs.len;
    } else {
        const Layout mark = part_layout(connector(), mark_part, {in}, false);
        shift(all, mark, 0, 0);
        const Layout arm = arm_layout(shape.series[first - 1], false, c);
        const double at = free_x(all.rects, arm.rects, mark.len + 6);
        add_wire(all, mark.len, 0, at, 0);
        shift(all, arm, at, 0);
        cursor = at + arm.len;
    }
    for (std::size_t i = first; i <= last; ++i) {
        double x = cursor;
        if (shape.has_shunt[i]) {
            Layout arm = arm_layout(shape.shunt[i], true, c);
            ground_at(arm, 0, arm.len);
            x = free_x(all.rects, arm.rects, cursor);
            add_wire(all, cursor, 0, x, 0);
            shift(all, arm, x, 0);
            all.dots.push_back({x, 0});
        } else if (i == 0 || i + 1 == shape.nodes.size() || i == first || i == last) {
            all.dots.push_back({x, 0});
        }
        node_x[i] = x;
        cursor = x;
        if (i == last)
            break;
        const Layout arm = arm_layout(shape.series[i], false, c);
        const double at = free_x(all.rects, arm.rects, x + 6);
        add_wire(all, x, 0, at, 0);
        shift(all, arm, at, 0);
        cursor = at + arm.len;
    }
    if (last + 1 == shape.nodes.size()) {
        // The load at port 2.
        Layout rl = part_layout(resistor(), load_part, {"RL " + si_text(c.load_ohms, "Ω")}, true);
        ground_at(rl, 0, rl.len);
        const double x = free_x(all.rects, rl.rects, cursor + 14);
        add_wire(all, cursor, 0, x, 0);
        shift(all, rl, x, 0);
    } else {
        const Layout mark = part_layout(connector(), mark_part, {out}, false);
        const double x = free_x(all.rects, mark.rects, cursor + 14);
        add_wire(all, cursor, 0, x, 0);
        shift(all, mark, x, 0);
    }
    return all;
}

} // namespace

double label_width(const std::string& text)
{
    // DejaVu Sans advance widths in em, rounded up; other sans-serif faces
    // are narrower.
    double em = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch >= 0x80) {
            // A UTF-8 sequence: µ, Ω, × and the like, counted once.
            while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80)
                ++i;
            em += 0.84;
        } else if (ch == ' ' || ch == '.' || ch == ',' || ch == ':' || ch == 'i' || ch == 'l' || ch == 'I' ||
                   ch == 'j' || ch == 'f' || ch == 't' || ch == 'r' || ch == '-' || ch == '(' || ch == ')') {
            em += 0.42;
        } else if (ch == 'm' || ch == 'w' || ch == 'M' || ch == 'W' || ch == '%') {
            em += 0.98;
        } else if (ch >= 'A' && ch <= 'Z') {
            em += 0.78;
        } else {
            em += 0.66;
        }
    }
    return em * font_px + 2;
}

SchematicLabels exact_labels(const Network& net, const std::vector<ElementRefs>& refs)
{
    SchematicLabels out;
    for (std::size_t i = 0; i < net.elements.size(); ++i) {
        const NetElement& e = net.elements[i];
        std::vector<std::string> lines;
        if (e.l.present)
            lines.push_back(refs[i].l + " " + si_text(e.l.value, "H"));
        if (e.c.present)
            lines.push_back(refs[i].c + " " + si_text(e.c.value, "F"));
        out.lines.push_back(lines);
    }
    return out;
}

SchematicPicture schematic_svg(const Network& net, const LadderShape& shape,
                               const std::vector<ElementRefs>& refs, const SchematicLabels& labels,
                               double source_ohms, double load_ohms)
{
    const ArmContext c{net, labels, source_ohms, load_ohms};
    const std::size_t last = shape.nodes.size() - 1;
    std::vector<double> node_x(shape.nodes.size(), 0);
    Layout all = ladder_row(c, shape, 0, last, "", "", node_x);
    // A long ladder goes on in rows below, each split at a node, joined by
    // lettered marks.
    const Rect one = extent(all);
    const std::size_t rows = std::min<std::size_t>(
        {max_rows, last + 1, static_cast<std::size_t>(std::ceil((one.x1 - one.x0) / wrap_px))});
    if (rows > 1) {
        std::vector<std::size_t> ends;
        std::size_t from = 0;
        for (std::size_t r = 1; r < rows; ++r) {
            const double want =
                one.x0 + (one.x1 - one.x0) * static_cast<double>(r) / static_cast<double>(rows);
            if (from >= last)
                break; // no node left to split at
            std::size_t best = from;
            for (std::size_t k = from; k < last; ++k)
                if (std::fabs(node_x[k] - want) < std::fabs(node_x[best] - want))
                    best = k;
            if (!ends.empty() && best <= ends.back())
                continue;
            ends.push_back(best);
            from = best + 1;
        }
        ends.push_back(last);
        all = Layout{};
        std::size_t first = 0;
        for (std::size_t r = 0; r < ends.size(); ++r) {
            const std::string in = r == 0 ? "" : std::string(1, static_cast<char>('A' + r - 1));
            const std::string out = r + 1 == ends.size() ? "" : std::string(1, static_cast<char>('A' + r));
            const Layout row = ladder_row(c, shape, first, ends[r], in, out, node_x);
            const double dy = r == 0 ? 0 : extent(all).y1 + 18 - extent(row).y0;
            shift(all, row, 0, dy);
            first = ends[r] + 1;
        }
    }
    const Rect e = extent(all);
    const double margin = 6;
    const double dx = margin - e.x0;
    const double dy = margin - e.y0;
    SchematicPicture pic;
    pic.width = std::ceil(e.x1 - e.x0 + 2 * margin);
    pic.height = std::ceil(e.y1 - e.y0 + 2 * margin);
    std::vector<std::string>& o = pic.lines;
    o.push_back("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"schematic\" role=\"img\" "
                "aria-label=\"Schematic\" viewBox=\"0 0 " +
                num(pic.width) + " " + num(pic.height) + "\" width=\"" + num(pic.width * 1.5) +
                "\" height=\"" + num(pic.height * 1.5) +
                "\" font-family=\"'DejaVu Sans', 'Liberation Sans', Arial, sans-serif\" font-size=\"" +
                num(font_px) + "\">");
    o.push_back("<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>");
    o.push_back("<g fill=\"none\" stroke=\"#000\" stroke-width=\"1.4\" stroke-linecap=\"square\">");
    std::string wires;
    for (const Wire& w : all.wires)
        wires += "M" + num(w.x + dx) + " " + num(w.y + dy) + w.path;
    o.push_back("<path class=\"wire\" d=\"" + wires + "\"/>");
    o.push_back("</g>");
    for (const auto& [x, y] : all.dots)
        o.push_back("<circle class=\"node\" cx=\"" + num(x + dx) + "\" cy=\"" + num(y + dy) +
                    "\" r=\"2.2\"/>");

    auto symbol_text = [&](const Placed& p) {
        std::string s = "<path fill=\"none\" stroke=\"#000\" stroke-width=\"1.4\" transform=\"translate(" +
                        num(p.x + dx) + " " + num(p.y + dy) + ")" + (p.vertical ? " rotate(90)" : "") +
                        "\" d=\"" + p.symbol.path + "\"/>";
        return s;
    };
    auto label_text = [&](const Label& l) {
        return "<text class=\"label\" x=\"" + num(l.x + dx + 1) + "\" y=\"" + num(l.y + dy + 9.5) + "\">" +
               xml_escaped(l.text) + "</text>";
    };
    // The groups in the netlist's order, one per statement.
    std::map<int, const Placed*> by_element;
    std::vector<const Placed*> others;
    for (const Placed& p : all.parts) {
        if (p.element >= 0)
            by_element[p.element] = &p;
        else
            others.push_back(&p);
    }
    for (const auto& [index, p] : by_element) {
        const NetElement& el = net.elements[static_cast<std::size_t>(index)];
        o.push_back("<g class=\"part\" data-ref=\"" + refs_of(refs[static_cast<std::size_t>(index)], el) +
                    "\" data-n1=\"" + std::to_string(el.node1) + "\" data-n2=\"" + std::to_string(el.node2) +
                    "\" data-kind=\"" + xml_escaped(el.keyword) + "\" data-line=\"" +
                    std::to_string(el.line) + "\">");
        o.push_back(symbol_text(*p));
        for (const Label& l : p->labels)
            o.push_back(label_text(l));
        o.push_back("</g>");
    }
    // The terminations, and the marks where the ladder goes on in another
    // row.
    for (const Placed* p : others) {
        if (p->element == mark_part)
            o.push_back("<g class=\"mark\">");
        else
            o.push_back(std::string("<g class=\"termination\" data-ref=\"") +
                        (p->element == source_part ? "Rs" : "RL") + "\">");
        o.push_back(symbol_text(*p));
        for (const Label& l : p->labels)
            o.push_back(label_text(l));
        o.push_back("</g>");
    }
    o.push_back("</svg>");
    return pic;
}

std::vector<std::string> schematic_file(const SchematicPicture& p)
{
    std::vector<std::string> out{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"};
    out.insert(out.end(), p.lines.begin(), p.lines.end());
    return out;
}

} // namespace tvx
