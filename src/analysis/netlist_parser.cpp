#include "analysis/netlist_parser.h"

#include <charconv>
#include <cmath>
#include <map>
#include <numeric>
#include <vector>

namespace tvx {

namespace {

// Thrown inside the reader and turned into its result.
struct ReadError {
    int line;
    std::string message;
};

constexpr std::size_t max_elements = 5000;
constexpr std::size_t max_nodes = 200;
constexpr int max_node_number = 999999;

enum class Quantity { Capacitance, Inductance, Frequency };

enum class Section { Top, Var, Dim, Circuit, Out, Freq, Grid, Opt };

struct Units {
    double freq = 1e6;  // MHz
    double ind = 1e-9;  // nH
    double cap = 1e-12; // pF
};

std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& ch : out) {
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    }
    return out;
}

bool is_blank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\f' || ch == '\v';
}

std::vector<std::string_view> split_words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i]))
            ++i;
        std::size_t start = i;
        while (i < line.size() && !is_blank(line[i]))
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A word of the file as a message shows it: printable ASCII only, cut short.
std::string shown(std::string_view word)
{
    constexpr std::size_t longest = 24;
    std::string out = "\"";
    for (std::size_t i = 0; i < word.size() && i < longest; ++i) {
        const char ch = word[i];
        out += (ch >= 32 && ch < 127) ? ch : '?';
    }
    if (word.size() > longest)
        out += "...";
    return out + "\"";
}

// A decimal number at the start of text (sign, digits, point, exponent);
// what follows it is the suffix.
bool split_number(std::string_view text, double& value, std::string_view& suffix)
{
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        i = 1;
    const std::size_t digits_start = i;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    auto is_digit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t k = i + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-'))
            ++k;
        if (is_digit(k)) {
            i = k;
            while (is_digit(i))
                ++i;
        }
    }
    double v = 0;
    const char* first = text.data() + digits_start;
    const char* last = text.data() + i;
    auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ec != std::errc() || ptr != last || !std::isfinite(v))
        return false;
    value = negative ? -v : v;
    suffix = text.substr(i);
    return true;
}

// The factor of a unit word; 0 when it is not a unit of that quantity.
double unit_factor(std::string_view word, Quantity q)
{
    struct Unit {
        const char* name;
        double factor;
    };
    static const Unit capacitance[] = {{"F", 1}, {"UF", 1e-6}, {"NF", 1e-9}, {"PF", 1e-12}, {"FF", 1e-15}};
    static const Unit inductance[] = {{"H", 1}, {"MH", 1e-3}, {"UH", 1e-6}, {"NH", 1e-9}, {"PH", 1e-12}};
    static const Unit frequency[] = {{"HZ", 1}, {"KHZ", 1e3}, {"MHZ", 1e6}, {"GHZ", 1e9}};
    const std::string u = upper(word);
    auto find = [&](const auto& table) {
        for (const Unit& unit : table) {
            if (u == unit.name)
                return unit.factor;
        }
        return 0.0;
    };
    switch (q) {
    case Quantity::Capacitance: return find(capacitance);
    case Quantity::Inductance: return find(inductance);
    case Quantity::Frequency: return find(frequency);
    }
    return 0;
}

const char* quantity_name(Quantity q)
{
    switch (q) {
    case Quantity::Capacitance: return "a capacitance";
    case Quantity::Inductance: return "an inductance";
    case Quantity::Frequency: return "a frequency";
    }
    return "";
}

// A value with an optional unit after it; without one it is in the file's
// DIM unit.  Returns the value in SI units.
double quantity_value(std::string_view text, Quantity q, const Units& units, int line)
{
    double v = 0;
    std::string_view suffix;
    if (!split_number(text, v, suffix))
        throw ReadError{line, shown(text) + " is not a number"};
    double factor = 0;
    if (suffix.empty()) {
        factor = q == Quantity::Capacitance ? units.cap : q == Quantity::Inductance ? units.ind : units.freq;
    } else {
        factor = unit_factor(suffix, q);
        if (factor == 0)
            throw ReadError{line, shown(text) + " is not " + quantity_name(q) + " (unknown unit " +
                                      shown(suffix) + ")"};
    }
    return v * factor;
}

double plain_number(std::string_view text, int line)
{
    double v = 0;
    std::string_view suffix;
    if (!split_number(text, v, suffix) || !suffix.empty())
        throw ReadError{line, shown(text) + " is not a number"};
    return v;
}

int node_number(std::string_view text, int line)
{
    if (text.empty() || text.size() > 6)
        throw ReadError{line, shown(text) + " is not a node number"};
    int n = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9')
            throw ReadError{line, shown(text) + " is not a node number"};
        n = n * 10 + (ch - '0');
    }
    if (n > max_node_number)
        throw ReadError{line, shown(text) + " is not a node number"};
    return n;
}

