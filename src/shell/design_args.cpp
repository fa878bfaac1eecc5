#include "shell/design_args.h"

#include "shell/command_args.h"
#include "shell/design_classes.h"

#include "design/design_state.h"
#include "ui/field.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <initializer_list>
#include <utility>

namespace tvx {

namespace {

struct Name {
    const char* key; // lower case, letters and digits only
    int value;
};

constexpr Name type_names[] = {
    {"lowpass", LowPass},       {"lp", LowPass},
    {"low", LowPass},           {"lpf", LowPass},
    {"highpass", HighPass},     {"hipass", HighPass},
    {"hp", HighPass},           {"high", HighPass},
    {"hpf", HighPass},          {"bandpass", BandPass},
    {"bp", BandPass},           {"bpf", BandPass},
    {"bandreject", BandReject}, {"bandstop", BandReject},
    {"br", BandReject},         {"bs", BandReject},
    {"brf", BandReject},        {"notch", BandReject},
    {"narrowband", NarrowBP},   {"narrowbandpass", NarrowBP},
    {"narrow", NarrowBP},       {"nbp", NarrowBP},
    {"nbpf", NarrowBP},
};

// The name as the tables hold it: lower case, only letters and digits, so
// that "Linear-Phase-0.05" and "linearphase005" are one name.
std::string folded(const std::string& s)
{
    std::string out;
    for (char ch : s) {
        const auto u = static_cast<unsigned char>(ch);
        if (std::isalnum(u) != 0 && u < 128)
            out += static_cast<char>(std::tolower(u));
    }
    return out;
}

const DesignClass* class_named(const std::string& word)
{
    const std::string key = folded(word);
    if (key.empty())
        return nullptr;
    for (const DesignClass& c : design_classes())
        for (const char* k : c.keys)
            if (key == k)
                return &c;
    return nullptr;
}

int type_named(const std::string& word)
{
    const std::string key = folded(word);
    if (key.empty())
        return 0;
    for (const Name& n : type_names)
        if (key == n.key)
            return n.value;
    return 0;
}

const char* type_title(int ftype)
{
    switch (ftype) {
    case LowPass: return "lowpass";
    case HighPass: return "highpass";
    case BandPass: return "bandpass";
    case BandReject: return "bandreject";
    case NarrowBP: return "narrowband";
    default: return "";
    }
}

// The printable text of a value in a message; an argument can hold any
// bytes, a message only printable ones.
std::string shown(const std::string& v)
{
    std::string out;
    for (char ch : v.substr(0, 40)) {
        const auto u = static_cast<unsigned char>(ch);
        out += u >= 32 && u < 127 ? ch : '?';
    }
    return v.size() > 40 ? out + "..." : out;
}

bool to_whole(const std::string& text, int& n)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+')
        ++first;
    auto [ptr, ec] = std::from_chars(first, last, n);
    return first != last && ec == std::errc() && ptr == last;
}

DesignArgs refused(std::string why)
{
    DesignArgs a;
    a.what = DesignWhat::Refused;
    a.message = "trovex design: " + std::move(why);
    return a;
}

// The outputs, which every class takes.
struct Option {
    const char* name;
    std::initializer_list<const char*> aliases;
};

const Option options[] = {
    {"--output", {"-o"}}, {"--table", {}},     {"--json", {}},
    {"--check", {}},      {"--schematic", {}}, {"--sheet", {}},
};

const Option* find_option(const std::string& name)
{
    for (const Option& o : options) {
        if (name == o.name)
            return &o;
        for (const char* alias : o.aliases)
            if (name == alias)
                return &o;
    }
    return nullptr;
}

bool is_flag(const std::string& name)
{
    return name == "--table" || name == "--json" || name == "--check";
}

bool is_named(const ClassOption& o, const std::string& name)
{
    if (name == o.name)
        return true;
    for (const char* alias : o.aliases)
        if (name == alias)
            return true;
    return false;
}

// The name of an option of any class that name stands for; nullptr for none.
const char* class_option_name(const std::string& name)
{
    for (const DesignClass& c : design_classes())
        for (const ClassOption& o : c.options)
            if (is_named(o, name))
                return o.name;
    return nullptr;
}

// The class's option of that name for the type parsed; nullptr for none.
const ClassOption* own_option(const DesignClass& c, int ftype, const std::string& name)
{
    for (const ClassOption& o : c.options)
        if (name == o.name && (o.types == 0 || (o.types & type_bit(ftype)) != 0))
            return &o;
    return nullptr;
}

// What the parse of one class's options needs to know.
struct Parse {
    DesignArgs a;
    const DesignClass* cls = nullptr;
    std::vector<std::string> seen; // the options given, by their names
    std::string error;
};

bool refuse_value(Parse& p, const std::string& opt, const std::string& takes, const std::string& value)
{
    p.error = opt + " takes " + takes + ", not \"" + shown(value) + "\"";
    return false;
}

bool real_in(Parse& p, const std::string& opt, const std::string& value, const Limits& lim,
             const std::string& takes, std::optional<double>& out)
{
    double v = 0;
    if (!argument_number(value, v) || !within(lim, v))
        return refuse_value(p, opt, takes, value);
    out = v;
    return true;
}

bool whole_in(Parse& p, const std::string& opt, const std::string& value, int lo, int hi,
              std::optional<int>& out)
{
    int v = 0;
    if (!to_whole(value, v) || v < lo || v > hi)
        return refuse_value(p, opt, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi),
                            value);
    out = v;
    return true;
}

