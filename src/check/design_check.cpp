#include "check/design_check.h"

#include "analysis/netlist_parser.h"
#include "analysis/printed.h"

namespace tvx {

namespace {

std::string joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\r\n";
    return s;
}

// What check takes from the file when no option gives it: the design
// impedance a narrow band-pass states, the "Load r" comment, else 50 ohms.
DesignEnds ends_from_file(const std::string& bytes)
{
    const NetlistRead r = read_netlist(bytes);
    DesignEnds e;
    if (!r.ok)
        return e;
    if (r.net.design_ohms > 0)
        e.source = e.load = r.net.design_ohms;
    if (r.net.stated_load > 0)
        e.load = r.net.stated_load;
    return e;
}

// Within the two decimals the "Load r" comment is written with.
bool stated_as(double file, double wanted)
{
    return std::abs(file - wanted) <= 0.005 + 1e-9 * wanted;
}

std::string ohms_option(double r)
{
    return printed("%.10g", r);
}

} // namespace

DesignEnds designed_ends(const Ladder& d, double zsrc, std::optional<double> zload, std::optional<double> rs,
                         std::optional<double> rl)
{
    if (d.form == LadderForm::NarrowBand) {
        if (!d.matched)
            return {d.design_ohms, d.design_ohms};
        return {rs.value_or(zsrc), rl.value_or(zsrc)};
    }
    if (d.stated_load > 0)
        return {zsrc, d.stated_load};
    return {zsrc, zload.value_or(zsrc)};
}

CommandOutput check_designed(const std::vector<std::string>& netlist, const DesignEnds& ends,
                             const OutputLook& look)
{
    CheckOptions args;
    args.file = "the design";
    args.source = ends.source;
    args.load = ends.load;
    args.ends_given_by = "the design's";
    return run_check(args, joined(netlist), look);
}

std::vector<std::string> designed_parts_list(const std::vector<std::string>& netlist, const DesignEnds& ends,
                                             const CheckOptions& parts)
{
    CheckOptions args = parts;
    args.file = "the design";
    args.source = ends.source;
    args.load = ends.load;
    args.ends_given_by = "the design's";
    args.bom = true;
    args.bom_file.clear();
    args.json = false;
    args.fitted.clear();
    const CommandOutput out = run_check(args, joined(netlist), OutputLook{});
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < out.out.size();) {
        const std::size_t end = out.out.find('\n', at);
        lines.push_back(out.out.substr(at, end - at));
        at = end == std::string::npos ? out.out.size() : end + 1;
    }
    return lines;
}

std::string check_command_for(const std::vector<std::string>& netlist, const DesignEnds& ends,
                              const std::string& file)
{
    const DesignEnds stated = ends_from_file(joined(netlist));
    std::string options;
    if (!stated_as(stated.source, ends.source))
        options += " --source " + ohms_option(ends.source);
    if (!stated_as(stated.load, ends.load))
        options += " --load " + ohms_option(ends.load);
    return options.empty() ? std::string() : "trovex check" + options + " " + file;
}

} // namespace tvx