bool is_element_keyword(const std::string& key)
{
    return key == "CAP" || key == "IND" || key == "SLC" || key == "PLC" || key == "PLCQ";
}

bool is_two_port_keyword(const std::string& key)
{
    const std::string tail = ":2POR";
    return key == "DEF2P" ||
           (key.size() > tail.size() && key.compare(key.size() - tail.size(), tail.size(), tail) == 0);
}

// The KEY=value pairs after the nodes: joined (C=1.5), separated (C= 1.5).
struct Param {
    std::string key;
    std::string_view value;
};

std::vector<Param> params_of(const std::vector<std::string_view>& words, int line)
{
    std::vector<Param> out;
    for (std::size_t i = 3; i < words.size(); ++i) {
        const std::string_view w = words[i];
        const std::size_t eq = w.find('=');
        if (eq == std::string_view::npos || eq == 0)
            throw ReadError{line, "unexpected " + shown(w) + " (values are written as C=, L=, Q=, F=)"};
        Param p{upper(w.substr(0, eq)), w.substr(eq + 1)};
        if (p.value.empty()) {
            if (i + 1 >= words.size() || words[i + 1].find('=') != std::string_view::npos)
                throw ReadError{line, "no value after " + shown(w)};
            p.value = words[++i];
        }
        out.push_back(p);
    }
    return out;
}

NetElement element_of(const std::string& key, const std::vector<std::string_view>& words, const Units& units,
                      int line)
{
    NetElement e;
    e.line = line;
    e.keyword = key;
    if (key == "CAP")
        e.kind = ElementKind::Capacitor;
    else if (key == "IND")
        e.kind = ElementKind::Inductor;
    else if (key == "SLC")
        e.kind = ElementKind::SeriesLC;
    else
        e.kind = ElementKind::ParallelLC;
    if (words.size() < 3)
        throw ReadError{line, key + " needs two node numbers"};
    e.node1 = node_number(words[1], line);
    e.node2 = node_number(words[2], line);
    if (e.node1 == e.node2)
        throw ReadError{line, key + " has both ends on node " + std::to_string(e.node1)};

    Reactance* last = nullptr;
    for (const Param& p : params_of(words, line)) {
        if (p.key == "L" || p.key == "C") {
            const bool is_l = p.key == "L";
            Reactance& r = is_l ? e.l : e.c;
            if (r.present)
                throw ReadError{line, key + " has two " + p.key + "= values"};
            r.present = true;
            r.value =
                quantity_value(p.value, is_l ? Quantity::Inductance : Quantity::Capacitance, units, line);
            last = &r;
        } else if (p.key == "Q" || p.key == "F" || p.key == "MOD") {
            if (!last)
                throw ReadError{line, p.key + "= must follow the L= or C= it belongs to"};
            if (p.key == "Q") {
                last->q = plain_number(p.value, line);
                if (!(last->q >= 1e-3) || last->q > 1e12)
                    throw ReadError{line, "Q= " + shown(p.value) + " is not a Q from 0.001 to 1e12"};
            } else if (p.key == "F") {
                last->q_hz = quantity_value(p.value, Quantity::Frequency, units, line);
                if (!(last->q_hz >= 1) || last->q_hz > 1e15)
                    throw ReadError{line,
                                    "F= " + shown(p.value) + " is not a frequency from 1 Hz to 1e15 Hz"};
            } else {
                plain_number(p.value, line); // the Q model: losses are taken as fixed resistances
            }
        } else {
            throw ReadError{line, "unknown value " + shown(p.key + "=") + " in " + key};
        }
    }

    const bool wants_l = e.kind != ElementKind::Capacitor;
    const bool wants_c = e.kind != ElementKind::Inductor;
    if (e.l.present && !wants_l)
        throw ReadError{line, "CAP takes C=, not L="};
    if (e.c.present && !wants_c)
        throw ReadError{line, "IND takes L=, not C="};
    if (wants_l && !e.l.present)
        throw ReadError{line, key + " has no L= value"};
    if (wants_c && !e.c.present)
        throw ReadError{line, key + " has no C= value"};
    for (const Reactance* r : {&e.l, &e.c}) {
        if (r->q > 0 && r->q_hz == 0)
            throw ReadError{line, "a Q= needs the F= where it holds"};
    }
    // Far beyond any part, and kept where the nodal equations stay finite.
    auto out_of_range = [](double v, double smallest, double largest) {
        return v != 0 && (std::fabs(v) < smallest || std::fabs(v) > largest);
    };
    // The upper limits take the normalised design (1 rad/s) from 1 ohm (its
    // capacitors) to 1e9 ohms (its coils).
    if (out_of_range(e.l.value, 1e-15, 1e10) || out_of_range(e.c.value, 1e-18, 10))
        throw ReadError{line, key + " has a value out of range (1e-6 nH to 1e10 H, 1e-6 pF to 10 F)"};
    if (e.l.present && e.l.value == 0 && e.kind != ElementKind::SeriesLC)
        throw ReadError{line, key + " with L=0 is a short circuit"};
    return e;
}

