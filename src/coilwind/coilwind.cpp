#include "coilwind/coilwind.h"

#include <charconv>
#include <cstdio>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "coils/air_coil.h"
#include "coils/toroid.h"
#include "coilwind/number_text.h"
#include "platform/line_console.h"
#include "version.h"

namespace coilwind {

namespace {

constexpr std::string_view not_a_number_msg = "Please enter a number.";
constexpr std::string_view not_whole_msg = "Please enter a whole number.";
constexpr std::string_view negative_inductance_msg = "The inductance must not be negative.";
constexpr std::string_view diameter_msg = "The diameter must be greater than 0.";
constexpr std::string_view no_turns_msg = "These values give no number of turns; please enter them again.";

// Which values a real question accepts.
enum class Accept { non_negative, positive };

// v with exactly `decimals` decimals, right-aligned in at least `width`
// characters and never cut.
std::string fixed_text(double v, std::size_t width, int decimals)
{
    // Room for the largest double in fixed point.
    char buf[400];
    const std::to_chars_result res =
        std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    std::string s(buf, res.ptr);
    if (s.size() < width) {
        s.insert(0, width - s.size(), ' ');
    }
    return s;
}

void write_introduction(std::ostream& out)
{
    platform::write_out_line(out, "  This program calculates the number of turns for an air-");
    platform::write_out_line(out, "wound inductor of solenoidal form.");
    platform::write_out_line(out, "  It is assumed to be free of ground influences.");
    platform::write_out_line(out);
    platform::write_out_line(out);
    platform::write_out_line(out);
    platform::write_out_line(out, "   AWG wire gage in the range of 8 to 40 (EVEN numbers ONLY)");
    platform::write_out_line(out, "is taken as input, and coil dimensions calculated.");
    platform::write_out_line(out);
    platform::write_out_line(out);
}

// Asks until an even gauge from 8 to 40 is typed.  False when input ends.
bool ask_gauge(std::istream& in, std::ostream& out, int& gauge)
{
    std::string line;
    for (;;) {
        platform::write_prompt(out, "   What is the wire gage?  ");
        if (!out || !platform::read_typed_line(in, line)) {
            return false;
        }
        const WholeNumber g = parse_leading_whole(line);
        if (g.status == WholeStatus::not_a_number) {
            platform::write_out_line(out, not_a_number_msg);
            continue;
        }
        if (g.status == WholeStatus::not_whole) {
            platform::write_out_line(out, not_whole_msg);
            continue;
        }
        const bool odd = g.value % 2 != 0;
        const bool out_of_range = g.value < coils::min_gauge || g.value > coils::max_gauge;
        if (odd) {
            platform::write_out_line(out, "EVEN gages only!");
        }
        if (out_of_range) {
            platform::write_out_line(out, "8 to 40 ga only");
        }
        if (!odd && !out_of_range) {
            gauge = static_cast<int>(g.value);
            return true;
        }
    }
}

// Asks until a number of the accepted kind is typed.  False when input ends.
bool ask_real(std::istream& in, std::ostream& out, std::string_view prompt, Accept accept, double& value)
{
    std::string line;
    for (;;) {
        platform::write_prompt(out, prompt);
        if (!out || !platform::read_typed_line(in, line)) {
            return false;
        }
        const std::optional<double> v = parse_leading_real(line);
        if (!v) {
            platform::write_out_line(out, not_a_number_msg);
        } else if (accept == Accept::non_negative && *v < 0.0) {
            platform::write_out_line(out, negative_inductance_msg);
        } else if (accept == Accept::positive && !(*v > 0.0)) {
            platform::write_out_line(out, diameter_msg);
        } else {
            value = *v;
            return true;
        }
    }
}

// One calculation.  False when the input ended before it was complete.
bool one_calculation(std::istream& in, std::ostream& out, bool is_terminal)
{
    platform::clear_terminal(out, is_terminal);
    write_introduction(out);
    int gauge = 0;
    if (!ask_gauge(in, out, gauge)) {
        return false;
    }
    std::optional<double> turns;
    while (!turns) {
        platform::write_out_line(out);
        double inductance = 0.0;
        double diameter = 0.0;
        if (!ask_real(in, out, "Now enter the desired inductance in microhenries: ", Accept::non_negative,
                      inductance) ||
            !ask_real(in, out, "What is the inside diameter of the coil? (mills) ", Accept::positive,
                      diameter)) {
            return false;
        }
        turns = coils::turns_required(gauge, inductance, diameter);
        if (!turns) {
            platform::write_out_line(out, no_turns_msg);
        }
    }
    platform::write_out_line(out);
    platform::write_out_line(out);
    platform::write_out_line(out);
    platform::write_out_line(out, "The number of turns required is " + fixed_text(*turns, 3, 2));
    platform::write_out_line(out);
    return true;
}

} // namespace

void run_coilwind(std::istream& in, std::ostream& out, bool is_terminal)
{
    std::string answer;
    for (;;) {
        if (!one_calculation(in, out, is_terminal)) {
            // The input ended at a question: finish its line.
            platform::write_out_line(out);
            out.flush();
            return;
        }
        platform::write_out_line(out, "Do you want another? (Y to continue) ");
        out.flush();
        if (!out || !platform::read_typed_line(in, answer)) {
            return;
        }
        if (answer.empty() || (answer[0] != 'Y' && answer[0] != 'y')) {
            out.flush();
            return;
        }
    }
}

Start start_from_arguments(const std::vector<std::string>& args)
{
    if (args.empty())
        return Start::dialogue;
    if (args.size() == 1 && args[0] == "--version")
        return Start::version;
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h"))
        return Start::help;
    for (const std::string& a : args) {
        if (a == "--toroid")
            return Start::toroid;
    }
    return Start::usage;
}

std::string version_line()
{
    return std::string("coilwind ") + tvx::version_text + "\n";
}

std::string help_text()
{
    return "Usage: coilwind            asks the wire gauge, the inductance and the coil's\n"
           "                           inside diameter, and shows the number of turns\n"
           "       coilwind --toroid CORE --nh L [--wire GAUGE] [--mhz F]\n"
           "                           the whole turns for L nH on a toroid core (T37-2 ...\n"
           "                           T200-6, FT37-43 ... FT240-61), the inductance they\n"
           "                           give, and whether they fit in one layer of the wire\n"
           "                           (AWG, default 26) and F MHz suits the core's mix\n"
           "       coilwind --version  the name and version number\n"
           "       coilwind --help     this text\n"
           "\n"
           "The answers may be piped in, one a line.  Exit status: 0 (2 for a wrong\n"
           "command line).\n";
}

std::string usage_text(const std::vector<std::string>& args)
{
    std::string why = args.size() == 1 ? "unknown argument " + args[0] : "one argument at most";
    return "coilwind: " + why + "\nusage: coilwind [--version | --help]\n";
}

namespace {

std::string number_text(double v, const char* fmt)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

ToroidRun toroid_refused(const std::string& why)
{
    return {2, "", "coilwind: " + why + "\nusage: coilwind --toroid CORE --nh L [--wire GAUGE] [--mhz F]\n"};
}

} // namespace

ToroidRun run_toroid(const std::vector<std::string>& args)
{
    std::string core_name;
    std::optional<double> nh;
    std::optional<double> mhz;
    int gauge = 26;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& opt = args[i];
        if (opt != "--toroid" && opt != "--nh" && opt != "--wire" && opt != "--mhz")
            return toroid_refused("unknown argument " + opt);
        if (i + 1 >= args.size())
            return toroid_refused(opt + " needs a value");
        const std::string& v = args[i + 1];
        const std::optional<double> x = parse_leading_real(v);
        const bool whole_text = x && v.find_first_not_of("0123456789") == std::string::npos;
        if (opt == "--toroid") {
            core_name = v;
        } else if (opt == "--nh") {
            if (!x || !(*x > 0) || *x > 1e12 || v.find(' ') != std::string::npos)
                return toroid_refused("--nh takes an inductance above 0 and up to 1e12 nH, not \"" + v +
                                      "\"");
            nh = x;
        } else if (opt == "--mhz") {
            if (!x || !(*x > 0) || *x > 1e9 || v.find(' ') != std::string::npos)
                return toroid_refused("--mhz takes a frequency above 0 and up to 1e9 MHz, not \"" + v + "\"");
            mhz = x;
        } else {
            if (!whole_text || !coils::known_gauge(static_cast<int>(*x)))
                return toroid_refused("--wire takes an even AWG gauge from 8 to 40, not \"" + v + "\"");
            gauge = static_cast<int>(*x);
        }
    }
    const coils::ToroidCore* core = coils::toroid_named(core_name);
    if (!core)
        return toroid_refused("unknown core \"" + core_name + "\"; the cores are " + coils::toroid_names());
    if (!nh)
        return toroid_refused("--toroid needs --nh, the inductance in nH");
    const int turns = coils::toroid_turns(*nh * 1e-9, core->al_nh);
    const double got_nh = coils::toroid_inductance_h(turns, core->al_nh) * 1e9;
    const double wire_in = coils::wire_diameter_mils(gauge) / 1000.0;
    ToroidRun r;
    r.out = std::string(core->name) + ": " + std::string(core->material) + ", mix " +
            std::to_string(core->mix) + ", AL " + number_text(core->al_nh, "%g") +
            " nH/turn^2, inside diameter " + number_text(core->id_in, "%.3f") + " in, " +
            number_text(core->f_min_hz / 1e6, "%g") + " to " + number_text(core->f_max_hz / 1e6, "%g") +
            " MHz\n";
    r.out += number_text(*nh, "%g") + " nH: " + std::to_string(turns) + (turns == 1 ? " turn" : " turns") +
             ", giving " + number_text(got_nh, "%.6g") + " nH (" +
             number_text((got_nh - *nh) / *nh * 100, "%+.2f") + " %)\n";
    if (!coils::fits_one_layer(turns, wire_in, core->id_in))
        r.out += "warning: " + std::to_string(turns) + " turns of " + std::to_string(gauge) +
                 " AWG do not fit in one layer on " + std::string(core->name) + "\n";
    if (mhz && !coils::in_mix_range(*core, *mhz * 1e6))
        r.out += "warning: " + number_text(*mhz, "%g") + " MHz is outside mix " + std::to_string(core->mix) +
                 "'s range, " + number_text(core->f_min_hz / 1e6, "%g") + " to " +
                 number_text(core->f_max_hz / 1e6, "%g") + " MHz\n";
    return r;
}

} // namespace coilwind
