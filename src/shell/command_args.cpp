#include "shell/command_args.h"

#include <charconv>
#include <cmath>

#include "coils/air_coil.h"
#include "coils/toroid.h"
#include "version.h"

namespace tvx {

bool argument_number(const std::string& text, double& v)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+')
        ++first;
    auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
    return ec == std::errc() && ptr == last && first != last && std::isfinite(v);
}

namespace {

bool to_count(const std::string& text, int& n)
{
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

// The options of tolerances and yields, and which of them were given.
bool tolerance_option(const std::string& arg)
{
    return arg == "--tolerance" || arg == "--require" || arg == "--distribution" || arg == "--runs" ||
           arg == "--seed";
}

struct ToleranceGiven {
    bool runs = false;
    bool seed = false;
    bool distribution = false;
};

bool parse_tolerance_option(const std::string& arg, const std::string& value, CheckOptions& a,
                            ToleranceGiven& given, std::string& why)
{
    if (arg == "--tolerance") {
        ToleranceAsked asked;
        if (!parse_tolerance(value, asked, why)) {
            why = "--tolerance: " + why;
            return false;
        }
        a.tolerance = asked;
    } else if (arg == "--require") {
        // Frequencies as --from and --to take them.
        std::vector<Requirement> reqs;
        if (!parse_requirements(value, 1e-9, 1e9, reqs, why)) {
            why = "--require: " + why;
            return false;
        }
        a.require.insert(a.require.end(), reqs.begin(), reqs.end());
    } else if (arg == "--distribution") {
        given.distribution = true;
        if (value == "uniform")
            a.distribution = Distribution::Uniform;
        else if (value == "normal")
            a.distribution = Distribution::Normal;
        else {
            why = "--distribution takes uniform or normal, not \"" + value + "\"";
            return false;
        }
    } else if (arg == "--runs") {
        given.runs = true;
        long n = 0;
        auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        if (ec != std::errc() || ptr != value.data() + value.size() || value.empty() || n < 1 ||
            n > 10000000) {
            why = "--runs takes a whole number from 1 to 10000000, not \"" + value + "\"";
            return false;
        }
        a.runs = n;
    } else { // --seed
        given.seed = true;
        std::uint64_t s = 0;
        auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), s);
        if (ec != std::errc() || ptr != value.data() + value.size() || value.empty()) {
            why = "--seed takes a whole number from 0 to 18446744073709551615, not \"" + value + "\"";
            return false;
        }
        a.seed = s;
    }
    return true;
}

// A command line that is not of the command's form: the reason and the
// short usage lines.
CommandArgs usage(std::string why)
{
    CommandArgs a;
    a.command = Command::Usage;
    a.error = std::move(why);
    a.show_usage = true;
    return a;
}

// A refused value or a conflict: the one line that says why.
CommandArgs refused(std::string why)
{
    CommandArgs a = usage(std::move(why));
    a.show_usage = false;
    return a;
}

} // namespace

PartsArg parts_arg_kind(const std::string& name, bool check)
{
    if (name == "--q-l" || name == "--q-c")
        return PartsArg::Value;
    if (!check)
        return name == "--q-at" ? PartsArg::Value : PartsArg::None;
    if (name == "--fit" || name == "--single" || name == "--as-wound")
        return PartsArg::Flag;
    if (name == "--values-c" || name == "--values-l" || name == "--fitted" || name == "--coil" ||
        name == "--wire")
        return PartsArg::Value;
    if (name == "--bom" || name == "--json")
        return PartsArg::OptionalValue;
    return PartsArg::None;
}

namespace {

bool whole_gauge(const std::string& text, int& gauge)
{
    return to_count(text, gauge) && coils::known_gauge(gauge);
}

// An inside diameter in mils, or with a unit: "250", "6.35mm", "0.25in".
bool diameter_mils(const std::string& text, double& mils)
{
    struct Unit {
        const char* name;
        double mils;
    };
    const Unit units[] = {{"mils", 1}, {"mil", 1}, {"mm", 1000 / 25.4}, {"in", 1000}};
    for (const Unit& u : units) {
        const std::string n = u.name;
        if (text.size() > n.size() && text.compare(text.size() - n.size(), n.size(), n) == 0) {
            double v = 0;
            if (!argument_number(text.substr(0, text.size() - n.size()), v))
                return false;
            mils = v * u.mils;
            return mils > 0 && mils <= 100000;
        }
    }
    return argument_number(text, mils) && mils > 0 && mils <= 100000;
}

} // namespace

