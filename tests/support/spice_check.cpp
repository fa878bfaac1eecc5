#include "support/spice_check.h"
#include "support/file_bytes.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace spice {

namespace {

// --- Text helpers ----------------------------------------------------------

std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s)
{
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    const std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

std::vector<std::string> split_words(const std::string& s)
{
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// The whole of text as a finite number, or nothing.
std::optional<double> number(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    const char* first = text.data();
    const char* last = first + text.size();
    if (*first == '+')
        ++first; // from_chars takes no plus sign
    double v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::string number_text(double v)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

bool is_node(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Node names as the netlist writes them ("007" is node 7).
std::string node_name(const std::string& s)
{
    const std::size_t nz = s.find_first_not_of('0');
    return nz == std::string::npos ? "0" : s.substr(nz);
}

// --- Building the circuit --------------------------------------------------
// A front end reads statements into parts (a value with its optional Q and
// the frequency the Q holds at), already in SI units; the builder turns the
// parts into elements.  A second netlist dialect needs only its own reader.

struct Part {
    char kind = 'C';  // 'L' or 'C'
    double value = 0; // henries or farads
    std::optional<double> q;
    std::optional<double> q_hz;
};

struct Builder {
    Circuit& c;
    int line = 0;
    int internal = 0;

    std::string new_node() { return "i" + std::to_string(line) + "_" + std::to_string(++internal); }

    void element(char kind, const std::string& a, const std::string& b, double value)
    {
        c.elements.push_back(Element{kind, a, b, value, line});
    }

    // A part between a and b, with its loss as a series resistance.
    void part(const Part& p, const std::string& a, const std::string& b)
    {
        if (!p.q) {
            element(p.kind, a, b, p.value);
            return;
        }
        const double w = 2 * std::numbers::pi * *p.q_hz;
        const double r = p.kind == 'L' ? w * p.value / *p.q : 1 / (w * p.value * *p.q);
        const std::string mid = new_node();
        element(p.kind, a, mid, p.value);
        element('R', mid, b, r);
    }

    void parallel(const std::vector<Part>& parts, const std::string& a, const std::string& b)
    {
        for (const Part& p : parts)
            part(p, a, b);
    }

    void series(const std::vector<Part>& parts, const std::string& a, const std::string& b)
    {
        std::string from = a;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            const std::string to = k + 1 == parts.size() ? b : new_node();
            part(parts[k], from, to);
            from = to;
        }
    }
};

// --- Touchstone front end --------------------------------------------------

struct Units {
    std::map<std::string, double> scale; // quantity ("FREQ", "IND", ...) -> SI factor
};

std::optional<double> unit_factor(const std::string& quantity, const std::string& unit)
{
    static const std::map<std::string, std::map<std::string, double>> table = {
        {"FREQ", {{"HZ", 1}, {"KHZ", 1e3}, {"MHZ", 1e6}, {"GHZ", 1e9}}},
        {"IND", {{"H", 1}, {"MH", 1e-3}, {"UH", 1e-6}, {"NH", 1e-9}, {"PH", 1e-12}}},
        {"CAP", {{"F", 1}, {"MF", 1e-3}, {"UF", 1e-6}, {"NF", 1e-9}, {"PF", 1e-12}, {"FF", 1e-15}}},
        {"RES", {{"OH", 1}, {"KOH", 1e3}, {"MOH", 1e6}}},
    };
    const auto q = table.find(quantity);
    if (q == table.end())
        return std::nullopt;
    const auto u = q->second.find(unit);
    if (u == q->second.end())
        return std::nullopt;
    return u->second;
}

// "NAME=value" or "NAME=" followed by the value as the next word.
struct Param {
    std::string name;
    double value = 0;
};

// The value text of a parameter as a number; an error text when it is not
// one.  Each dialect reads its values its own way.
using ValueReader = std::string (*)(const std::string& name, const std::string& text, double& value);

std::string plain_value(const std::string&, const std::string& text, double& value)
{
    const std::optional<double> v = number(text);
    if (!v)
        return "\"" + text + "\" is not a number";
    value = *v;
    return {};
}

std::string read_params(const std::vector<std::string>& words, std::size_t from, std::vector<Param>& out,
                        ValueReader read_value = plain_value)
{
    for (std::size_t k = from; k < words.size(); ++k) {
        const std::size_t eq = words[k].find('=');
        if (eq == std::string::npos || eq == 0)
            return "\"" + words[k] + "\" is not NAME=value";
        const std::string name = upper(words[k].substr(0, eq));
        std::string text = words[k].substr(eq + 1);
        if (text.empty()) {
            if (k + 1 == words.size())
                return "no value after \"" + words[k] + "\"";
            text = words[++k];
        }
        Param p{name, 0};
        if (std::string e = read_value(name, text, p.value); !e.empty())
            return e;
        out.push_back(p);
    }
    return {};
}

// The SI factor of a quantity's DIM unit; the first one missing is noted in
// error.
double unit_scale(const Units& u, const std::string& quantity, std::string& error)
{
    const auto it = u.scale.find(quantity);
    if (it != u.scale.end())
        return it->second;
    if (error.empty())
        error = "no unit for " + quantity + " in the DIM block";
    return 1;
}

// Groups L= and C= values with the Q=, F= and MOD= that follow each.
std::string read_parts(const std::vector<Param>& params, const Units& u, std::vector<Part>& parts)
{
    std::string error;
    for (const Param& p : params) {
        if (p.name == "L" || p.name == "C") {
            const double f = unit_scale(u, p.name == "L" ? "IND" : "CAP", error);
            parts.push_back(Part{p.name[0], p.value * f, std::nullopt, std::nullopt});
            continue;
        }
        if (parts.empty())
            return p.name + "= before any L= or C=";
        Part& last = parts.back();
        if (p.name == "Q") {
            if (last.q)
                return "two Q= for one " + std::string(1, last.kind);
            if (p.value == 0)
                return "Q=0";
            last.q = p.value;
        } else if (p.name == "F") {
            if (last.q_hz)
                return "two F= for one " + std::string(1, last.kind);
            last.q_hz = p.value * unit_scale(u, "FREQ", error);
            if (*last.q_hz <= 0)
                return "F= must be above 0";
        } else if (p.name == "MOD") {
            // Model 2: the loss resistance found at F holds over the sweep.
            if (p.value != 2)
                return "MOD=" + number_text(p.value) + " is not modelled";
        } else {
            return "unknown parameter " + p.name + "=";
        }
    }
    for (const Part& p : parts)
        if (p.q.has_value() != p.q_hz.has_value())
            return "Q= needs F= and F= needs Q=";
    return error;
}

// The parts a statement must have: kinds in any order, with or without Q.
std::string expect_parts(const std::vector<Part>& parts, const std::string& kinds, bool with_q)
{
    std::string got;
    for (const Part& p : parts)
        got += p.kind;
    std::string want = kinds;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    if (got != want)
        return "needs " + kinds + " values, has \"" + got + "\"";
    for (const Part& p : parts)
        if (p.q.has_value() != with_q)
            return with_q ? "needs a Q for each part" : "takes no Q";
    return {};
}

std::string ckt_statement(Builder& b, const std::vector<std::string>& w, const Units& u)
{
    const std::string key = upper(w[0]);
    if (key == "DEF2P") {
        if (w.size() < 3 || w.size() > 4 || !is_node(w[1]) || !is_node(w[2]))
            return "DEF2P needs two nodes";
        if (!b.c.port1.empty())
            return "a second DEF2P";
        b.c.port1 = node_name(w[1]);
        b.c.port2 = node_name(w[2]);
        // Both ports on one node is a single shunt element.
        if (b.c.port1 == "0" || b.c.port2 == "0")
            return "a DEF2P port on ground";
        return {};
    }
    struct Form {
        const char* kinds;
        bool with_q;
        bool series;
    };
    static const std::map<std::string, Form> forms = {
        {"CAP", {"C", false, false}},  {"IND", {"L", false, false}},  {"SLC", {"LC", false, true}},
        {"PLC", {"LC", false, false}}, {"PLCQ", {"LC", true, false}},
    };
    const auto f = forms.find(key);
    if (f == forms.end())
        return "unknown statement " + key;
    if (w.size() < 3 || !is_node(w[1]) || !is_node(w[2]))
        return key + " needs two nodes";
    const std::string n1 = node_name(w[1]);
    const std::string n2 = node_name(w[2]);
    std::vector<Param> params;
    if (std::string e = read_params(w, 3, params); !e.empty())
        return e;
    std::vector<Part> parts;
    if (std::string e = read_parts(params, u, parts); !e.empty())
        return e;
    if (std::string e = expect_parts(parts, f->second.kinds, f->second.with_q); !e.empty())
        return key + " " + e;
    if (f->second.series)
        b.series(parts, n1, n2);
    else
        b.parallel(parts, n1, n2);
    return {};
}

// "Load r = 25.20 ohms" in any case and spacing.
std::optional<double> load_comment(const std::string& comment)
{
    const std::vector<std::string> w = split_words(upper(comment));
    std::string joined;
    for (const std::string& s : w)
        joined += s + " ";
    const std::string key = "LOAD R";
    if (joined.rfind(key, 0) != 0)
        return std::nullopt;
    std::string rest = trim(joined.substr(key.size()));
    if (rest.empty() || rest[0] != '=')
        return std::nullopt;
    const std::vector<std::string> after = split_words(rest.substr(1));
    if (after.empty())
        return std::nullopt;
    std::string value = after[0];
    const std::size_t ohms = value.find("OHMS");
    if (ohms != std::string::npos)
        value.resize(ohms);
    return number(value);
}

bool is_block(const std::string& key)
{
    static const char* const blocks[] = {"VAR", "EQN",  "DIM",  "CKT", "TERM", "PROC",
                                         "OUT", "FREQ", "GRID", "OPT", "TOL",  "STAT"};
    return std::any_of(std::begin(blocks), std::end(blocks), [&](const char* b) { return key == b; });
}

} // namespace

Circuit parse_touchstone(const std::string& text)
{
    Circuit c;
    Builder b{c};
    Units units;
    std::string block;
    const std::vector<std::string> lines = split_lines(text);
    for (std::size_t k = 0; k < lines.size() && c.error.empty(); ++k) {
        b.line = static_cast<int>(k + 1);
        b.internal = 0;
        std::string line = lines[k];
        const std::size_t bang = line.find('!');
        if (bang != std::string::npos) {
            const std::string comment = trim(line.substr(bang + 1));
            c.comments.push_back(comment);
            if (const std::optional<double> r = load_comment(comment))
                c.load_r = *r;
            line.resize(bang);
        }
        const std::vector<std::string> w = split_words(line);
        if (w.empty())
            continue;
        const std::string key = upper(w[0]);
        std::string error;
        if (w.size() == 1 && is_block(key)) {
            block = key;
        } else if (block == "DIM") {
            if (w.size() != 2) {
                error = "a DIM line is a quantity and a unit";
            } else if (const std::optional<double> f = unit_factor(key, upper(w[1]))) {
                units.scale[key] = *f;
            } else {
                error = "unknown unit \"" + w[1] + "\" for " + key;
            }
        } else if (block == "CKT") {
            error = ckt_statement(b, w, units);
        } else if (block.empty()) {
            error = "a statement before any block";
        }
        if (!error.empty())
            c.error = "line " + std::to_string(k + 1) + " \"" + trim(lines[k]) + "\": " + error;
    }
    if (c.error.empty() && c.port1.empty())
        c.error = "no DEF2P line";
    if (c.error.empty() && c.elements.empty())
        c.error = "no elements";
    return c;
}

namespace {

// --- ARD front end ---------------------------------------------------------

// A value with its unit after it ("318.310pf"), in SI units; the unit is
// needed for L, C and F, and Q has none.
std::string ard_value(const std::string& name, const std::string& text, double& si)
{
    static const std::map<std::string, std::map<std::string, double>> units = {
        {"L", {{"H", 1}, {"MH", 1e-3}, {"UH", 1e-6}, {"NH", 1e-9}, {"PH", 1e-12}}},
        {"C", {{"F", 1}, {"MF", 1e-3}, {"UF", 1e-6}, {"NF", 1e-9}, {"PF", 1e-12}, {"FF", 1e-15}}},
        {"F", {{"HZ", 1}, {"KHZ", 1e3}, {"MHZ", 1e6}, {"GHZ", 1e9}}},
        {"Q", {{"", 1}}},
    };
    const auto u = units.find(name);
    if (u == units.end())
        return "unknown parameter " + name + "=";
    std::size_t end = 0;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
                                 ((text[end] == '-' || text[end] == '+') && end == 0)))
        ++end;
    const std::optional<double> v = number(text.substr(0, end));
    if (!v)
        return "\"" + text + "\" does not start with a number";
    const auto f = u->second.find(upper(text.substr(end)));
    if (f == u->second.end())
        return "\"" + text + "\" has no unit of " + name;
    si = *v * f->second;
    return {};
}

std::string ard_statement(Builder& b, const std::vector<std::string>& w)
{
    const std::string key = upper(w[0]);
    const std::size_t colon = key.find(':');
    if (colon != std::string::npos && key.substr(colon) == ":2POR") {
        if (w.size() != 3 || !is_node(w[1]) || !is_node(w[2]))
            return "the two-port needs two nodes";
        if (!b.c.port1.empty())
            return "a second two-port";
        b.c.port1 = node_name(w[1]);
        b.c.port2 = node_name(w[2]);
        if (b.c.port1 == "0" || b.c.port2 == "0")
            return "a two-port port on ground";
        return {};
    }
    static const std::map<std::string, std::pair<const char*, bool>> forms = {
        {"CAP", {"C", false}}, {"IND", {"L", false}}, {"SLC", {"LC", true}}, {"PLC", {"LC", false}}};
    const auto f = forms.find(key);
    if (f == forms.end())
        return "unknown statement " + key;
    if (w.size() < 3 || !is_node(w[1]) || !is_node(w[2]))
        return key + " needs two nodes";
    std::vector<Param> params;
    if (std::string e = read_params(w, 3, params, ard_value); !e.empty())
        return e;
    // The values are in SI units already.
    const Units si{{{"IND", 1}, {"CAP", 1}, {"FREQ", 1}}};
    std::vector<Part> parts;
    if (std::string e = read_parts(params, si, parts); !e.empty())
        return e;
    const bool with_q = !parts.empty() && parts.front().q.has_value();
    if (std::string e = expect_parts(parts, f->second.first, with_q); !e.empty())
        return key + " " + e;
    if (f->second.second)
        b.series(parts, node_name(w[1]), node_name(w[2]));
    else
        b.parallel(parts, node_name(w[1]), node_name(w[2]));
    return {};
}

} // namespace

