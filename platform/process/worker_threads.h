// How many threads a program may use for work that it splits: QUILO_THREADS when it holds
// a positive number, else every processor the program may run on.
#pragma once

int WorkerThreadCount();