std::string read_parts_option(const std::string& name, const std::string& value, CheckOptions& a, int& wire)
{
    if (name == "--fit") {
        a.fit = true;
    } else if (name == "--single") {
        a.single = true;
    } else if (name == "--as-wound") {
        a.as_wound = true;
    } else if (name == "--values-c" || name == "--values-l") {
        const std::optional<ESeries> s = eseries_named(value);
        if (!s)
            return name + " takes E6, E12, E24, E48 or E96, not \"" + value + "\"";
        (name == "--values-c" ? a.values_c : a.values_l) = s;
    } else if (name == "--fitted") {
        if (value.empty())
            return "--fitted needs a file name";
        a.fitted = value;
    } else if (name == "--q-l" || name == "--q-c") {
        const std::size_t at = value.find('@');
        StatedQ q;
        double mhz = 0;
        const bool ok = argument_number(value.substr(0, at), q.q) && q.q > 0 && q.q <= 1e12 &&
                        (at == std::string::npos ||
                         (argument_number(value.substr(at + 1), mhz) && mhz >= 1e-6 && mhz <= 1e9));
        if (!ok)
            return name + " takes a Q above 0 and up to 1e12, or Q@MHZ for a Q stated at a frequency " +
                   "(0.000001 to 1e9 MHz) and scaled as sqrt(f), not \"" + value + "\"";
        q.at_hz = at == std::string::npos ? 0 : mhz * 1e6;
        (name == "--q-l" ? a.q_l : a.q_c) = q;
    } else if (name == "--q-at") {
        double v = 0;
        if (!argument_number(value, v) || v < 1e-6 || v > 1e9)
            return "--q-at takes a frequency from 0.000001 to 1e9 MHz, not \"" + value + "\"";
        a.q_at_mhz = v;
    } else if (name == "--wire") {
        if (!whole_gauge(value, wire))
            return "--wire takes an even AWG gauge from 8 to 40, not \"" + value + "\"";
    } else if (name == "--coil") {
        const std::string bad = "--coil takes air:GAUGE:DIAMETER (an even AWG gauge from 8 to 40, the inside "
                                "diameter above 0 in mils, or with mm or in) or toroid:CORE, not \"" +
                                value + "\"";
        if (value.rfind("air:", 0) == 0) {
            const std::string rest = value.substr(4);
            const std::size_t colon = rest.find(':');
            if (colon == std::string::npos || !whole_gauge(rest.substr(0, colon), a.coil.gauge) ||
                !diameter_mils(rest.substr(colon + 1), a.coil.diameter_mils))
                return bad;
            a.coil.kind = CoilChoice::Kind::Air;
            a.coil.core = nullptr;
        } else if (value.rfind("toroid:", 0) == 0) {
            const std::string core = value.substr(7);
            a.coil.core = coils::toroid_named(core);
            if (!a.coil.core)
                return "--coil toroid:" + core + ": no such core; the cores are " + coils::toroid_names();
            a.coil.kind = CoilChoice::Kind::Toroid;
        } else {
            return bad;
        }
    } else if (name == "--bom") {
        a.bom = true;
        a.bom_file = value;
    } else if (name == "--json") {
        a.json = true;
        a.json_file = value;
    }
    return "";
}

