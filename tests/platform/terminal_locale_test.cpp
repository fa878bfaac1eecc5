// ctest-labels: pty
// What taking over the terminal does to the process locale, checked in a
// child on a pseudo-terminal so the test process keeps its own.
#include "platform/terminal_backend.h"
#include "support/pty_child.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Starts the backend on a fresh pseudo-terminal with LC_ALL set to `locale`
// and returns "<utf8>|<LC_CTYPE>|<LC_NUMERIC>|<1.5 as printf writes it>|<1
// when SIGXFSZ and SIGPIPE are ignored>".
std::string locale_after_start(const char* locale)
{
    int report[2];
    if (pipe(report) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    const PtyChild child = fork_on_pty();
    const pid_t pid = child.pid;
    const int master = child.master;
    if (pid < 0)
        return {};
    if (pid == 0) {
        close(report[0]);
        setenv("TERM", "xterm", 1);
        setenv("LC_ALL", locale, 1);
        platform::TerminalBackend t;
        platform::terminal_start(t);
        struct sigaction xfsz {
        }, pipe_action{};
        sigaction(SIGXFSZ, nullptr, &xfsz);
        sigaction(SIGPIPE, nullptr, &pipe_action);
        const bool ignored = xfsz.sa_handler == SIG_IGN && pipe_action.sa_handler == SIG_IGN;
        char text[256];
        const int n = std::snprintf(text, sizeof text, "%d|%s|%s|%.1f|%d", t.utf8 ? 1 : 0,
                                    std::setlocale(LC_CTYPE, nullptr), std::setlocale(LC_NUMERIC, nullptr),
                                    1.5, ignored ? 1 : 0);
        platform::terminal_stop(t);
        if (n > 0 && write(report[1], text, static_cast<std::size_t>(n)) != n)
            _exit(3);
        _exit(0);
    }
    close(report[1]);
    // Drain what the child draws so it never blocks on a full terminal.
    std::string result;
    char buf[4096];
    for (;;) {
        pollfd fds[2] = {{master, POLLIN, 0}, {report[0], POLLIN, 0}};
        if (poll(fds, 2, 10000) <= 0)
            break;
        if (fds[0].revents != 0 && read(master, buf, sizeof buf) <= 0)
            fds[0].fd = -1;
        if (fds[1].revents != 0) {
            const ssize_t got = read(report[0], buf, sizeof buf);
            if (got <= 0)
                break;
            result.append(buf, static_cast<std::size_t>(got));
        }
    }
    close(report[0]);
    close(master);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    return result;
}

// The character set follows the locale (UTF-8 or the line-drawing fallback);
// numbers keep the decimal point whatever the locale says.  In every case a
// write past the file-size limit or into a pipe nobody reads fails with an
// error rather than a signal that would end the program.
TEST(TerminalLocale, CharacterSetFollowsTheLocaleNumbersDoNot)
{
    const struct {
        const char* locale;
        std::string expected;
    } cases[] = {
        {"C.UTF-8", "1|C.UTF-8|C|1.5|1"},
        {"C", "0|C|C|1.5|1"},
        {"no-such-locale.UTF-8", "0|C|C|1.5|1"},
    };
    for (const auto& c : cases) {
        if (std::setlocale(LC_CTYPE, c.locale) == nullptr && c.expected[0] == '1') {
            std::setlocale(LC_CTYPE, "C");
            GTEST_SKIP() << c.locale << " is not installed";
        }
        std::setlocale(LC_CTYPE, "C");
        EXPECT_EQ(locale_after_start(c.locale), c.expected) << c.locale;
    }
}

} // namespace
