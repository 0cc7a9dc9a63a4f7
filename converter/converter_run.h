// One run of DRASKO, built in main and passed down: the keyword file as read, its search
// table, the threads that convert and the two batches of lines that take turns.
#pragma once

#include "converter/keyword_file.h"
#include "converter/keyword_search.h"
#include "converter/segment_conversion.h"
#include "platform/process/worker_pool.h"

struct ConverterRun {
    KeywordFile keywords;
    KeywordSearchTable search;
    WorkerPool workers;
    // While the threads convert one, the program writes the other's converted lines and
    // reads the next segment into it.
    SegmentBatch batches[2];
};
