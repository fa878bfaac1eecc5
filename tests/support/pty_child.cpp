#include "support/pty_child.h"

#include <gtest/gtest.h>

#include <pty.h>

PtyChild fork_on_pty()
{
    PtyChild c;
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    c.pid = forkpty(&c.master, nullptr, nullptr, &size);
    if (c.pid < 0)
        ADD_FAILURE() << "forkpty failed";
    return c;
}
