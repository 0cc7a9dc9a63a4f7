/*
 * Names the run files and makes and removes the work directory that holds them. MakeWorkDir sets
 * WorkDir, which RunPath and RemoveWorkDir then build on, so it must succeed first.
 */
#include "sorter/run_state.h"

#include "platform/files/files.h"
#include "platform/terminal/console.h"
#include "sorter/number_text.h"

FixedText<10> RunNumberText(int number) {
    // 7 grows to "07", then "007"; 1000 keeps its four digits.
    FixedText<10> digits = DecimalText(number);
    while (digits.size() < 3) Insert("0", digits, 1);
    return digits;
}

Text RunPath(const SorterRun& run, int number) { return run.WorkDir + "/" + RunNumberText(number); }

int MakeWorkDir(SorterRun& run) {
    if (const int error = MakeWorkDirectory(run.OutputName.View(), "velmor-", run.work_directory); error != 0) return error;
    const std::string shown = run.work_directory.shown_directory + run.work_directory.name;
    // WorkDir cannot hold a longer path, so the directory just made is removed before the error
    // goes back.
    if (shown.size() > Text::kMax) {
        RemoveWorkDirectory(run.work_directory);
        return kDosPathNotFound;
    }
    run.WorkDir = Text(shown);
    return 0;
}

void RemoveWorkDir(const SorterRun& run) {
    if (DosRemoveDir(run.WorkDir.View()) == 0) return;
    std::uint8_t attributes = 0;
    if (DosGetAttributes(run.WorkDir.View(), attributes) != 0) return;
    ConsoleWrite("\xFE The runs stay in ");
    ConsoleWriteLine(run.WorkDir.View());
}
