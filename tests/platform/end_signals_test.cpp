// The one handler of the signals that end a program, each case in a child of its own (the
// handler is installed once in a process): the steps in their order and once, the action
// from before after them, an ignored signal left ignored, a helper thread left out.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/process/end_signals.h"

namespace {

// Where the child's steps tell what ran: one letter each.
int g_report = -1;

void Report(char letter) {
    if (write(g_report, &letter, 1) != 1) _exit(95);
}
void FilesStep() { Report('F'); }
void WorkDirectoryStep() { Report('W'); }
void TerminalStep() { Report('T'); }

// Set in the reverse of the order in which they run.
void SetAllSteps() {
    SetEndSignalStep(EndStep::kTerminal, TerminalStep);
    SetEndSignalStep(EndStep::kWorkDirectory, WorkDirectoryStep);
    SetEndSignalStep(EndStep::kFilesBeside, FilesStep);
}

struct ChildEnd {
    int status = 0;
    std::string reported;
};

// Runs body in a child that may not dump core, and gives its end and the letters reported.
template <typename Body>
ChildEnd RunChild(Body body) {
    int pipe_ends[2];
    EXPECT_EQ(pipe(pipe_ends), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        g_report = pipe_ends[1];
        body();
        _exit(90);
    }
    close(pipe_ends[1]);
    ChildEnd end;
    char letter;
    while (read(pipe_ends[0], &letter, 1) == 1) end.reported += letter;
    close(pipe_ends[0]);
    EXPECT_EQ(waitpid(child, &end.status, 0), child);
    return end;
}

bool EndedBy(const ChildEnd& end, int signal_number) {
    return WIFSIGNALED(end.status) && WTERMSIG(end.status) == signal_number;
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

TEST(EndSignalsTest, EachEndingSignalTakesTheStepsInTheirOrderAndEndsTheProgramItself) {
    for (int signal_number : kEndingSignals) {
        const ChildEnd end = RunChild([&] {
            SetAllSteps();
            // Set again: still one step of its kind.
            SetEndSignalStep(EndStep::kWorkDirectory, WorkDirectoryStep);
            raise(signal_number);
        });
        EXPECT_EQ(end.reported, "FWT") << strsignal(signal_number);
        EXPECT_TRUE(EndedBy(end, signal_number)) << strsignal(signal_number) << " " << end.status;
    }
}

// A second ending signal that comes while the steps run waits for them: every step runs,
// and none twice, and the program ends by one of the two.
TEST(EndSignalsTest, ASecondSignalDuringTheStepsLetsThemFinishAndRunsNoneAgain) {
    struct Case {
        int first;
        int second;
    };
    const Case cases[] = {{SIGTERM, SIGINT}, {SIGINT, SIGTERM}, {SIGHUP, SIGQUIT}, {SIGQUIT, SIGHUP}};
    static int second_signal = 0;
    for (const Case& c : cases) {
        second_signal = c.second;
        const ChildEnd end = RunChild([&] {
            SetAllSteps();
            SetEndSignalStep(EndStep::kFilesBeside, [] {
                Report('F');
                kill(getpid(), second_signal);
            });
            raise(c.first);
        });
        EXPECT_EQ(end.reported, "FWT") << strsignal(c.first) << " then " << strsignal(c.second);
        EXPECT_TRUE(EndedBy(end, c.first) || EndedBy(end, c.second)) << end.status;
    }
}

void EndsWithSeven(int) {
    Report('P');
    _exit(7);
}

// What the signal did before the first step was set follows the steps: a handler that ends
// the program in its own way, or one that returns, after which the program goes on.
TEST(EndSignalsTest, TheActionFromBeforeFollowsTheSteps) {
    struct Case {
        const char* label;
        void (*before)(int);
        std::string reported;
        int exit_code;
    };
    const Case cases[] = {
        {"a handler that ends", EndsWithSeven, "FWTP", 7},
        {"a handler that returns", [](int) { Report('P'); }, "FWTPA", 0},
    };
    for (const Case& c : cases) {
        const ChildEnd end = RunChild([&] {
            std::signal(SIGTERM, c.before);
            SetAllSteps();
            raise(SIGTERM);
            Report('A');
            _exit(0);
        });
        EXPECT_EQ(end.reported, c.reported) << c.label;
        EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == c.exit_code) << c.label << " " << end.status;
    }
}

// nohup and a background job start a program with signals ignored: they stay ignored, and
// the other ending signals are still handled.
TEST(EndSignalsTest, ASignalIgnoredWhenTheFirstStepIsSetStaysIgnored) {
    for (int ignored : kEndingSignals) {
        const int other = ignored == SIGTERM ? SIGINT : SIGTERM;
        const ChildEnd end = RunChild([&] {
            std::signal(ignored, SIG_IGN);
            SetAllSteps();
            raise(ignored);
            struct sigaction now {};
            sigaction(ignored, nullptr, &now);
            Report(now.sa_handler == SIG_IGN ? 'I' : '?');
            raise(other);
        });
        EXPECT_EQ(end.reported, "IFWT") << strsignal(ignored);
        EXPECT_TRUE(EndedBy(end, other)) << strsignal(ignored) << " " << end.status;
    }
}

// A helper thread keeps the ending signals off: one sent to the process while the helper
// runs is handled on the program's own thread.
TEST(EndSignalsTest, AHelperThreadLeavesTheSignalToTheProgramsOwnThread) {
    const ChildEnd end = RunChild([] {
        SetEndSignalStep(EndStep::kFilesBeside, [] { Report(syscall(SYS_gettid) == getpid() ? 'M' : 'H'); });
        std::thread helper([] {
            KeepEndSignalsFromThisThread();
            kill(getpid(), SIGTERM);
            for (;;) pause();
        });
        helper.join();
    });
    EXPECT_EQ(end.reported, "M");
    EXPECT_TRUE(EndedBy(end, SIGTERM)) << end.status;
}

}  // namespace