Circuit parse_ard(const std::string& text)
{
    Circuit c;
    Builder b{c};
    std::string block;
    const std::vector<std::string> lines = split_lines(text);
    for (std::size_t k = 0; k < lines.size() && c.error.empty(); ++k) {
        b.line = static_cast<int>(k + 1);
        b.internal = 0;
        const std::string line = trim(lines[k]);
        if (!line.empty() && line[0] == '*') {
            const std::string comment = trim(line.substr(1));
            c.comments.push_back(comment);
            if (const std::optional<double> r = load_comment(comment))
                c.load_r = *r;
            continue;
        }
        const std::vector<std::string> w = split_words(line);
        if (w.empty())
            continue;
        const std::string key = upper(w[0]);
        std::string error;
        if (key == "END" && w.size() == 1) {
            if (block.empty())
                error = "END outside a block";
            block.clear();
        } else if (block.empty()) {
            if ((key == "BLK" || key == "FREQ") && w.size() == 1)
                block = key;
            else
                error = "a statement outside BLK and FREQ";
        } else if (block == "BLK") {
            error = ard_statement(b, w);
        } else if (key != "STEP") {
            error = "unknown line in the FREQ block";
        }
        if (!error.empty())
            c.error = "line " + std::to_string(k + 1) + " \"" + line + "\": " + error;
    }
    if (c.error.empty() && !block.empty())
        c.error = "the " + block + " block has no END";
    if (c.error.empty() && c.port1.empty())
        c.error = "no two-port line";
    if (c.error.empty() && c.elements.empty())
        c.error = "no elements";
    return c;
}

