// Feeds any bytes to the netlist reader of "trovex check": each gives either
// a network or one message naming a line of the input, never a crash.  A
// network it accepts is joined to its ports and analyses to finite numbers.
#include "analysis/netlist_parser.h"
#include "analysis/response.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "check netlist: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const tvx::NetlistRead r = tvx::read_netlist(bytes);
    if (!r.ok) {
        if (r.message.empty())
            fail("a refusal without a message");
        for (char ch : r.message) {
            if (ch < 32 || ch > 126)
                fail("a message with a character that is not printable");
        }
        std::size_t lines = 1;
        for (char ch : bytes)
            lines += ch == '\n' || ch == '\r';
        if (r.line < 1 || static_cast<std::size_t>(r.line) > lines)
            fail("a message about a line the input does not have");
        return 0;
    }
    // Both ports on one node is a shunt network, a two-port still.
    if (r.net.elements.empty() || r.net.port1 == 0 || r.net.port2 == 0)
        fail("a network without elements or ports");
    if (r.net.elements.size() <= 40) {
        // The four-at-a-time solve gives the single one's numbers exactly.
        const std::vector<double> hz = {1e3, 1e6, 1e9, 3.3e7};
        const std::vector<tvx::ResponsePoint> all = tvx::analyse(r.net, {}, hz);
        for (std::size_t i = 0; i < hz.size(); ++i) {
            const tvx::ResponsePoint p = tvx::analyse_at(r.net, {}, hz[i]);
            if (!std::isfinite(p.s21_db) || !std::isfinite(p.s11_db) || !std::isfinite(p.s21_deg))
                fail("a response that is not finite");
            if (all[i].s21 != p.s21 || all[i].s11 != p.s11 || all[i].delay_s != p.delay_s)
                fail("the four-at-a-time solve differs from the single one");
        }
    }
    return 0;
}