std::string check_parts_options(CheckOptions& a, int wire)
{
    if (a.single && !a.fit)
        return "--single goes with --fit";
    if (a.fit && !a.values && !a.values_c && !a.values_l)
        return "--fit needs --values, --values-c or --values-l";
    if (a.as_wound && a.coil.kind == CoilChoice::Kind::None)
        return "--as-wound needs --coil";
    if (!a.fitted.empty() && !a.fit && !a.as_wound)
        return "--fitted needs --fit or --as-wound";
    if (wire > 0) {
        if (a.coil.kind != CoilChoice::Kind::Toroid)
            return "--wire goes with --coil toroid:CORE (an air coil names its own gauge)";
        a.coil.gauge = wire;
    }
    if (a.bom && a.json && a.bom_file.empty() && a.json_file.empty())
        return "--bom and --json cannot both go to standard output: name a file for one (--bom=FILE)";
    if (a.table && ((a.bom && a.bom_file.empty()) || (a.json && a.json_file.empty())))
        return "--table and a --bom or --json on standard output exclude each other";
    const std::pair<const char*, const std::string*> files[] = {
        {"--s2p", &a.s2p},      {"--svg", &a.svg},        {"--fitted", &a.fitted},
        {"--bom", &a.bom_file}, {"--json", &a.json_file}, {"--schematic", &a.schematic},
        {"--sheet", &a.sheet}};
    for (std::size_t i = 0; i < std::size(files); ++i) {
        for (std::size_t j = i + 1; j < std::size(files); ++j) {
            if (!files[i].second->empty() && *files[i].second == *files[j].second)
                return std::string(files[i].first) + " and " + files[j].first + " name the same file";
        }
    }
    return "";
}