Sweep at(std::vector<double> hz)
{
    Sweep s;
    s.kind = Sweep::points;
    s.hz = std::move(hz);
    return s;
}

Sweep log_sweep(double start_hz, double stop_hz, int points_per_decade)
{
    Sweep s;
    s.kind = Sweep::log;
    s.start_hz = start_hz;
    s.stop_hz = stop_hz;
    s.count = points_per_decade;
    return s;
}

Sweep lin_sweep(double start_hz, double stop_hz, int points)
{
    Sweep s;
    s.kind = Sweep::linear;
    s.start_hz = start_hz;
    s.stop_hz = stop_hz;
    s.count = points;
    return s;
}

namespace {

std::string deck_node(const std::string& n)
{
    return n == "0" ? "0" : "n" + n;
}

// One ngspice analysis per line; each writes one block to the data file.
std::vector<std::string> analyses(const std::vector<Sweep>& sweeps)
{
    std::vector<std::string> out;
    for (const Sweep& s : sweeps) {
        switch (s.kind) {
        case Sweep::points:
            for (double f : s.hz)
                out.push_back("ac lin 1 " + number_text(f) + " " + number_text(f));
            break;
        case Sweep::log:
            out.push_back("ac dec " + std::to_string(s.count) + " " + number_text(s.start_hz) + " " +
                          number_text(s.stop_hz));
            break;
        case Sweep::linear:
            out.push_back("ac lin " + std::to_string(s.count) + " " + number_text(s.start_hz) + " " +
                          number_text(s.stop_hz));
            break;
        }
    }
    return out;
}

std::string check_sweeps(const std::vector<Sweep>& sweeps)
{
    if (sweeps.empty())
        return "no frequencies asked";
    for (const Sweep& s : sweeps) {
        if (s.kind == Sweep::points) {
            if (s.hz.empty())
                return "an empty frequency list";
            for (double f : s.hz)
                if (!(f > 0) || !std::isfinite(f))
                    return "frequency " + number_text(f) + " is not above 0";
        } else {
            if (!(s.start_hz > 0) || !(s.stop_hz > s.start_hz) || !std::isfinite(s.stop_hz))
                return "a sweep needs 0 < start < stop";
            if (s.count < (s.kind == Sweep::linear ? 2 : 1))
                return "a sweep needs more points";
        }
    }
    return {};
}

} // namespace

