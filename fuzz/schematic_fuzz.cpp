// Feeds any netlist that "trovex check" reads to the ladder reading and the
// schematic: a ladder draws every element once, in one part group each; any
// other network is refused with the one message.
#include "analysis/netlist_parser.h"
#include "parts/designators.h"
#include "sheet/ladder_shape.h"
#include "sheet/schematic.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "schematic: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const tvx::NetlistRead r = tvx::read_netlist(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!r.ok || r.net.elements.size() > 400)
        return 0;
    const tvx::LadderShape s = tvx::ladder_shape(r.net);
    if (!s.ok) {
        if (s.message != "not a ladder: no schematic")
            fail("a refusal with another message");
        return 0;
    }
    std::vector<int> drawn;
    for (std::size_t i = 0; i < s.nodes.size(); ++i) {
        if (s.has_shunt[i])
            tvx::arm_elements(s.shunt[i], drawn);
        if (i < s.series.size())
            tvx::arm_elements(s.series[i], drawn);
    }
    std::vector<int> times(r.net.elements.size(), 0);
    for (int e : drawn) {
        if (e < 0 || static_cast<std::size_t>(e) >= times.size())
            fail("an arm names an element the network does not have");
        ++times[static_cast<std::size_t>(e)];
    }
    for (int t : times)
        if (t != 1)
            fail("an element drawn other than once");
    const std::vector<tvx::ElementRefs> refs = tvx::designators(r.net);
    const tvx::SchematicPicture pic =
        tvx::schematic_svg(r.net, s, refs, tvx::exact_labels(r.net, refs), 50, 50);
    std::size_t groups = 0;
    for (const std::string& line : pic.lines)
        groups += line.rfind("<g class=\"part\"", 0) == 0;
    if (groups != r.net.elements.size())
        fail("not one part group per statement");
    return 0;
}
