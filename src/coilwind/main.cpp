// coilwind: turns of a single-layer air-core coil, asked and answered on the
// console.  Always ends with status 0.
#include <csignal>
#include <iostream>

#include "coilwind/coilwind.h"
#include "platform/line_console.h"

int main()
{
    // A reader that goes away ends the dialogue through a failed write
    // instead of killing the program.
    std::signal(SIGPIPE, SIG_IGN);
    coilwind::run_coilwind(std::cin, std::cout, platform::stdout_is_terminal());
    return 0;
}