CommandArgs parse_command_args(const std::vector<std::string>& args)
{
    CommandArgs a;
    ToleranceGiven given;
    if (args.empty())
        return a;
    const std::string& first = args[0];
    if (first == "--help" || first == "-h") {
        a.command = Command::Help;
        return a;
    }
    if (first == "--version") {
        a.command = Command::Version;
        return a;
    }
    if (first == "--no-title") {
        for (const std::string& arg : args) {
            if (arg != "--no-title")
                return usage("unknown option " + arg);
        }
        a.no_title = true;
        return a;
    }
    if (first != "check" && first != "spice") {
        if (!first.empty() && first[0] == '-')
            return usage("unknown option " + first);
        return usage("unknown command " + first);
    }
    const bool check = first == "check";
    a.command = check ? Command::Check : Command::Spice;
    int wire = 0; // --wire, applied once the coil is known
    bool options_end = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string arg = args[i];
        if (options_end || arg.size() < 2 || arg[0] != '-') {
            if (!a.file.empty())
                return usage("more than one file named (\"" + a.file + "\" and \"" + arg + "\")");
            a.file = arg;
            continue;
        }
        if (arg == "--") {
            options_end = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            a.command = check ? Command::CheckHelp : Command::SpiceHelp;
            return a;
        }
        std::string value;
        bool has_value = false;
        if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            has_value = true;
        }
        // Stock values, Q, windings and the parts list.
        if (const PartsArg kind = parts_arg_kind(arg, check); kind != PartsArg::None) {
            if (kind == PartsArg::Flag && has_value)
                return refused(arg + " takes no value");
            if (kind == PartsArg::Value && !has_value) {
                if (i + 1 >= args.size())
                    return usage(arg + " needs a value");
                value = args[++i];
            }
            if (kind == PartsArg::OptionalValue && has_value && value.empty())
                return usage(arg + "= needs a file name");
            const std::string why = read_parts_option(arg, value, a, wire);
            if (!why.empty())
                return refused(why);
            continue;
        }
        const bool for_both =
            arg == "--source" || arg == "--load" || arg == "--from" || arg == "--to" || arg == "--points";
        const bool for_check = arg == "--at" || arg == "--values" || arg == "--svg" || arg == "--table" ||
                               arg == "--band" || arg == "--s2p" || arg == "--reference" ||
                               arg == "--threads" || tolerance_option(arg) || arg == "--schematic" ||
                               arg == "--sheet";
        if (!for_both && !(check && for_check))
            return usage("unknown option " + args[i]);
        if (arg == "--table") {
            if (has_value)
                return refused("--table takes no value");
            a.table = true;
            continue;
        }
        if (!has_value) {
            if (i + 1 >= args.size())
                return usage(arg + " needs a value");
            value = args[++i];
        }
        if (tolerance_option(arg)) {
            std::string why;
            if (!parse_tolerance_option(arg, value, a, given, why))
                return refused(why);
        } else if (arg == "--svg") {
            if (value.empty())
                return usage("--svg needs a file name");
            a.svg = value;
        } else if (arg == "--s2p") {
            if (value.empty())
                return usage("--s2p needs a file name");
            a.s2p = value;
        } else if (arg == "--schematic" || arg == "--sheet") {
            if (value.empty())
                return usage(arg + " needs a file name");
            (arg == "--sheet" ? a.sheet : a.schematic) = value;
        } else if (arg == "--band") {
            const std::size_t colon = value.find(':');
            double lo = 0;
            double hi = 0;
            if (colon == std::string::npos || !argument_number(value.substr(0, colon), lo) ||
                !argument_number(value.substr(colon + 1), hi) || lo < 0 || lo > 1e9 || hi < 1e-9 ||
                hi > 1e9 || !(lo < hi))
                return refused("--band takes F1:F2 in MHz, 0 <= F1 < F2 <= 1e9 and F2 >= 1e-9, not \"" +
                               value + "\"");
            a.band_from_mhz = lo;
            a.band_to_mhz = hi;
        } else if (arg == "--values") {
            a.values = eseries_named(value);
            if (!a.values)
                return refused("--values takes E6, E12, E24, E48 or E96, not \"" + value + "\"");
        } else if (arg == "--threads") {
            if (!to_count(value, a.threads) || a.threads < 1 || a.threads > 1024)
                return refused("--threads takes a whole number from 1 to 1024, not \"" + value + "\"");
        } else if (arg == "--points") {
            if (!to_count(value, a.points) || a.points < 2 || a.points > max_points)
                return refused("--points takes a whole number from 2 to 1000001, not \"" + value + "\"");
        } else {
            // Frequencies from 1 mHz up: the normalised design has its edge
            // at 0.16 Hz.
            const bool frequency = arg == "--from" || arg == "--to" || arg == "--at";
            double v = 0;
            if (frequency && (!argument_number(value, v) || v < 1e-9 || v > 1e9))
                return refused(arg + " takes a frequency from 1e-9 to 1e9 MHz, not \"" + value + "\"");
            if (!frequency && (!argument_number(value, v) || !(v > 0) || v > 1e9))
                return refused(arg + " takes a resistance above 0 and up to 1e9 ohms, not \"" + value + "\"");
            if (arg == "--reference")
                a.reference = v;
            else if (arg == "--source")
                a.source = v;
            else if (arg == "--load")
                a.load = v;
            else if (arg == "--from")
                a.from_mhz = v;
            else if (arg == "--to")
                a.to_mhz = v;
            else
                a.at_mhz.push_back(v);
        }
    }
    if (a.file.empty())
        return usage("no netlist file named");
    if (!a.tolerance && (given.runs || given.seed || given.distribution))
        return refused(std::string(given.runs   ? "--runs"
                                   : given.seed ? "--seed"
                                                : "--distribution") +
                       " needs --tolerance (the parts' tolerances to draw from)");
    if (a.reference && a.s2p.empty())
        return refused("--reference is the reference of the --s2p file: give --s2p too");
    if (const std::string why = check_parts_options(a, wire); !why.empty())
        return refused(why);
    if (a.from_mhz && a.to_mhz && !(*a.from_mhz < *a.to_mhz))
        return refused("--from must be below --to");
    return a;
}

std::string main_help_text()
{
    return "Usage: trovex                       the interactive filter design program (in a terminal)\n"
           "       trovex --no-title            the same, starting at the task menu without the\n"
           "                                    graphics title screen\n"
           "       trovex check [options] FILE  the response of a netlist: summary and plot\n"
           "       trovex spice [options] FILE  the netlist as a SPICE deck on standard output\n"
           "       trovex design CLASS [TYPE] [options]\n"
           "                                    a filter designed from arguments, written as the\n"
           "                                    screens write it (\"trovex design --help\")\n"
           "       trovex --version             the name and version number\n"
           "       trovex --help                this text\n"
           "\n"
           "FILE is a Touchstone .CKT netlist saved by trovex, or an ARRL Radio Designer\n"
           "netlist written by its converters.  \"trovex check --help\" and\n"
           "\"trovex spice --help\" list the options of each command.\n"
           "\n"
           "Exit status: 0 done; 1 an output file or standard output could not be\n"
           "written; 2 a wrong command line, or a file that cannot be read as a netlist;\n"
           "3 (design) a design that cannot be computed.\n";
}

