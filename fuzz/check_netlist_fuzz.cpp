// Feeds any bytes to the netlist reader of "trovex check": each gives either
// a network or one message naming a line of the input, never a crash.  A
// network it accepts is joined to its ports and analyses to finite numbers.
#include "analysis/netlist_reader.h"
#include "analysis/response.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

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
    if (r.net.elements.empty() || r.net.port1 == r.net.port2 || r.net.port1 == 0 || r.net.port2 == 0)
        fail("a network without elements or two ports");
    if (r.net.elements.size() <= 40) {
        for (double hz : {1e3, 1e6, 1e9}) {
            const tvx::ResponsePoint p = tvx::analyse_at(r.net, {}, hz);
            if (!std::isfinite(p.s21_db) || !std::isfinite(p.s11_db) || !std::isfinite(p.s21_deg))
                fail("a response that is not finite");
        }
    }
    return 0;
}