bool output_to(Parse& p, const std::string& opt, const std::string& value, DesignOutput& t)
{
    if (value.empty()) {
        p.error = opt + " needs a file name (or - for standard output)";
        return false;
    }
    t.wanted = true;
    t.path = value;
    return true;
}

// One output option with its value ("-" standing for stdout for --table
// and --json without one).
bool take_output(Parse& p, const std::string& opt, const std::string& value)
{
    DesignArgs& a = p.a;
    if (opt == "--output")
        return output_to(p, opt, value, a.netlist);
    if (opt == "--table")
        return output_to(p, opt, value, a.table);
    if (opt == "--json")
        return output_to(p, opt, value, a.json);
    if (opt == "--check") {
        a.check = true;
        return true;
    }
    if (opt == "--schematic" || opt == "--sheet") {
        if (value == "-") {
            p.error = opt + " needs a file name; it writes no standard output";
            return false;
        }
        return output_to(p, opt, value, opt == "--sheet" ? a.sheet : a.schematic);
    }
    return false;
}

// One option of the class with its value (empty for a flag).
bool take_option(Parse& p, const ClassOption& o, const std::string& value)
{
    DesignArgs& a = p.a;
    switch (o.kind) {
    case OptionKind::Real: return real_in(p, o.name, value, o.limits, o.takes, a.*o.real);
    case OptionKind::Whole: return whole_in(p, o.name, value, o.lo, o.hi, a.*o.whole);
    case OptionKind::Flag: a.*o.flag = true; return true;
    case OptionKind::Edge: {
        const std::string v = folded(value);
        a.edge_given = true;
        if (v == "ripple" || v == "r") {
            a.*o.flag = true;
            return true;
        }
        if (v == "3db" || v == "3") {
            a.*o.flag = false;
            return true;
        }
        return refuse_value(p, o.name, o.takes, value);
    }
    }
    return false;
}

