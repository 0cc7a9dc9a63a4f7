/*
 * Runs a child program with fork and execv and turns its end into a DOS-style status. A pipe tells
 * a failed exec apart from a program that ran and itself exited with 127.
 */
#include "platform/process/process.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/files/dos_error.h"
#include "platform/files/files.h"

int ExecChild(std::string_view path, const std::vector<Text>& arguments, std::uint16_t& status) {
    status = 0;
    std::string program = ResolvePath(path);
    std::vector<std::string> args{program};
    for (const auto& argument : arguments) args.push_back(argument.Str());
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must not grow or change from here until
    // execv.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // Output still buffered here would otherwise appear after the child's.
    std::fflush(stdout);
    // The child reports a failed exec through this pipe, closed on a successful exec.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return DosErrorOf(errno, HostAction::kOther, program);
    pid_t child = fork();
    if (child < 0) {
        int error = errno;
        close(report[0]);
        close(report[1]);
        return DosErrorOf(error, HostAction::kOther, program);
    }
    if (child == 0) {
        close(report[0]);
        execv(program.c_str(), argv.data());
        int error = errno;
        ssize_t ignored = write(report[1], &error, sizeof error);
        (void)ignored;
        _exit(127);
    }
    // The parent's copy of the write end must go first, or the read below would never see the end
    // of the pipe after a successful exec.
    close(report[1]);
    int exec_error = 0;
    ssize_t got;
    do {
        got = read(report[0], &exec_error, sizeof exec_error);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    int wait_status = 0;
    // Waited for even when exec failed, so that no zombie is left.
    while (waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
    }
    if (got == static_cast<ssize_t>(sizeof exec_error))
        return DosErrorOf(exec_error, HostAction::kOpen, program);
    if (WIFEXITED(wait_status)) {
        // Exit code 3 gives 0x0003; below, SIGINT gives 0x0100 and SIGKILL 0x0200.
        status = static_cast<std::uint16_t>(WEXITSTATUS(wait_status) & 0xFF);
    } else if (WIFSIGNALED(wait_status)) {
        int type = WTERMSIG(wait_status) == SIGINT ? 1 : 2;
        status = static_cast<std::uint16_t>(type << 8);
    }
    return 0;
}
