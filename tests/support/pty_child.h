// A child process on a fresh 80x25 pseudo-terminal, for tests that run a
// program or the terminal backend the way a user's terminal would.
#pragma once

#include <sys/types.h>

struct PtyChild {
    pid_t pid = -1;  // 0 in the child; below 0 (the test failed) when none could be started
    int master = -1; // the parent's end of the terminal
};

// forkpty with an 80 column, 25 row window; a failure is reported to the test.
PtyChild fork_on_pty();
