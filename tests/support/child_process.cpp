/*
 * Runs work in forked children and brings back what they wrote through pipes. run_in_child returns
 * a report string that the body fills, and run_with_memory_bound wraps the body in a step that
 * lowers the address-space limit before handing it to run_in_child. run_without_terminal executes
 * another program and collects its two output streams separately. In both forking functions the
 * parent closes its write ends, reads first and calls waitpid last, because a child blocked on a
 * full pipe would not end.
 */
#include "support/child_process.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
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
        // A write may take just part of a long report, so the loop resumes at the first unsent
        // byte. On an error the rest is dropped and the exit status still reaches the parent.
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
    // A read of 0 bytes means that every write end is closed. Had the parent kept its own copy
    // open, this loop would go on waiting after the child is gone.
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

ChildResult run_with_memory_bound(const std::function<void(std::string& report)>& body,
                                  std::size_t extra_bytes, unsigned timeout_s)
{
    return run_in_child(
        [&](std::string& report) {
            // The first number of statm is the size of the address space, in pages.
            std::FILE* statm = std::fopen("/proc/self/statm", "r");
            unsigned long pages = 0;
            const bool read = statm != nullptr && std::fscanf(statm, "%lu", &pages) == 1;
            if (statm != nullptr)
                std::fclose(statm);
            if (!read) {
                // Thrown in the child, so run_in_child turns it into status 99 with this text as
                // the report.
                throw std::runtime_error("no /proc/self/statm");
            }
            // With 5000 pages of 4096 bytes this is 20480000 bytes, to which extra_bytes is added
            // for the limit.
            const auto now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
            const rlimit bound{now + extra_bytes, now + extra_bytes};
            if (::setrlimit(RLIMIT_AS, &bound) != 0) {
                throw std::runtime_error("cannot bound the address space");
            }
            body(report);
        },
        timeout_s);
}

ProgramRun run_without_terminal(const std::string& program, const std::vector<std::string>& args,
                                const std::string& dir)
{
    ProgramRun r;
    int out_pipe[2];
    int err_pipe[2];
    if (::pipe(out_pipe) != 0)
        return r;
    if (::pipe(err_pipe) != 0) {
        ::close(out_pipe[0]);
        ::close(out_pipe[1]);
        return r;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDONLY);
        // Status 126 marks a failed setup here or at chdir, and 127 a program that could not be
        // executed.
        if (null < 0 || ::dup2(null, 0) < 0 || ::dup2(out_pipe[1], 1) < 0 || ::dup2(err_pipe[1], 2) < 0)
            ::_exit(126);
        ::close(out_pipe[0]);
        ::close(err_pipe[0]);
        if (!dir.empty() && ::chdir(dir.c_str()) != 0)
            ::_exit(126);
        ::setsid();
        ::setenv("LANG", "C", 1);
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_CTYPE");
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    if (pid < 0) {
        ::close(out_pipe[0]);
        ::close(err_pipe[0]);
        return r;
    }
    // Both pipes are drained together, so that neither can fill and stall it.
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* text[2] = {&r.out, &r.err};
    int open_fds = 2;
    while (open_fds > 0) {
        // The 20 seconds start anew with each poll, so they bound a silence on both pipes and not
        // the whole run.
        const int ready = ::poll(fds, 2, 20000);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        for (int k = 0; k < 2; ++k) {
            // A closed pipe may report POLLHUP without POLLIN; the read that follows then returns
            // 0 and retires the entry.
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP)))
                continue;
            char buf[4096];
            const ssize_t n = ::read(fds[k].fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ::close(fds[k].fd);
                // poll skips negative descriptors, so the entry can stay in place and fds[k] keeps
                // matching text[k].
                fds[k].fd = -1;
                --open_fds;
            } else {
                text[k]->append(buf, static_cast<std::size_t>(n));
            }
        }
    }
    for (const pollfd& p : fds) {
        if (p.fd >= 0)
            ::close(p.fd);
    }
    int st = 0;
    while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {}
    // A program killed by signal 9 gives 137, as a shell reports it.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return r;
}