void read_comment(std::string_view text, Network& net)
{
    const std::vector<std::string_view> w = split_words(text);
    double v = 0;
    std::string_view suffix;
    for (std::size_t i = 0; i + 1 < w.size(); ++i) {
        const std::string key = upper(w[i]);
        if (key == "TYPE:")
            net.type = upper(w[i + 1]);
        else if (key == "FO:" && split_number(w[i + 1], v, suffix) && suffix.empty() && v >= 0)
            net.fo_hz = v * 1e6;
        else if (key == "RIPPLE:" && split_number(w[i + 1], v, suffix) && suffix.empty() && v >= 0)
            net.ripple_db = v;
    }
    if (w.size() >= 4 && upper(w[0]) == "LOAD" && upper(w[1]) == "R" && w[2] == "=" &&
        split_number(w[3], v, suffix) && suffix.empty() && v > 0)
        net.stated_load = v;
    if (w.size() >= 5 && upper(w[0]) == "THIS" && upper(w[1]) == "FILTER" && upper(w[2]) == "IS" &&
        split_number(w[3], v, suffix) && suffix.empty() && v > 0 && upper(w[4]) == "OHMS")
        net.design_ohms = v;
}

void read_dim_line(const std::vector<std::string_view>& words, Units& units, int line)
{
    const std::string q = upper(words[0]);
    if (words.size() < 2)
        throw ReadError{line, "the DIM line " + shown(words[0]) + " names no unit"};
    struct Target {
        const char* name;
        Quantity quantity;
        double Units::*slot;
    };
    static const Target targets[] = {{"FREQ", Quantity::Frequency, &Units::freq},
                                     {"IND", Quantity::Inductance, &Units::ind},
                                     {"CAP", Quantity::Capacitance, &Units::cap}};
    for (const Target& t : targets) {
        if (q == t.name) {
            const double f = unit_factor(words[1], t.quantity);
            if (f == 0)
                throw ReadError{line, "unknown unit " + shown(words[1]) + " for " + t.name};
            units.*t.slot = f;
            return;
        }
    }
    static const char* others[] = {"RES", "COND", "LNG", "TIME", "ANG"};
    for (const char* o : others) {
        if (q == o)
            return;
    }
    throw ReadError{line, "unknown DIM line " + shown(words[0])};
}

void read_sweep(const std::vector<std::string_view>& words, const Units& units, Network& net, int line)
{
    if (words.size() < 3 || net.sweep_to_hz > 0)
        return;
    const double from = quantity_value(words[1], Quantity::Frequency, units, line);
    const double to = quantity_value(words[2], Quantity::Frequency, units, line);
    if (from > 0 && to > from) {
        net.sweep_from_hz = from;
        net.sweep_to_hz = to;
    }
}

