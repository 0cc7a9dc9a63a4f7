#include "platform/handles.h"

#include <sys/resource.h>

long RaiseOpenFileLimit(long count) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return -1;
    const long previous = limit.rlim_cur == RLIM_INFINITY ? -1 : static_cast<long>(limit.rlim_cur);
    if (previous < 0 || previous >= count) return previous;
    rlim_t wanted = static_cast<rlim_t>(count);
    if (limit.rlim_max != RLIM_INFINITY && wanted > limit.rlim_max) wanted = limit.rlim_max;
    limit.rlim_cur = wanted;
    // A refusal leaves the old limit; the merge then reports the run that does not open.
    setrlimit(RLIMIT_NOFILE, &limit);
    return previous;
}

void RestoreOpenFileLimit(long previous) {
    if (previous < 0) return;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    limit.rlim_cur = static_cast<rlim_t>(previous);
    setrlimit(RLIMIT_NOFILE, &limit);
}
