/*
 * Parses the setting strictly and otherwise falls back to a processor count that is at least 1.
 */
#include "platform/process/worker_threads.h"

#include <sched.h>
#include <unistd.h>

#include <charconv>
#include <string>

#include "platform/process/host.h"

namespace {

// Far beyond any machine's processors; a larger setting is taken as this.
constexpr int kMostThreads = 1024;

int ProcessorCount() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // The affinity mask can allow fewer processors than are online, so the online count is only
    // the fallback.
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        int count = CPU_COUNT(&allowed);
        if (count > 0) return count;
    }
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

}  // namespace

int WorkerThreadCount() {
    std::string setting = GetEnvironment("QUILO_THREADS");
    long count = 0;
    const char* end = setting.data() + setting.size();
    auto [stop, error] = std::from_chars(setting.data(), end, count);
    // Trailing text, as in "4x", or a number too large for long falls back to the processors; 5000
    // gives 1024.
    if (setting.empty() || error != std::errc() || stop != end || count < 1) return ProcessorCount();
    return count > kMostThreads ? kMostThreads : static_cast<int>(count);
}
