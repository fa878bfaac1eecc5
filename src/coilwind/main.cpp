// coilwind: turns of a single-layer air-core coil, asked and answered on the
// console.  The dialogue always ends with status 0.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "coilwind/coilwind.h"
#include "platform/line_console.h"

namespace {

// Status 0 when text reached the stream, 1 when it could not be written.
int print(const std::string& text, std::FILE* stream)
{
    const bool written = std::fputs(text.c_str(), stream) >= 0 && std::fflush(stream) == 0;
    return written ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // A reader that goes away ends the dialogue through a failed write
    // instead of killing the program.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    switch (coilwind::start_from_arguments(args)) {
    case coilwind::Start::dialogue: break;
    case coilwind::Start::version: return print(coilwind::version_line(), stdout);
    case coilwind::Start::help: return print(coilwind::help_text(), stdout);
    case coilwind::Start::toroid: {
        const coilwind::ToroidRun r = coilwind::run_toroid(args);
        if (!r.err.empty())
            print(r.err, stderr);
        if (r.status != 0)
            return r.status;
        return print(r.out, stdout);
    }
    case coilwind::Start::usage: print(coilwind::usage_text(args), stderr); return 2;
    }
    coilwind::run_coilwind(std::cin, std::cout, platform::stdout_is_terminal());
    return 0;
}