std::string version_line()
{
    return std::string("trovex ") + version_text + "\n";
}

std::string check_help_text()
{
    return "Usage: trovex check [options] FILE\n"
           "\n"
           "Reads the netlist FILE and shows its response between a source and a load\n"
           "resistance: the largest |S21| and where, the points 3 dB below it, the\n"
           "ripple and the worst return loss between them, and a plot of |S21| and\n"
           "|S11| in dB.\n"
           "\n"
           "  --source R        source resistance, ohms (default: the impedance the file\n"
           "                    was designed for when it says so, else 50)\n"
           "  --load R          load resistance, ohms (default: the file's \"Load r\"\n"
           "                    comment or design impedance, else 50)\n"
           "  --from F          start of the range, MHz\n"
           "  --to F            end of the range, MHz (default range: the whole pass band\n"
           "                    and at least a factor of 3 of stop band, logarithmic)\n"
           "  --points N        points of the plot and the table, 2 to 1000001 (default\n"
           "                    401); the table and the --s2p file are written as they are\n"
           "                    computed\n"
           "  --at F            also the attenuation at F MHz (may be given again)\n"
           "  --values SERIES   round every L and C to E6, E12, E24, E48 or E96 values,\n"
           "                    list the changes and show the rounded filter beside the\n"
           "                    exact one\n"
           "  --values-c SERIES, --values-l SERIES\n"
           "                    the series of the capacitors, of the inductors (each\n"
           "                    overrides --values; a kind with no series stays exact)\n"
           "  --fit             choose for each L and C the stock value below or above, or\n"
           "                    a pair (two C in parallel, two L in series) that keeps the\n"
           "                    response best: no --at rejection more than 1 dB short of\n"
           "                    the exact design's, then the pass band's worst return loss\n"
           "                    as high as possible (with no pass band, the largest |S21|\n"
           "                    deviation as small as possible); shown beside the others\n"
           "  --single          --fit with single parts only, no pairs\n"
           "  --fitted FILE     write the fitted (with --as-wound, the wound) network as a\n"
           "                    .CKT netlist to FILE\n"
           "  --q-l Q[@MHZ], --q-c Q[@MHZ]\n"
           "                    the Q of every inductor, of every capacitor (above 0 up to\n"
           "                    1e12): the same at every frequency, or stated at MHZ and\n"
           "                    scaled as sqrt(f); it replaces a PLCQ's own Q of that part\n"
           "  --coil air:GAUGE:DIAMETER | toroid:CORE\n"
           "                    wind every inductor: an air coil of an even AWG gauge (8\n"
           "                    to 40) on an inside diameter in mils (or with mm or in), as\n"
           "                    coilwind works it out, or whole turns on a toroid core\n"
           "                    (T37-2 ... T200-6, FT37-43 ... FT240-61)\n"
           "  --wire GAUGE      the wire of a toroid winding, even AWG (default 26), for\n"
           "                    the one-layer check\n"
           "  --as-wound        also the network with the inductances the turns give\n"
           "  --bom[=FILE]      the parts list as CSV (standard output alone without FILE)\n"
           "  --json[=FILE]     the summaries and the parts as JSON (standard output alone\n"
           "                    without FILE)\n"
           "  --band F1:F2      the pass band as stated, MHz (F1 may be 0): its worst\n"
           "                    return loss with the SWR and its largest loss (default: 0 to\n"
           "                    Fo of a low-pass file, Fo and up of a high-pass file)\n"
           "  --svg FILE        also write the plot as an SVG picture to FILE\n"
           "  --s2p FILE        also write S11, S21, S12 and S22 at the points of the sweep\n"
           "                    to FILE, a Touchstone S-parameter file (version 1 when\n"
           "                    source and load are equal, else 2.0 with both references)\n"
           "  --reference R     the --s2p file's S-parameters referred to R ohms at both\n"
           "                    ports, written as version 1, which every reader takes\n"
           "  --schematic FILE  also write the schematic of the ladder, with every part's\n"
           "                    designator and value, as an SVG picture to FILE\n"
           "  --sheet FILE      also write the build sheet to FILE: one HTML page with the\n"
           "                    schematic, the parts, the response and the summary, to print\n"
           "  --table           print the points as CSV instead: MHz, S21 dB, S21 degrees,\n"
           "                    S11 dB, group delay ns (with --tolerance, the 5 % and 95 %\n"
           "                    points of |S21| and |S11| over the runs after them)\n"
           "  --tolerance T     the parts' tolerances: 5% for all, or C=5%,L=2% per kind,\n"
           "                    L2=1% per part (over its kind); above 0 and below 100 %\n"
           "  --distribution D  uniform (default) or normal (the tolerance is 3 sigma,\n"
           "                    draws beyond it drawn again)\n"
           "  --runs N          Monte Carlo runs, 1 to 10000000 (default 1000)\n"
           "  --seed S          the draws' seed, 0 to 18446744073709551615 (default 1)\n"
           "  --require LIST    FIG OP NUMBER@PLACE,...: FIG rl, swr, loss or s21 (dB), OP\n"
           "                    <= or >=, PLACE band, F or F1:F2 (MHz); its figure is the\n"
           "                    worst over the place, and with --tolerance its yield\n"
           "  --threads N       threads for a large sweep and the Monte Carlo, 1 to 1024\n"
           "                    (default: one a CPU; the output is the same for any number)\n"
           "  --help            this text\n"
           "\n"
           "FILE \"-\" reads the netlist from standard input.\n"
           "\n"
           "The files (--svg, --s2p, --fitted, --bom, --json) are put in place together\n"
           "once all are whole: when one fails, no file changes.\n"
           "\n"
           "Limits: resistances above 0 up to 1e9 ohms; frequencies (--from, --to, --at,\n"
           "--band) from 1e-9 MHz (1 mHz) to 1e9 MHz; the file's capacitors from 1e-6 pF\n"
           "to 10 F and inductors from 1e-6 nH to 1e10 H, which takes the normalised\n"
           "design (1 rad/s) from 1 to 1e9 ohms.\n"
           "\n"
           "Exit status: 0 done; 1 an output file or standard output could not be\n"
           "written; "
           "2 a wrong command line, or a file that cannot be read as a netlist.\n";
}