// --bom and the options of the parts it lists, as "trovex check" takes
// them: 0 when arg is none of them, 1 when taken, -1 when refused (p.error).
int take_parts_option(Parse& p, const std::vector<std::string>& args, std::size_t& i, const std::string& arg,
                      std::string value, bool has_value, int& wire)
{
    DesignArgs& a = p.a;
    if (arg == "--bom") {
        if (has_value && value.empty()) {
            p.error = "--bom= needs a file name (or - for standard output)";
            return -1;
        }
        a.bom.wanted = true;
        a.bom.path = has_value ? value : "-";
        return 1;
    }
    const bool own = arg == "--values" || arg == "--at";
    const PartsArg kind = own ? PartsArg::Value : parts_arg_kind(arg, true);
    if (kind == PartsArg::None || kind == PartsArg::OptionalValue || arg == "--fitted" || arg == "--as-wound")
        return 0;
    if (kind == PartsArg::Flag && has_value) {
        p.error = arg + " takes no value";
        return -1;
    }
    if (kind == PartsArg::Value && !has_value) {
        if (i + 1 >= args.size()) {
            p.error = arg + " needs a value";
            return -1;
        }
        value = args[++i];
    }
    double v = 0;
    if (arg == "--values") {
        a.parts.values = eseries_named(value);
        if (!a.parts.values)
            p.error = "--values takes E6, E12, E24, E48 or E96, not \"" + shown(value) + "\"";
    } else if (arg == "--at") {
        if (!argument_number(value, v) || v < 1e-9 || v > 1e9)
            p.error = "--at takes a frequency from 1e-9 to 1e9 MHz, not \"" + shown(value) + "\"";
        a.parts.at_mhz.push_back(v);
    } else {
        // check's message, its value made printable as design shows values.
        for (char ch : read_parts_option(arg, value, a.parts, wire)) {
            const auto u = static_cast<unsigned char>(ch);
            p.error += u >= 32 && u < 127 ? ch : '?';
        }
    }
    return p.error.empty() ? 1 : -1;
}

// The checks that need all options: what is missing, what conflicts.
bool complete(Parse& p)
{
    DesignArgs& a = p.a;
    auto missing = [&](const std::string& what) {
        p.error = "missing " + what + " (trovex design " + std::string(p.cls->title) + " --help)";
        return false;
    };
    auto conflict = [&](const std::string& what) {
        p.error = what;
        return false;
    };
    auto given = [&](const std::string& name) {
        for (const std::string& s : p.seen)
            if (s == name)
                return true;
        return false;
    };
    for (const ClassRule& r : p.cls->rules) {
        if (r.types != 0 && (r.types & type_bit(a.ftype)) == 0)
            continue;
        switch (r.kind) {
        case RuleKind::Required:
            if (!given(r.option))
                return missing(r.option);
            break;
        case RuleKind::Choice:
            if (given(r.option)) {
                for (const char* c : r.conflicting)
                    if (given(c))
                        return conflict(r.text);
                break;
            }
            if (std::none_of(r.together.begin(), r.together.end(), given)) {
                if (r.needed)
                    return missing(r.alternative);
                break;
            }
            for (const char* t : r.together)
                if (!given(t))
                    return missing(t);
            break;
        case RuleKind::BandOnly: {
            const bool band = a.ftype == BandPass || a.ftype == NarrowBP;
            if (band && !given(r.option))
                return missing(r.option);
            if (!band && given(r.option))
                return conflict(std::string(r.option) + ": a " + a.type_name + r.text);
            break;
        }
        case RuleKind::Forbidden:
            if (given(r.option))
                return conflict(r.text);
            break;
        }
    }
    if (!a.netlist.wanted && !a.table.wanted && !a.json.wanted && !a.check && !a.bom.wanted &&
        !a.schematic.wanted && !a.sheet.wanted) {
        a.table.wanted = true;
        a.table.path = "-";
    }
    const int on_stdout = int(a.netlist.to_stdout()) + int(a.table.to_stdout()) + int(a.json.to_stdout()) +
                          int(a.check) + int(a.bom.to_stdout());
    if (on_stdout > 1) {
        std::string names;
        for (const auto& [t, name] :
             {std::pair{&a.netlist, "-o -"}, {&a.table, "--table"}, {&a.json, "--json"}, {&a.bom, "--bom"}})
            if (t->to_stdout())
                names += names.empty() ? name : std::string(" and ") + name;
        if (a.check)
            names += " and --check";
        return conflict(names + ": only one output can go to standard output (give the others =FILE)");
    }
    const DesignOutput* files[] = {&a.netlist, &a.table, &a.json, &a.bom, &a.schematic, &a.sheet};
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j)
            if (files[i]->wanted && files[j]->wanted && !files[i]->to_stdout() &&
                files[i]->path == files[j]->path)
                return conflict("two outputs into one file \"" + shown(files[i]->path) + "\"");
    return true;
}

} // namespace