std::string spice_deck(const Circuit& c, double rsource, double rload, const std::vector<Sweep>& sweeps,
                       const std::string& data_file)
{
    std::ostringstream d;
    d << "* netlist check\n";
    d << "VSRC src 0 DC 0 AC 1\n";
    d << "RSRC src " << deck_node(c.port1) << " " << number_text(rsource) << "\n";
    d << "RLOAD " << deck_node(c.port2) << " 0 " << number_text(rload) << "\n";
    std::vector<std::string> nodes;
    int k = 0;
    for (const Element& e : c.elements) {
        d << e.kind << ++k << " " << deck_node(e.a) << " " << deck_node(e.b) << " " << number_text(e.value)
          << "  $ line " << e.line << "\n";
        nodes.push_back(e.a);
        nodes.push_back(e.b);
    }
    // A node that only capacitors reach has no DC path; a leak far above any
    // impedance in the filter (and a million times the terminations) gives
    // the operating point one.
    const double leak = std::max(1e12, 1e6 * std::max(rsource, rload));
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    k = 0;
    for (const std::string& n : nodes)
        if (n != "0")
            d << "RLEAK" << ++k << " " << deck_node(n) << " 0 " << number_text(leak) << "\n";
    d << ".control\n";
    d << "set wr_singlescale\n";
    d << "set wr_vecnames\n";
    d << "set appendwrite\n";
    d << "option numdgt=15\n";
    for (const std::string& a : analyses(sweeps)) {
        d << a << "\n";
        d << "wrdata " << data_file << " v(" << deck_node(c.port2) << ") v(" << deck_node(c.port1) << ")\n";
        d << "destroy all\n";
    }
    d << "quit\n";
    d << ".endc\n";
    d << ".end\n";
    return d.str();
}

