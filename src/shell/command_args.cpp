#include "shell/command_args.h"

#include <charconv>
#include <cmath>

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
        ToleranceSpec spec;
        if (!parse_tolerance(value, spec, why)) {
            why = "--tolerance: " + why;
            return false;
        }
        a.tolerance = spec;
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

CommandArgs usage(std::string why)
{
    CommandArgs a;
    a.command = Command::Usage;
    a.error = std::move(why);
    return a;
}

} // namespace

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
        const bool for_both =
            arg == "--source" || arg == "--load" || arg == "--from" || arg == "--to" || arg == "--points";
        const bool for_check = arg == "--at" || arg == "--values" || arg == "--svg" || arg == "--table" ||
                               arg == "--band" || arg == "--s2p" || arg == "--reference" ||
                               arg == "--threads" || tolerance_option(arg);
        if (!for_both && !(check && for_check))
            return usage("unknown option " + args[i]);
        if (arg == "--table") {
            if (has_value)
                return usage("--table takes no value");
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
                return usage(why);
        } else if (arg == "--svg") {
            if (value.empty())
                return usage("--svg needs a file name");
            a.svg = value;
        } else if (arg == "--s2p") {
            if (value.empty())
                return usage("--s2p needs a file name");
            a.s2p = value;
        } else if (arg == "--band") {
            const std::size_t colon = value.find(':');
            double lo = 0;
            double hi = 0;
            if (colon == std::string::npos || !argument_number(value.substr(0, colon), lo) ||
                !argument_number(value.substr(colon + 1), hi) || lo < 0 || lo > 1e9 || hi < 1e-9 ||
                hi > 1e9 || !(lo < hi))
                return usage("--band takes F1:F2 in MHz, 0 <= F1 < F2 <= 1e9 and F2 >= 1e-9, not \"" + value +
                             "\"");
            a.band_from_mhz = lo;
            a.band_to_mhz = hi;
        } else if (arg == "--values") {
            a.values = eseries_named(value);
            if (!a.values)
                return usage("--values takes E12, E24, E48 or E96, not \"" + value + "\"");
        } else if (arg == "--threads") {
            if (!to_count(value, a.threads) || a.threads < 1 || a.threads > 1024)
                return usage("--threads takes a whole number from 1 to 1024, not \"" + value + "\"");
        } else if (arg == "--points") {
            if (!to_count(value, a.points) || a.points < 2 || a.points > max_points)
                return usage("--points takes a whole number from 2 to 1000001, not \"" + value + "\"");
        } else {
            // Frequencies from 1 mHz up: the normalised design has its edge
            // at 0.16 Hz.
            const bool frequency = arg == "--from" || arg == "--to" || arg == "--at";
            double v = 0;
            if (frequency && (!argument_number(value, v) || v < 1e-9 || v > 1e9))
                return usage(arg + " takes a frequency from 1e-9 to 1e9 MHz, not \"" + value + "\"");
            if (!frequency && (!argument_number(value, v) || !(v > 0) || v > 1e9))
                return usage(arg + " takes a resistance above 0 and up to 1e9 ohms, not \"" + value + "\"");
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
        return usage(std::string(given.runs   ? "--runs"
                                 : given.seed ? "--seed"
                                              : "--distribution") +
                     " needs --tolerance (the parts' tolerances to draw from)");
    if (a.reference && a.s2p.empty())
        return usage("--reference is the reference of the --s2p file: give --s2p too");
    if (!a.s2p.empty() && a.s2p == a.svg)
        return usage("--s2p and --svg name the same file");
    if (a.from_mhz && a.to_mhz && !(*a.from_mhz < *a.to_mhz))
        return usage("--from must be below --to");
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
           "  --values SERIES   round every L and C to E12, E24, E48 or E96 values, list\n"
           "                    the changes and show the rounded filter beside the exact one\n"
           "  --band F1:F2      the pass band as stated, MHz (F1 may be 0): its worst\n"
           "                    return loss with the SWR and its largest loss (default: 0 to\n"
           "                    Fo of a low-pass file, Fo and up of a high-pass file)\n"
           "  --svg FILE        also write the plot as an SVG picture to FILE\n"
           "  --s2p FILE        also write S11, S21, S12 and S22 at the points of the sweep\n"
           "                    to FILE, a Touchstone S-parameter file (version 1 when\n"
           "                    source and load are equal, else 2.0 with both references)\n"
           "  --reference R     the --s2p file's S-parameters referred to R ohms at both\n"
           "                    ports, written as version 1, which every reader takes\n"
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
           "The SVG and S2P files are put in place together once both are whole: when\n"
           "either fails, neither file changes.\n"
           "\n"
           "Limits: resistances above 0 up to 1e9 ohms; frequencies (--from, --to, --at,\n"
           "--band) from 1e-9 MHz (1 mHz) to 1e9 MHz; the file's capacitors from 1e-6 pF\n"
           "to 10 F and inductors from 1e-6 nH to 1e10 H, which takes the normalised\n"
           "design (1 rad/s) from 1 to 1e9 ohms.\n"
           "\n"
           "Exit status: 0 done; 1 the SVG or S2P file or standard output could not be\n"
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
           "  --source R, --load R, --from F, --to F, --points N\n"
           "                    as for \"trovex check\"\n"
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