DesignArgs parse_design_args(const std::vector<std::string>& args)
{
    // --help anywhere: of the class when one is named before it.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--")
            break;
        if (args[i] != "--help" && args[i] != "-h")
            continue;
        DesignArgs h;
        h.what = DesignWhat::Help;
        if (i > 0) {
            if (const DesignClass* c = class_named(args[0])) {
                h.what = DesignWhat::ClassHelp;
                h.fclass = c->fclass;
                h.butterworth = c->butterworth;
                h.chebychev = c->chebychev;
                h.ftype = c->fixed_type;
                h.class_name = c->title;
            }
        }
        return h;
    }
    if (args.empty()) {
        std::string names;
        for (const DesignClass& c : design_classes())
            names += (names.empty() ? "" : ", ") + std::string(c.title);
        return refused("no filter class: give one of " + names + " (trovex design --help)");
    }
    Parse p;
    p.cls = class_named(args[0]);
    if (p.cls == nullptr)
        return refused("unknown filter class \"" + shown(args[0]) + "\" (trovex design --help)");
    const DesignClass& c = *p.cls;
    DesignArgs& a = p.a;
    a.class_name = c.title;
    a.fclass = c.fclass;
    a.butterworth = c.butterworth;
    a.chebychev = c.chebychev;
    a.ftype = c.fixed_type;

    std::size_t i = 1;
    // The response type, where the class has a choice.
    if (i < args.size() && !args[i].empty() && args[i][0] != '-' && c.fixed_type == 0) {
        const int t = type_named(args[i]);
        if (t == 0 || (c.types & type_bit(t)) == 0)
            return refused(std::string("a ") + a.class_name + " filter is not of type \"" + shown(args[i]) +
                           "\"; " + c.type_list + " are");
        a.ftype = t;
        ++i;
    }
    if (a.ftype == 0 && c.type_needed)
        return refused(std::string("no response type for ") + a.class_name + ": give " + c.type_list);
    a.type_name = type_title(a.ftype);

    int parts_wire = 0; // --wire, applied once the coil is known
    for (; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool has_value = false;
        if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                has_value = true;
            }
        }
        if (const int taken = take_parts_option(p, args, i, arg, value, has_value, parts_wire); taken != 0) {
            if (taken < 0)
                return refused(p.error);
            continue;
        }
        const Option* o = find_option(arg);
        const char* class_name = o != nullptr ? nullptr : class_option_name(arg);
        if (o == nullptr && class_name == nullptr) {
            if (arg.empty() || arg[0] != '-')
                return refused("unexpected argument \"" + shown(arg) + "\" (trovex design " + a.class_name +
                               " --help)");
            return refused("unknown option " + shown(arg) + " (trovex design " + a.class_name + " --help)");
        }
        const std::string name = o != nullptr ? o->name : class_name;
        const ClassOption* own = o != nullptr ? nullptr : own_option(c, a.ftype, name);
        if (o == nullptr && own == nullptr)
            return refused(name + " is not an option of " + a.class_name + " " + a.type_name +
                           " designs (trovex design " + a.class_name + " --help)");
        if (own != nullptr && *own->refusal != '\0')
            return refused(own->refusal);
        for (const std::string& s : p.seen)
            if (s == name)
                return refused(name + " is given twice");
        p.seen.push_back(name);
        const bool flag = own != nullptr ? own->kind == OptionKind::Flag : is_flag(name);
        if (flag) {
            if (name == "--table" || name == "--json") {
                if (!has_value)
                    value = "-";
            } else if (has_value) {
                return refused(name + " takes no value");
            }
        } else if (!has_value) {
            if (i + 1 >= args.size())
                return refused(name + " needs a value");
            value = args[++i];
        }
        if (!(own != nullptr ? take_option(p, *own, value) : take_output(p, name, value)))
            return refused(p.error);
    }
    if (!complete(p))
        return refused(p.error);
    // The options of the parts go with an output that shows the parts.
    const CheckOptions& parts = p.a.parts;
    const bool for_parts = parts.values || parts.values_c || parts.values_l || parts.fit || parts.q_l ||
                           parts.q_c || parts.coil.kind != CoilChoice::Kind::None || !parts.at_mhz.empty();
    if (for_parts && !p.a.bom.wanted && !p.a.schematic.wanted && !p.a.sheet.wanted)
        return refused("--values, --fit, --q-l, --q-c, --coil and --at are options of the parts: give --bom, "
                       "--schematic or --sheet");
    if (const std::string why = check_parts_options(p.a.parts, parts_wire); !why.empty())
        return refused(why);
    return p.a;
}