std::string spice_help_text()
{
    return "Usage: trovex spice [options] FILE\n"
           "\n"
           "Writes the netlist FILE to standard output as a SPICE deck (ngspice syntax):\n"
           "the ladder, the source and load resistances and an AC analysis that prints\n"
           "|S21| and |S11| in dB and the phase of S21 in degrees.  Run it with\n"
           "\"ngspice -b deck.cir\".\n"
           "\n"
           "  --source R, --load R, --from F, --to F, --points N, --q-l Q[@MHZ],\n"
           "  --q-c Q[@MHZ]     as for \"trovex check\"\n"
           "  --q-at F          the frequency, MHz, at which the Q of --q-l and --q-c\n"
           "                    become fixed series resistances in the deck (default: the\n"
           "                    file's Fo, else the network's own frequency)\n"
           "  --help            this text\n"
           "\n"
           "FILE \"-\" reads the netlist from standard input.  The limits of the values\n"
           "are those of \"trovex check\".\n"
           "\n"
           "Exit status: 0 done; 1 standard output could not be written; 2 a wrong\n"
           "command line, or a file that cannot be read as a netlist.\n";
}

std::string usage_text()
{
    return "usage: trovex [--no-title] | trovex check [options] FILE | trovex spice [options] FILE | trovex "
           "--help | trovex --version\n";
}

} // namespace tvx