// Every node must be reached from the ports, and every node other than a
// port and ground must join at least two elements: one that only one
// element reaches leaves that element hanging open.
void check_connections(const Network& net, int ports_line)
{
    std::map<int, int> index; // node number -> compact index
    auto id = [&](int node) {
        auto [it, fresh] = index.emplace(node, static_cast<int>(index.size()));
        return it->second;
    };
    for (const NetElement& e : net.elements) {
        id(e.node1);
        id(e.node2);
    }
    if (index.size() > max_nodes)
        throw ReadError{ports_line, "more than " + std::to_string(max_nodes) + " nodes"};
    for (int port : {net.port1, net.port2}) {
        if (index.find(port) == index.end())
            throw ReadError{ports_line,
                            "port node " + std::to_string(port) + " is not joined to any element"};
    }
    std::vector<int> parent(index.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    std::vector<int> ends(index.size(), 0);
    for (const NetElement& e : net.elements) {
        ++ends[index[e.node1]];
        ++ends[index[e.node2]];
        // Ground is the reference, not a path between the ports.
        if (e.node1 != 0 && e.node2 != 0)
            parent[root(index[e.node1])] = root(index[e.node2]);
    }
    for (const NetElement& e : net.elements) {
        for (int node : {e.node1, e.node2}) {
            if (node == 0 || node == net.port1 || node == net.port2)
                continue;
            if (ends[index[node]] < 2)
                throw ReadError{e.line,
                                "node " + std::to_string(node) + " is open: no other element joins it"};
        }
    }
    if (root(index[net.port1]) != root(index[net.port2]))
        throw ReadError{ports_line, "no path of elements joins port " + std::to_string(net.port1) +
                                        " to port " + std::to_string(net.port2) + ": the network is open"};
    for (const NetElement& e : net.elements) {
        for (int node : {e.node1, e.node2}) {
            if (node != 0 && root(index[node]) != root(index[net.port1]))
                throw ReadError{e.line, "node " + std::to_string(node) + " is not connected to the ports"};
        }
    }
}

Network read_lines(std::string_view bytes)
{
    Network net;
    Units units;
    Section section = Section::Top;
    bool circuit_seen = false;
    int circuit_line = 0;
    int ports_line = 0;
    int line_no = 0;
    int last_line = 0;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string_view line = bytes.substr(pos, end - pos);
        pos = end;
        if (pos < bytes.size()) {
            pos += (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ? 2 : 1;
        }
        ++line_no;

        std::vector<std::string_view> words = split_words(line);
        if (words.empty())
            continue;
        last_line = line_no;
        const char first = words[0][0];
        if (first == '!' || first == '*') {
            const std::size_t marker = line.find(first);
            read_comment(line.substr(marker + 1), net);
            continue;
        }
        // A "!" starts a comment at the end of a Touchstone line.
        for (std::size_t i = 1; i < words.size(); ++i) {
            if (words[i][0] == '!') {
                words.resize(i);
                break;
            }
        }
        const std::string key = upper(words[0]);

        const bool dim_unit_line = section == Section::Dim && words.size() >= 2;
        if (!dim_unit_line) {
            Section next = section;
            bool is_section = true;
            if (key == "VAR")
                next = Section::Var;
            else if (key == "DIM")
                next = Section::Dim;
            else if (key == "CKT" || key == "BLK") {
                if (circuit_seen)
                    throw ReadError{line_no, "a second " + key + " block"};
                circuit_seen = true;
                circuit_line = line_no;
                net.form = key == "CKT" ? NetlistForm::Touchstone : NetlistForm::Ard;
                next = Section::Circuit;
            } else if (key == "OUT")
                next = Section::Out;
            else if (key == "FREQ")
                next = Section::Freq;
            else if (key == "GRID")
                next = Section::Grid;
            else if (key == "OPT")
                next = Section::Opt;
            else if (key == "END")
                next = Section::Top;
            else
                is_section = false;
            if (is_section) {
                section = next;
                continue;
            }
        }

        switch (section) {
        case Section::Top:
            throw ReadError{line_no, "not a netlist: " + shown(words[0]) + " is no netlist keyword"};
        case Section::Var:
        case Section::Out:
        case Section::Grid:
        case Section::Opt: break;
        case Section::Dim: read_dim_line(words, units, line_no); break;
        case Section::Freq:
            if (key == "SWEEP" || key == "STEP" || key == "ESTEP" || key == "LSTEP")
                read_sweep(words, units, net, line_no);
            break;
        case Section::Circuit:
            if (is_element_keyword(key)) {
                if (net.elements.size() >= max_elements)
                    throw ReadError{line_no, "more than " + std::to_string(max_elements) + " elements"};
                net.elements.push_back(element_of(key, words, units, line_no));
            } else if (is_two_port_keyword(key)) {
                if (ports_line != 0)
                    throw ReadError{line_no, "a second two-port definition"};
                if (words.size() < 3)
                    throw ReadError{line_no, shown(words[0]) + " needs two port nodes"};
                net.port1 = node_number(words[1], line_no);
                net.port2 = node_number(words[2], line_no);
                // Both ports on one node is a shunt network: a valid two-port.
                if (net.port1 == 0 || net.port2 == 0)
                    throw ReadError{line_no, "the ports must be nodes other than ground (0)"};
                ports_line = line_no;
            } else {
                throw ReadError{line_no, "unknown statement " + shown(words[0])};
            }
            break;
        }
    }
    if (!circuit_seen)
        throw ReadError{last_line > 0 ? last_line : 1, last_line > 0 ? "not a netlist: no CKT or BLK block"
                                                                     : "not a netlist: the file is empty"};
    if (net.elements.empty())
        throw ReadError{circuit_line, "the circuit block holds no elements"};
    if (ports_line == 0)
        throw ReadError{net.elements.back().line, "no DEF2P (or Fil:2POR) line names the two ports"};
    check_connections(net, ports_line);
    return net;
}

} // namespace

NetlistRead read_netlist(std::string_view bytes)
{
    NetlistRead r;
    try {
        r.net = read_lines(bytes);
        r.ok = true;
    } catch (const ReadError& e) {
        r.ok = false;
        r.line = e.line;
        r.message = e.message;
    }
    return r;
}

} // namespace tvx