std::string design_help_text()
{
    return "Usage: trovex design CLASS [TYPE] [options]\n"
           "Designs a filter of any class of the Filter Design menu from arguments and writes\n"
           "the netlist, the printed table or a JSON description, exactly as the screens do.\n"
           "\n"
           "Classes and their types:\n"
           "  butterworth, chebychev     lowpass, highpass, bandpass, bandreject, narrowband\n"
           "  narrowband                 (the coupled-resonator band-pass of either prototype)\n"
           "  bessel                     lowpass, highpass, bandpass\n"
           "  linear-phase-0.05          lowpass, highpass, bandpass\n"
           "  linear-phase-0.5           lowpass, highpass, bandpass\n"
           "  gaussian-6db, gaussian-12db  lowpass, highpass, bandpass\n"
           "  elliptic                   lowpass or highpass: the edges decide\n"
           "Names are taken in either case, with or without - and . (chebyshev, lp, hp, bp,\n"
           "br, bandstop, notch, nbp, cauer, gaussian6 ...).\n"
           "\n"
           "Outputs (the table on standard output when none is given):\n"
           "  -o, --output FILE   the .CKT netlist, replacing FILE safely; - for standard output\n"
           "  --table[=FILE]      the component table as printed (lines end CR LF)\n"
           "  --json[=FILE]       the design as JSON: values in farads, henries, hertz, ohms\n"
           "  --schematic FILE    the schematic, every part with its designator and value (SVG)\n"
           "  --sheet FILE        the build sheet: schematic, parts, response, summary (HTML)\n"
           "  --check             \"trovex check\"'s summary of the design between its own\n"
           "                      terminations, on standard output\n"
           "  --bom[=FILE]        the parts list as \"trovex check --bom\" writes it, with\n"
           "                      its options: --values, --values-c, --values-l, --fit,\n"
           "                      --single, --q-l, --q-c, --coil, --wire, --at, which\n"
           "                      also build the parts --schematic and --sheet show\n"
           "At most one output goes to standard output.  The netlist holds no source and no\n"
           "load (but for the \"Load r\" comment of a Chebychev low- or high-pass): give\n"
           "them to \"trovex check\" with --source and --load; with -o - and terminations\n"
           "the file cannot state, that check command is shown on standard error.\n"
           "\n"
           "  trovex design CLASS --help   the options of a class and their limits\n"
           "\n"
           "Exit status: 0 done, 1 an output could not be written, 2 a wrong command line,\n"
           "3 a design that cannot be computed.  Nothing is written unless the status is 0.\n";
}

std::string design_class_help_text(const DesignArgs& a)
{
    const DesignClass* c = design_class_titled(a.class_name);
    if (c == nullptr)
        return design_help_text();
    std::string s = "Usage: trovex design " + std::string(c->title) + c->usage;
    for (const ClassOption& o : c->options) {
        std::string line = o.help;
        if (const std::size_t at = line.find("{range}"); at != std::string::npos)
            line.replace(at, 7, std::to_string(o.lo) + " to " + std::to_string(o.hi));
        s += line;
    }
    return s + "Outputs: -o FILE (- for standard output), --table[=FILE], --json[=FILE],\n"
               "         --schematic FILE, --sheet FILE.\n";
}

} // namespace tvx
