/*
 * Runs an operation in a forked child that has given up its rights, and brings the outcome back as
 * an exit code, with the error text through a pipe. What the operation changes in memory is lost
 * with the child; what it does to files remains.
 */
#include "support/unprivileged_run.h"

#include <cerrno>
#include <string>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvo::test {

namespace {

// Exit codes of the child: the operation's success or failure, or no run.
constexpr int childSucceeded = 0;
constexpr int childFailed = 1;
constexpr int childCouldNotRun = 3;

int exitCodeOf(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

FileResult runAsUnprivilegedUser(const std::function<FileResult()>& operation)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return FileResult::failure("test set-up: no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        int exitCode = childCouldNotRun;
        // The order matters: changing the groups and the gid needs the rights that setuid gives
        // up, so the user goes last.
        if (::setgroups(0, nullptr) == 0 && ::setgid(unprivilegedId) == 0 && ::setuid(unprivilegedId) == 0) {
            const FileResult inChild = operation();
            const std::string message = inChild.ok ? std::string() : inChild.error;
            [[maybe_unused]] const auto written = ::write(pipeEnds[1], message.data(), message.size());
            exitCode = inChild.ok ? childSucceeded : childFailed;
        }
        ::_exit(exitCode);
    }
    ::close(pipeEnds[1]);
    if (child < 0) {
        ::close(pipeEnds[0]);
        return FileResult::failure("test set-up: no child process");
    }
    // The pipe is emptied before the child is waited for; the other way round, a message larger
    // than the pipe's buffer would block the child while the parent waited. Reading ends once no
    // write end is open, which is why the parent has closed its own.
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    switch (exitCodeOf(child)) {
    case childSucceeded:
        return {};
    case childFailed:
        return FileResult::failure(message);
    default:
        return FileResult::failure("test set-up: the unprivileged child could not run");
    }
}

}  // namespace kelvo::test
