#include "support/child_process.h"

#include <cerrno>
#include <exception>

#include <sys/wait.h>
#include <unistd.h>

ChildResult run_in_child(const std::function<void(std::string& report)>& body, unsigned timeout_s)
{
    ChildResult result;
    int pipe_fd[2];
    if (::pipe(pipe_fd) != 0) {
        result.report = "no pipe";
        return result;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipe_fd[0]);
        ::close(pipe_fd[1]);
        result.report = "no fork";
        return result;
    }
    if (pid == 0) {
        ::close(pipe_fd[0]);
        ::alarm(timeout_s);
        std::string report;
        int status = 0;
        try {
            body(report);
        } catch (const std::exception& e) {
            report += e.what();
            status = 99;
        }
        for (std::size_t at = 0; at < report.size();) {
            const ssize_t n = ::write(pipe_fd[1], report.data() + at, report.size() - at);
            if (n <= 0)
                break;
            at += static_cast<std::size_t>(n);
        }
        ::_exit(status);
    }
    ::close(pipe_fd[1]);
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(pipe_fd[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        result.report.append(buf, static_cast<std::size_t>(n));
    }
    ::close(pipe_fd[0]);
    int wstatus = 0;
    while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {}
    result.exited = WIFEXITED(wstatus);
    result.status = result.exited ? WEXITSTATUS(wstatus) : WTERMSIG(wstatus);
    return result;
}
