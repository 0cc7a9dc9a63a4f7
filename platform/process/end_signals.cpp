#include "platform/process/end_signals.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <iterator>
#include <mutex>

namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The handler reads the steps while any thread may set one: each is a lock-free atomic.
std::atomic<EndSignalStep> steps[static_cast<std::size_t>(EndStep::kCount)];
static_assert(std::atomic<EndSignalStep>::is_always_lock_free);

struct sigaction previous_actions[std::size(kEndSignals)];
volatile std::sig_atomic_t steps_taken = 0;
std::once_flag installed;

void EndSignalsOf(sigset_t& set) {
    sigemptyset(&set);
    for (int signal_number : kEndSignals) sigaddset(&set, signal_number);
}

void OnEndSignal(int signal_number) {
    const int saved_errno = errno;
    // A second ending signal waits until this handler returns, and then finds the steps
    // taken: it only ends the program in its own way.
    if (!steps_taken) {
        steps_taken = 1;
        for (std::atomic<EndSignalStep>& step : steps)
            if (const EndSignalStep run = step.load()) run();
    }
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i)
        if (kEndSignals[i] == signal_number) sigaction(signal_number, &previous_actions[i], nullptr);
    errno = saved_errno;
    // Delivered once the handler returns, with the action from before.
    raise(signal_number);
}

void Install() {
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
        sigaction(kEndSignals[i], nullptr, &previous_actions[i]);
        if (previous_actions[i].sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        EndSignalsOf(action.sa_mask);
        action.sa_handler = OnEndSignal;
        action.sa_flags = SA_RESTART;
        sigaction(kEndSignals[i], &action, nullptr);
    }
}

}  // namespace

void SetEndSignalStep(EndStep which, EndSignalStep step) {
    steps[static_cast<std::size_t>(which)].store(step);
    std::call_once(installed, Install);
}

void KeepEndSignalsFromThisThread() {
    sigset_t ending;
    EndSignalsOf(ending);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
}
