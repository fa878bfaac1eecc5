// Feeds any arguments to "trovex design" (the input split at NUL bytes):
// each command line is refused with one printable line, asks for help, or
// designs a filter whose outputs are whole; the design itself never
// crashes and ends done, refused or not computable.
#include "shell/design_args.h"
#include "shell/design_command.h"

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
    std::fprintf(stderr, "design args: %s\n", what);
    std::abort();
}

void expect_one_line(const std::string& message)
{
    if (message.rfind("trovex design: ", 0) != 0)
        fail("a message that does not name the command");
    for (char ch : message) {
        if (ch < 32 || ch > 126)
            fail("a message with a character that is not printable");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    std::size_t start = 0;
    while (start <= bytes.size() && args.size() < 64) {
        std::size_t end = bytes.find('\0', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        args.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    if (size == 0)
        args.clear();

    const tvx::DesignArgs a = tvx::parse_design_args(args);
    switch (a.what) {
    case tvx::DesignWhat::Refused: expect_one_line(a.message); return 0;
    case tvx::DesignWhat::Help:
        if (tvx::design_help_text().empty())
            fail("an empty help");
        return 0;
    case tvx::DesignWhat::ClassHelp:
        if (tvx::design_class_help_text(a).empty())
            fail("an empty class help");
        return 0;
    case tvx::DesignWhat::Run: break;
    }
    const int on_stdout = int(a.netlist.to_stdout()) + int(a.table.to_stdout()) + int(a.json.to_stdout()) +
                          int(a.bom.to_stdout()) + int(a.check);
    if (on_stdout > 1 || !(a.netlist.wanted || a.table.wanted || a.json.wanted || a.bom.wanted || a.check))
        fail("a command line taken with two outputs on standard output or none at all");
    const tvx::DesignOutcome o = tvx::design_from_args(a);
    if (o.status == 0) {
        if (o.netlist.empty() || o.netlist[0] != "! Touchstone .CKT file by Trovex")
            fail("a design without its netlist header");
        if (o.table.empty() || o.json.empty() || o.json[0] != '{' || o.json.back() != '\n')
            fail("a design without its table or JSON");
        return 0;
    }
    if (o.status != tvx::status_design_refused && o.status != tvx::status_cannot_compute)
        fail("a status other than 0, 2 or 3");
    expect_one_line(o.message);
    if (!o.netlist.empty() || !o.table.empty() || !o.json.empty())
        fail("outputs from a design that was not done");
    return 0;
}