namespace {

std::string find_ngspice()
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (dir.empty())
            continue;
        const std::string p = dir + "/ngspice";
        if (::access(p.c_str(), X_OK) == 0)
            return p;
    }
    return {};
}

std::string last_lines(const std::string& text, std::size_t n)
{
    std::vector<std::string> lines = split_lines(text);
    std::string out;
    for (std::size_t k = lines.size() > n ? lines.size() - n : 0; k < lines.size(); ++k)
        out += lines[k] + "\n";
    return out;
}

// Runs ngspice -b on deck.cir in dir, its output going to log.txt; the exit
// status, or an error text.
std::string run_ngspice(const std::string& program, const std::filesystem::path& dir, int timeout_ms)
{
    const std::string log = (dir / "log.txt").string();
    const std::string wd = dir.string();
    const pid_t pid = ::fork();
    if (pid < 0)
        return std::string("fork: ") + std::strerror(errno);
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || ::chdir(wd.c_str()) != 0)
            ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        // -n: no user or local start-up file can change the run.
        ::execl(program.c_str(), "ngspice", "-b", "-n", "deck.cir", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    int status = 0;
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            break;
        if (r < 0 && errno != EINTR)
            return std::string("waitpid: ") + std::strerror(errno);
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return "ngspice did not finish within " + std::to_string(timeout_ms / 1000) + " s";
        }
        ::usleep(2000);
    }
    if (WIFSIGNALED(status))
        return "ngspice was killed by signal " + std::to_string(WTERMSIG(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "ngspice exit status " + std::to_string(WEXITSTATUS(status));
    return {};
}

struct Row {
    double hz;
    std::complex<double> out, in;
};

// The data file holds one block per analysis: a line of vector names, then
// rows of frequency, re/im of the load voltage, re/im of the port-1 voltage.
std::string read_blocks(const std::string& data, std::vector<std::vector<Row>>& blocks)
{
    for (const std::string& line : split_lines(data)) {
        const std::vector<std::string> w = split_words(line);
        if (w.empty())
            continue;
        if (!number(w[0])) {
            if (upper(w[0]) != "FREQUENCY")
                return "unexpected line \"" + line + "\"";
            blocks.emplace_back();
            continue;
        }
        if (blocks.empty())
            return "data before the first heading";
        if (w.size() != 5)
            return "a row of " + std::to_string(w.size()) + " columns, not 5: \"" + line + "\"";
        double v[5];
        for (int k = 0; k < 5; ++k) {
            const std::optional<double> x = number(w[static_cast<std::size_t>(k)]);
            if (!x)
                return "\"" + w[static_cast<std::size_t>(k)] + "\" is not a finite number";
            v[k] = *x;
        }
        blocks.back().push_back(Row{v[0], {v[1], v[2]}, {v[3], v[4]}});
    }
    return {};
}

bool near(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::abs(b);
}

// Each block must be the analysis that was asked for.
// A listed frequency comes back as it was asked, not as printed.
std::string check_blocks(const std::vector<Sweep>& sweeps, std::vector<std::vector<Row>>& blocks)
{
    std::size_t k = 0;
    auto next = [&]() -> std::vector<Row>* { return k < blocks.size() ? &blocks[k++] : nullptr; };
    for (const Sweep& s : sweeps) {
        if (s.kind == Sweep::points) {
            for (double f : s.hz) {
                std::vector<Row>* b = next();
                if (!b || b->size() != 1 || !near(b->front().hz, f))
                    return "no result at " + number_text(f) + " Hz";
                b->front().hz = f;
            }
            continue;
        }
        const std::vector<Row>* b = next();
        if (!b || b->size() < 2)
            return "a sweep came back with fewer than 2 points";
        if (!near(b->front().hz, s.start_hz) || b->back().hz > s.stop_hz * (1 + 1e-9))
            return "a sweep came back from " + number_text(b->front().hz) + " to " +
                   number_text(b->back().hz) + " Hz";
        if (s.kind == Sweep::linear &&
            (b->size() != static_cast<std::size_t>(s.count) || !near(b->back().hz, s.stop_hz)))
            return "a linear sweep came back with " + std::to_string(b->size()) + " points";
        for (std::size_t j = 1; j < b->size(); ++j)
            if (!((*b)[j].hz > (*b)[j - 1].hz))
                return "a sweep's frequencies do not rise";
    }
    if (k != blocks.size())
        return std::to_string(blocks.size() - k) + " result blocks more than asked";
    return {};
}

double db(double magnitude)
{
    return 20 * std::log10(magnitude);
}

} // namespace

