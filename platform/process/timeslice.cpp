/*
 * Yields the calling thread's turn through sched_yield, with no timed sleep.
 */
#include "platform/process/timeslice.h"

#include <sched.h>

void ReleaseTimeSlice() { sched_yield(); }
