// The release of the processor to other programs at the fixed points where a DOS program
// gives a multitasking host its time slice.
#pragma once

void ReleaseTimeSlice();