NgspiceRun run_ngspice_deck(const std::string& deck, const std::string& data_file)
{
    NgspiceRun run;
    const std::string program = find_ngspice();
    if (program.empty()) {
        run.error =
            "ngspice is not installed or not in PATH (Debian package ngspice; scripts/deps.sh installs it)";
        return run;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "trovex-spice-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        run.error = std::string("mkdtemp: ") + std::strerror(errno);
        return run;
    }
    const std::filesystem::path dir = pattern;
    {
        std::ofstream out(dir / "deck.cir", std::ios::binary);
        out << deck;
        out.close();
        if (!out)
            run.error = "could not write the deck";
    }
    if (run.error.empty())
        run.error = run_ngspice(program, dir, 60000);
    run.output = read_bytes(dir / "log.txt");
    if (!data_file.empty())
        run.data = read_bytes(dir / data_file);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return run;
}

Response simulate(const Circuit& c, const Terminations& t, const std::vector<Sweep>& sweeps)
{
    Response r;
    if (!c) {
        r.error = "netlist: " + c.error;
        return r;
    }
    r.rsource = t.rsource;
    if (t.rload) {
        r.rload = *t.rload;
    } else if (c.load_r) {
        r.rload = *c.load_r;
    } else {
        r.error = "no load resistance: the test gives none and the netlist has no \"Load r\" comment";
        return r;
    }
    if (!(r.rsource > 0) || !(r.rload > 0)) {
        r.error = "terminations must be above 0 ohms (source " + number_text(r.rsource) + ", load " +
                  number_text(r.rload) + ")";
        return r;
    }
    if (std::string e = check_sweeps(sweeps); !e.empty()) {
        r.error = e;
        return r;
    }
    const std::string data_name = "data.txt";
    r.deck = spice_deck(c, r.rsource, r.rload, sweeps, data_name);
    const NgspiceRun run = run_ngspice_deck(r.deck, data_name);
    r.error = run.error;
    std::vector<std::vector<Row>> blocks;
    if (r.error.empty())
        r.error = read_blocks(run.data, blocks);
    if (r.error.empty())
        r.error = check_blocks(sweeps, blocks);
    if (!r.error.empty()) {
        r.error += "\nngspice said:\n" + last_lines(run.output, 15);
        return r;
    }

    const double k = 2 * std::sqrt(r.rsource / r.rload); // the source's open-circuit voltage is 1
    for (const std::vector<Row>& b : blocks) {
        for (const Row& row : b) {
            const std::complex<double> s21 = k * row.out;
            const std::complex<double> s11 = 2.0 * row.in - 1.0;
            r.points.push_back(
                Point{row.hz, db(std::abs(s21)), std::arg(s21) * 180 / std::numbers::pi, db(std::abs(s11))});
        }
    }
    std::stable_sort(r.points.begin(), r.points.end(),
                     [](const Point& a, const Point& b) { return a.hz < b.hz; });
    r.points.erase(std::unique(r.points.begin(), r.points.end(),
                               [](const Point& a, const Point& b) { return near(a.hz, b.hz); }),
                   r.points.end());
    return r;
}

