// How a run of VELMOR ends early. The step that cannot go on gives a stop back to its caller,
// every caller on the way gives it on at once (TRY), and main ends the run in one place
// (EndRun): the error line "velmor: what: why" on standard error, what becomes of the work
// directory, and exit code 1.
#pragma once

#include <string>
#include <string_view>

#include "sorter/run_state.h"

enum class StopKind {
    kGoOn,          // no stop: the run goes on
    kNothingMade,   // before the work directory exists: nothing was made or moved
    kKeepingRuns,   // the runs stay where they are, and a line says where
    kRemovingRuns,  // the work directory goes with every run in it
};

struct [[nodiscard]] RunStop {
    StopKind kind = StopKind::kGoOn;
    std::string what;
    std::string why;

    bool Stops() const { return kind != StopKind::kGoOn; }
};

inline RunStop GoOn() { return {}; }
inline RunStop StopWith(StopKind kind, std::string_view what, std::string_view why) {
    return {kind, std::string(what), std::string(why)};
}
// A file operation of the run that failed with a DOS error: "action name: the error in words",
// the runs kept.
RunStop StopKeepingRuns(std::string_view action, std::string_view name, int error);

// Gives a stop back to the caller at once.
#define TRY(expression)                                               \
    do {                                                              \
        if (RunStop stop_ = (expression); stop_.Stops()) return stop_; \
    } while (false)

// The one end of every run: at its end (GoOn: the empty work directory goes, exit code 0) or
// at a stop. The output's lock is let go and the threads end before the end-of-program hooks.
[[noreturn]] void EndRun(SorterRun& run, const RunStop& stop);
