#include "shell/design_args.h"

#include "shell/command_args.h"

#include "butterworth_chebychev/ladder_design.h"
#include "design/design_state.h"
#include "elliptic/elliptic_design.h"
#include "time_domain/time_domain_design.h"
#include "ui/field.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

namespace tvx {

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// What a class takes, as bits of an option's mask.
enum Family : unsigned { LadderF = 1, Narrow = 2, TimeDomain = 4, EllipticF = 8, All = 15 };

enum class Kind { Class, Type };

struct Name {
    const char* key; // lower case, letters and digits only
    int value;
};

// Class names: class 1 is named by the prototype, and its narrow band-pass
// type also as a class of its own.
enum ClassName { Butterworth = 101, Chebychev = 102, NarrowBand = 103 };

// One row per class of the command: the value it parses to, the name the
// help and the JSON give it, the options it takes (a family of the option
// table), and the names users type for it.
struct CommandClass {
    int value;
    const char* title;
    unsigned family;
    std::initializer_list<const char*> keys; // lower case, letters and digits only
};

const CommandClass command_classes[] = {
    {Butterworth, "butterworth", LadderF, {"butterworth", "butter"}},
    {Chebychev,
     "chebychev",
     LadderF,
     {"chebychev", "chebyshev", "chebyschev", "tchebychev", "tschebyscheff", "cheby"}},
    {NarrowBand, "narrowband", Narrow, {"narrowband", "narrowbandpass", "narrow", "nbp", "coupledresonator"}},
    {Bessel, "bessel", TimeDomain, {"bessel", "thomson", "besselthomson"}},
    {LinearPhase005,
     "linear-phase-0.05",
     TimeDomain,
     {"linearphase005", "linearphase005deg", "linearphase005degree", "linphase005"}},
    {LinearPhase05,
     "linear-phase-0.5",
     TimeDomain,
     {"linearphase05", "linearphase05deg", "linearphase05degree", "linphase05"}},
    {Gaussian6,
     "gaussian-6db",
     TimeDomain,
     {"gaussian6", "gaussian6db", "gaussianto6db", "transitionalgaussian6", "transitionalgaussian6db",
      "transitionalgaussianto6db", "gauss6"}},
    {Gaussian12,
     "gaussian-12db",
     TimeDomain,
     {"gaussian12", "gaussian12db", "gaussianto12db", "transitionalgaussian12", "transitionalgaussian12db",
      "transitionalgaussianto12db", "gauss12"}},
    {Elliptic, "elliptic", EllipticF, {"elliptic", "elliptical", "ellip", "cauer"}},
};

const CommandClass* command_class(int value)
{
    for (const CommandClass& c : command_classes)
        if (c.value == value)
            return &c;
    return nullptr;
}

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

int look_up(const std::string& word, Kind kind)
{
    const std::string key = folded(word);
    if (key.empty())
        return 0;
    if (kind == Kind::Class) {
        for (const CommandClass& c : command_classes)
            for (const char* k : c.keys)
                if (key == k)
                    return c.value;
    } else {
        for (const Name& n : type_names)
            if (key == n.key)
                return n.value;
    }
    return 0;
}

const char* class_title(int name)
{
    const CommandClass* c = command_class(name);
    return c != nullptr ? c->title : "";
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

struct Option {
    const char* name;
    std::initializer_list<const char*> aliases;
    unsigned families;
};

const Option options[] = {
    {"--freq", {"--frequency", "--cutoff", "--centre", "--center", "-f"}, LadderF | Narrow | TimeDomain},
    {"--poles", {"--order", "-n"}, LadderF | Narrow | TimeDomain},
    {"--ripple", {}, LadderF | Narrow | EllipticF},
    {"--edge", {}, LadderF | Narrow},
    {"--bandwidth", {"--bw"}, LadderF | Narrow | TimeDomain},
    {"--z", {"--zsrc", "--source", "--impedance", "--ohms", "-z"}, All},
    {"--zload", {"--load"}, LadderF | Narrow},
    {"--rejection", {"--reject"}, LadderF | Narrow | EllipticF},
    {"--attenuation", {"--atten"}, LadderF | Narrow | EllipticF},
    {"--odd", {}, LadderF | Narrow},
    {"--inductor", {"--inductance", "--lr"}, Narrow},
    {"--match", {}, Narrow},
    {"--rs", {}, Narrow},
    {"--rl", {}, Narrow},
    {"--q", {"-q", "--unloaded-q"}, Narrow},
    {"--pass", {"--fp", "--passband"}, EllipticF},
    {"--stop", {"--fs", "--stopband"}, EllipticF},
    {"--zeros", {"-m"}, EllipticF},
    {"--output", {"-o"}, All},
    {"--table", {}, All},
    {"--json", {}, All},
    {"--check", {}, All},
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
    return name == "--odd" || name == "--match" || name == "--table" || name == "--json" || name == "--check";
}

unsigned family_of(int class_name)
{
    const CommandClass* c = command_class(class_name);
    return c != nullptr ? c->family : 0;
}

// What the parse of one class's options needs to know.
struct Parse {
    DesignArgs a;
    int class_name = 0;
    unsigned family = 0;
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

const char* frequency_range(unsigned family)
{
    return family == TimeDomain ? "a frequency above 0 and up to 1e12 MHz"
                                : "a frequency above 0 and up to 1e12 MHz, or -1 (the normalised design)";
}

// One option with its value (empty for a flag, "-" standing for stdout for
// --table and --json without one).
bool take_option(Parse& p, const std::string& opt, const std::string& value)
{
    DesignArgs& a = p.a;
    const bool ladder = p.family == LadderF || p.family == Narrow;
    const bool elliptic = p.family == EllipticF;
    if (opt == "--freq") {
        Limits lim = mhz_limits;
        if (ladder)
            lim.also = normalised_freq_mhz;
        return real_in(p, opt, value, lim, frequency_range(p.family), a.freq_mhz);
    }
    if (opt == "--poles") {
        if (p.family == TimeDomain)
            return whole_in(p, opt, value, min_time_domain_poles(a.fclass), max_time_domain_poles, a.poles);
        return whole_in(p, opt, value, 1, max_poles, a.poles);
    }
    if (opt == "--ripple") {
        if (elliptic)
            return real_in(p, opt, value, Limits{0, inf, true}, "an acceptable ripple above 0 dB",
                           a.ripple_db);
        if (p.class_name == Chebychev)
            return real_in(p, opt, value, Limits{0, 3, true}, "a ripple above 0 and up to 3 dB", a.ripple_db);
        return real_in(p, opt, value, ripple_limits, "a ripple from 0 to 3 dB", a.ripple_db);
    }
    if (opt == "--edge") {
        const std::string v = folded(value);
        a.edge_given = true;
        if (v == "ripple" || v == "r") {
            a.ripple_edge = true;
            return true;
        }
        if (v == "3db" || v == "3") {
            a.ripple_edge = false;
            return true;
        }
        return refuse_value(p, opt, "ripple or 3db", value);
    }
    if (opt == "--bandwidth")
        return real_in(p, opt, value, mhz_limits, "a bandwidth above 0 and up to 1e12 MHz", a.bandwidth_mhz);
    if (opt == "--z") {
        if (elliptic)
            return real_in(p, opt, value, Limits{0, inf, true}, "an impedance above 0 ohms", a.zsrc);
        return real_in(p, opt, value, ohm_limits, "an impedance of at least 1 ohm", a.zsrc);
    }
    if (opt == "--zload")
        return real_in(p, opt, value, ohm_limits, "an impedance of at least 1 ohm", a.zload);
    if (opt == "--rejection") {
        if (elliptic)
            return real_in(p, opt, value, Limits{0, inf, true}, "a rejection above 0 dB", a.rejection_db);
        return real_in(p, opt, value, mhz_limits, "a frequency or bandwidth above 0 and up to 1e12 MHz",
                       a.rejection_mhz);
    }
    if (opt == "--attenuation") {
        if (elliptic)
            return real_in(p, opt, value, Limits{0, inf}, "an attenuation of 0 dB or more", a.attenuation_db);
        return real_in(p, opt, value, Limits{}, "an attenuation in dB", a.attenuation_db);
    }
    if (opt == "--odd") {
        a.odd = true;
        return true;
    }
    if (opt == "--inductor")
        return real_in(p, opt, value, Limits{0, inf, true}, "an inductance above 0 nH", a.inductor_nh);
    if (opt == "--match") {
        a.match = true;
        return true;
    }
    if (opt == "--rs")
        return real_in(p, opt, value, Limits{0, inf, true}, "an impedance above 0 ohms", a.rs);
    if (opt == "--rl")
        return real_in(p, opt, value, Limits{0, inf, true}, "an impedance above 0 ohms", a.rl);
    if (opt == "--q")
        return real_in(p, opt, value, Limits{}, "an unloaded Q (0 for 500)", a.unloaded_q);
    if (opt == "--pass")
        return real_in(p, opt, value, mhz_limits, "a frequency above 0 and up to 1e12 MHz", a.pass_mhz);
    if (opt == "--stop")
        return real_in(p, opt, value, mhz_limits, "a frequency above 0 and up to 1e12 MHz", a.stop_mhz);
    if (opt == "--zeros")
        return whole_in(p, opt, value, 1, max_zeros, a.zeros);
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
        p.error =
            "missing " + what + " (trovex design " + std::string(class_title(p.class_name)) + " --help)";
        return false;
    };
    auto conflict = [&](const std::string& what) {
        p.error = what;
        return false;
    };
    const bool band = a.ftype == BandPass || a.ftype == NarrowBP;
    if (p.family == LadderF || p.family == Narrow) {
        if (!a.freq_mhz)
            return missing("--freq");
        const bool order_calc = a.rejection_mhz || a.attenuation_db || a.odd;
        if (a.poles && order_calc)
            return conflict("--poles and the order calculation (--rejection, --attenuation, --odd) conflict: "
                            "give one of them");
        if (!a.poles) {
            if (!a.rejection_mhz && !a.attenuation_db)
                return missing("--poles, or --rejection and --attenuation for the order calculation");
            if (!a.rejection_mhz)
                return missing("--rejection");
            if (!a.attenuation_db)
                return missing("--attenuation");
        }
        if (p.class_name == Chebychev && !a.ripple_db)
            return missing("--ripple");
        if (band && !a.bandwidth_mhz)
            return missing("--bandwidth");
        if (!band && a.bandwidth_mhz)
            return conflict(std::string("--bandwidth: a ") + type_title(a.ftype) +
                            " design takes no bandwidth");
        if (a.edge_given && p.class_name == Butterworth)
            return conflict("--edge: a Butterworth ladder has no ripple edge");
        if (p.family == Narrow) {
            if (!a.inductor_nh)
                return missing("--inductor");
            if (a.match && (a.rs || a.rl))
                return conflict("--match (to --z at both ends) and --rs/--rl conflict: give one of them");
            if (a.rs && !a.rl)
                return missing("--rl");
            if (a.rl && !a.rs)
                return missing("--rs");
        }
    } else if (p.family == TimeDomain) {
        if (!a.freq_mhz)
            return missing("--freq");
        if (!a.poles)
            return missing("--poles");
        if (a.ftype == BandPass && !a.bandwidth_mhz)
            return missing("--bandwidth");
        if (a.ftype != BandPass && a.bandwidth_mhz)
            return conflict(std::string("--bandwidth: a ") + type_title(a.ftype) +
                            " design takes no bandwidth");
    } else {
        if (!a.pass_mhz)
            return missing("--pass");
        if (!a.stop_mhz)
            return missing("--stop");
        const bool estimate = a.attenuation_db || a.ripple_db;
        if (a.zeros && estimate)
            return conflict(
                "--zeros and the order estimate (--attenuation, --ripple) conflict: give one of them");
        if (!a.zeros) {
            if (!estimate)
                return missing("--zeros, or --attenuation and --ripple for the order estimate");
            if (!a.attenuation_db)
                return missing("--attenuation");
            if (!a.ripple_db)
                return missing("--ripple");
        }
    }
    if (!a.zsrc)
        return missing("--z");
    if (!a.netlist.wanted && !a.table.wanted && !a.json.wanted && !a.check && !a.bom.wanted) {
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
    const DesignOutput* files[] = {&a.netlist, &a.table, &a.json, &a.bom};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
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
            if (const int c = look_up(args[0], Kind::Class)) {
                h.what = DesignWhat::ClassHelp;
                h.fclass = c > 100 ? ButterworthChebychev : c;
                h.butterworth = c == Butterworth;
                h.chebychev = c == Chebychev;
                h.ftype = c == NarrowBand ? NarrowBP : 0;
                h.class_name = class_title(c);
            }
        }
        return h;
    }
    if (args.empty())
        return refused("no filter class: give one of butterworth, chebychev, narrowband, bessel, "
                       "linear-phase-0.05, linear-phase-0.5, gaussian-6db, gaussian-12db, elliptic "
                       "(trovex design --help)");
    Parse p;
    p.class_name = look_up(args[0], Kind::Class);
    if (p.class_name == 0)
        return refused("unknown filter class \"" + shown(args[0]) + "\" (trovex design --help)");
    p.family = family_of(p.class_name);
    DesignArgs& a = p.a;
    a.class_name = class_title(p.class_name);
    a.fclass = p.class_name > 100 ? ButterworthChebychev : p.class_name;
    a.butterworth = p.class_name == Butterworth;
    a.chebychev = p.class_name == Chebychev;
    if (p.class_name == NarrowBand)
        a.ftype = NarrowBP;

    std::size_t i = 1;
    // The response type, where the class has a choice.
    if (i < args.size() && !args[i].empty() && args[i][0] != '-' && p.class_name != NarrowBand) {
        const int t = look_up(args[i], Kind::Type);
        const bool allowed = p.family == LadderF     ? t != 0
                             : p.family == EllipticF ? t == LowPass || t == HighPass
                                                     : t == LowPass || t == HighPass || t == BandPass;
        if (!allowed)
            return refused(std::string("a ") + a.class_name + " filter is not of type \"" + shown(args[i]) +
                           "\"; " +
                           (p.family == LadderF     ? "lowpass, highpass, bandpass, bandreject or narrowband"
                            : p.family == EllipticF ? "lowpass or highpass (the edges decide)"
                                                    : "lowpass, highpass or bandpass") +
                           " are");
        a.ftype = t;
        if (t == NarrowBP)
            p.family = Narrow;
        ++i;
    }
    if (a.ftype == 0 && p.family != EllipticF)
        return refused(std::string("no response type for ") + a.class_name + ": give " +
                       (p.family == LadderF ? "lowpass, highpass, bandpass, bandreject or narrowband"
                                            : "lowpass, highpass or bandpass"));
    a.type_name = type_title(a.ftype);

    std::vector<std::string> seen;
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
        if (o == nullptr) {
            if (arg.empty() || arg[0] != '-')
                return refused("unexpected argument \"" + shown(arg) + "\" (trovex design " + a.class_name +
                               " --help)");
            return refused("unknown option " + shown(arg) + " (trovex design " + a.class_name + " --help)");
        }
        const std::string name = o->name;
        if ((o->families & p.family) == 0)
            return refused(name + " is not an option of " + a.class_name + " " + a.type_name +
                           " designs (trovex design " + a.class_name + " --help)");
        if (p.class_name == Butterworth && name == "--ripple")
            return refused("--ripple: a Butterworth ladder has no ripple (a chebychev has)");
        for (const std::string& s : seen)
            if (s == name)
                return refused(name + " is given twice");
        seen.push_back(name);
        if (is_flag(name)) {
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
        if (!take_option(p, name, value))
            return refused(p.error);
    }
    if (!complete(p))
        return refused(p.error);
    // The options of the parts list go with it.
    const CheckOptions& parts = p.a.parts;
    const bool for_parts = parts.values || parts.values_c || parts.values_l || parts.fit || parts.q_l ||
                           parts.q_c || parts.coil.kind != CoilSpec::Kind::None || !parts.at_mhz.empty();
    if (for_parts && !p.a.bom.wanted)
        return refused(
            "--values, --fit, --q-l, --q-c, --coil and --at are options of the parts list: give --bom");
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
           "  --check             \"trovex check\"'s summary of the design between its own\n"
           "                      terminations, on standard output\n"
           "  --bom[=FILE]        the parts list as \"trovex check --bom\" writes it, with\n"
           "                      its options: --values, --values-c, --values-l, --fit,\n"
           "                      --single, --q-l, --q-c, --coil, --wire, --at\n"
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
    const std::string outputs = "Outputs: -o FILE (- for standard output), --table[=FILE], --json[=FILE].\n";
    if (a.fclass == ButterworthChebychev && a.ftype == NarrowBP)
        return "Usage: trovex design narrowband --freq MHz --bandwidth MHz (--poles N | --rejection MHz\n"
               "       --attenuation dB [--odd]) [--ripple dB [--edge ripple|3db]] --z OHMS [--zload OHMS]\n"
               "       --inductor NH [--match | --rs OHMS --rl OHMS] [--q Q] [outputs]\n"
               "A narrow band-pass of coupled parallel resonators (also: butterworth narrowband,\n"
               "chebychev narrowband).\n"
               "  --freq MHz         centre frequency, above 0 up to 1e12 (-1: the normalised design)\n"
               "  --bandwidth MHz    pass bandwidth, above 0 up to 1e12\n"
               "  --poles N          resonators, 1 to 15\n"
               "  --rejection MHz    order calculation: the rejection bandwidth, with --attenuation dB\n"
               "  --odd              order calculation: raise an even order found by one\n"
               "  --ripple dB        0 to 3 (0: Butterworth); --edge ripple or 3db (default 3db)\n"
               "  --z OHMS           source impedance, at least 1; --zload for odd orders (default --z)\n"
               "  --inductor NH      the one resonator inductance, above 0\n"
               "  --match            match both ends to --z; --rs and --rl: to these impedances,\n"
               "                     each above 0 and below the filter's impedance\n"
               "  --q Q              unloaded Q of the resonators for the loss estimate and the\n"
               "                     matched netlist (0 or none: 500)\n" +
               outputs;
    if (a.fclass == ButterworthChebychev) {
        const std::string name = a.chebychev ? "chebychev" : "butterworth";
        std::string s =
            "Usage: trovex design " + name +
            " TYPE --freq MHz (--poles N | --rejection MHz --attenuation dB [--odd])\n"
            "       " +
            (a.chebychev ? "--ripple dB [--edge ripple|3db] " : "") +
            "[--bandwidth MHz] --z OHMS [--zload OHMS] [outputs]\n"
            "TYPE: lowpass, highpass, bandpass, bandreject, narrowband (trovex design narrowband --help)\n"
            "  --freq MHz         cut-off or centre, above 0 up to 1e12 (-1: the normalised design)\n"
            "  --poles N          1 to 15\n"
            "  --rejection MHz    order calculation: rejection frequency (lowpass, highpass) or\n"
            "                     bandwidth (bandpass, bandreject), with --attenuation dB\n"
            "  --odd              order calculation: raise an even order found by one\n";
        if (a.chebychev)
            s += "  --ripple dB        above 0 up to 3\n"
                 "  --edge ripple|3db  the frequency given is the ripple edge or the 3 dB point (3db)\n";
        s += "  --bandwidth MHz    bandpass only: the pass bandwidth, above 0 up to 1e12\n"
             "  --z OHMS           source impedance, at least 1\n"
             "  --zload OHMS       load of an odd order, at least 1 (default --z)\n" +
             outputs;
        return s;
    }
    if (a.fclass == Elliptic)
        return "Usage: trovex design elliptic [lowpass|highpass] --pass MHz --stop MHz\n"
               "       (--zeros N | --attenuation dB --ripple dB) [--rejection dB] --z OHMS [outputs]\n"
               "A low-pass when the stop-band edge is above the pass-band edge, else a high-pass.\n"
               "  --pass MHz, --stop MHz   the band edges, above 0 up to 1e12, not equal\n"
               "  --zeros N          transmission zeros, 1 to 15 (order 2N + 1)\n"
               "  --attenuation dB   order estimate: the attenuation (0 or more) and the acceptable\n"
               "  --ripple dB        ripple (above 0); the zeros are the smallest number it suggests\n"
               "  --rejection dB     ultimate rejection, above 0; with an estimate attenuation above\n"
               "                     0 that attenuation is the rejection\n"
               "  --z OHMS           source and load impedance, above 0\n" +
               outputs;
    const int lo = min_time_domain_poles(a.fclass);
    return "Usage: trovex design " + a.class_name +
           " TYPE --freq MHz --poles N [--bandwidth MHz] --z OHMS [outputs]\n"
           "TYPE: lowpass, highpass, bandpass\n"
           "  --freq MHz         cut-off or centre, above 0 up to 1e12\n"
           "  --poles N          " +
           std::to_string(lo) + " to " + std::to_string(max_time_domain_poles) +
           "\n"
           "  --bandwidth MHz    bandpass only: above 0 up to 1e12\n"
           "  --z OHMS           source and load impedance, at least 1\n" +
           outputs;
}

} // namespace tvx