Response simulate_netlist(const std::string& ckt_text, const Terminations& t,
                          const std::vector<Sweep>& sweeps)
{
    return simulate(parse_touchstone(ckt_text), t, sweeps);
}

// --- Reading a response ----------------------------------------------------

namespace {

double lnf(const Response& r, std::size_t i)
{
    return std::log(r.points[i].hz);
}

// The vertex of the parabola through points i-1, i, i+1 (dB over log
// frequency); the sample itself when the parabola is flat or points away.
Extremum refine(const Response& r, std::size_t i)
{
    const Point& p = r.points[i];
    Extremum e{p.hz, p.s21_db};
    if (i == 0 || i + 1 >= r.points.size())
        return e;
    const double x0 = lnf(r, i - 1), x1 = lnf(r, i), x2 = lnf(r, i + 1);
    const double y0 = r.points[i - 1].s21_db, y1 = p.s21_db, y2 = r.points[i + 1].s21_db;
    const double d01 = (y1 - y0) / (x1 - x0);
    const double d12 = (y2 - y1) / (x2 - x1);
    const double a = (d12 - d01) / (x2 - x0); // second-order coefficient
    if (a == 0 || !std::isfinite(a))
        return e;
    const double b = d01 - a * (x0 + x1); // y = a x^2 + b x + c
    const double xv = -b / (2 * a);
    if (!(xv > x0 && xv < x2))
        return e;
    const double c = y1 - a * x1 * x1 - b * x1;
    const double yv = a * xv * xv + b * xv + c;
    // A vertex worse than the sample it refines is no refinement.
    if ((a < 0 && yv < y1) || (a > 0 && yv > y1) || !std::isfinite(yv))
        return e;
    return Extremum{std::exp(xv), yv};
}

// Index range [lo, hi] of the points within [from_hz, to_hz].
bool range(const Response& r, double from_hz, double to_hz, std::size_t& lo, std::size_t& hi)
{
    lo = r.points.size();
    hi = 0;
    for (std::size_t i = 0; i < r.points.size(); ++i) {
        if (r.points[i].hz >= from_hz && r.points[i].hz <= to_hz) {
            lo = std::min(lo, i);
            hi = i;
        }
    }
    return lo <= hi && lo < r.points.size();
}

// The highest (sign +1) or lowest (sign -1) point in [lo, hi], refined
// unless it is an end of the range.
Extremum extreme(const Response& r, std::size_t lo, std::size_t hi, int sign)
{
    std::size_t best = lo;
    for (std::size_t i = lo; i <= hi; ++i)
        if (sign * r.points[i].s21_db > sign * r.points[best].s21_db)
            best = i;
    if (best == lo || best == hi)
        return Extremum{r.points[best].hz, r.points[best].s21_db};
    return refine(r, best);
}

std::size_t peak_index(const Response& r)
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < r.points.size(); ++i)
        if (r.points[i].s21_db > r.points[best].s21_db)
            best = i;
    return best;
}

// Frequency between points i and j where |S21| is level, in dB over log f.
double cross(const Response& r, std::size_t i, std::size_t j, double level)
{
    const double y0 = r.points[i].s21_db, y1 = r.points[j].s21_db;
    const double t = y1 == y0 ? 0.5 : (level - y0) / (y1 - y0);
    return std::exp(lnf(r, i) + t * (lnf(r, j) - lnf(r, i)));
}

} // namespace

Extremum peak(const Response& r)
{
    if (r.points.empty())
        return {};
    return refine(r, peak_index(r));
}

Extremum deepest(const Response& r, double from_hz, double to_hz)
{
    std::size_t lo = 0, hi = 0;
    if (!range(r, from_hz, to_hz, lo, hi))
        return Extremum{std::nan(""), std::nan("")};
    return extreme(r, lo, hi, -1);
}

Edges band_edges(const Response& r, double drop_db)
{
    Edges e;
    if (r.points.empty())
        return e;
    const double level = peak(r).db - drop_db;
    const std::size_t ip = peak_index(r);
    std::size_t i = 0;
    while (i < ip && r.points[i].s21_db < level)
        ++i;
    if (i > 0)
        e.lower_hz = cross(r, i - 1, i, level);
    std::size_t j = r.points.size() - 1;
    while (j > ip && r.points[j].s21_db < level)
        --j;
    if (j + 1 < r.points.size())
        e.upper_hz = cross(r, j, j + 1, level);
    return e;
}

Edges stop_edges(const Response& r, double drop_db)
{
    Edges e;
    if (r.points.empty())
        return e;
    const double level = peak(r).db - drop_db;
    std::size_t id = 0;
    for (std::size_t i = 1; i < r.points.size(); ++i)
        if (r.points[i].s21_db < r.points[id].s21_db)
            id = i;
    if (r.points[id].s21_db >= level)
        return e;
    std::size_t i = id;
    while (i > 0 && r.points[i].s21_db < level)
        --i;
    if (r.points[i].s21_db >= level)
        e.lower_hz = cross(r, i, i + 1, level);
    std::size_t j = id;
    while (j + 1 < r.points.size() && r.points[j].s21_db < level)
        ++j;
    if (r.points[j].s21_db >= level)
        e.upper_hz = cross(r, j - 1, j, level);
    return e;
}

double ripple_db(const Response& r, double from_hz, double to_hz)
{
    std::size_t lo = 0, hi = 0;
    if (!range(r, from_hz, to_hz, lo, hi))
        return std::nan("");
    return extreme(r, lo, hi, 1).db - extreme(r, lo, hi, -1).db;
}

double db_at(const Response& r, double hz)
{
    if (r.points.empty() || hz < r.points.front().hz || hz > r.points.back().hz)
        return std::nan("");
    const auto it = std::lower_bound(r.points.begin(), r.points.end(), hz,
                                     [](const Point& p, double f) { return p.hz < f; });
    const std::size_t j = static_cast<std::size_t>(it - r.points.begin());
    if (it->hz == hz || j == 0)
        return it->s21_db;
    const double t = (std::log(hz) - lnf(r, j - 1)) / (lnf(r, j) - lnf(r, j - 1));
    return r.points[j - 1].s21_db + t * (r.points[j].s21_db - r.points[j - 1].s21_db);
}

std::vector<double> unwrapped_phase_deg(const Response& r)
{
    std::vector<double> out;
    double offset = 0;
    for (std::size_t i = 0; i < r.points.size(); ++i) {
        if (i > 0) {
            const double step = r.points[i].s21_deg - r.points[i - 1].s21_deg;
            if (step > 180)
                offset -= 360;
            if (step < -180)
                offset += 360;
        }
        out.push_back(r.points[i].s21_deg + offset);
    }
    return out;
}

std::vector<double> group_delay_s(const Response& r)
{
    const std::vector<double> ph = unwrapped_phase_deg(r);
    std::vector<double> out(ph.size(), std::nan(""));
    if (ph.size() < 2)
        return out;
    for (std::size_t i = 0; i < ph.size(); ++i) {
        const std::size_t a = i == 0 ? 0 : i - 1;
        const std::size_t b = i + 1 == ph.size() ? i : i + 1;
        const double dphi = (ph[b] - ph[a]) * std::numbers::pi / 180;
        const double dw = 2 * std::numbers::pi * (r.points[b].hz - r.points[a].hz);
        out[i] = -dphi / dw;
    }
    return out;
}

} // namespace spice
