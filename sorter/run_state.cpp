#include "sorter/run_state.h"

#include "platform/files/files.h"
#include "platform/process/error_line.h"
#include "platform/process/runtime.h"
#include "platform/terminal/console.h"
#include "sorter/number_text.h"


Text WorkDir;
WorkDirectory WorkDirHeld;
int RunCount = 0;
Text OutputName;
Text DisplayName;
LineEnds OutputLineEnd = LineEnds::kCrLf;
bool OutputLineEndKnown = false;
std::int64_t TotalInput = 0;
std::int64_t TotalSorted = 0;

FixedText<10> RunNumberText(int number) {
    FixedText<10> digits = DecimalText(number);
    while (digits.size() < 3) Insert("0", digits, 1);
    return digits;
}

Text RunPath(int number) { return WorkDir + "/" + RunNumberText(number); }

int MakeWorkDir() {
    if (const int error = MakeWorkDirectory(OutputName.View(), "velmor-", WorkDirHeld); error != 0) return error;
    const std::string shown = WorkDirHeld.shown_directory + WorkDirHeld.name;
    if (shown.size() > Text::kMax) {
        RemoveWorkDirectory(WorkDirHeld);
        return kDosPathNotFound;
    }
    WorkDir = Text(shown);
    return 0;
}

void RemoveWorkDir() {
    if (DosRemoveDir(WorkDir.View()) == 0) return;
    std::uint8_t attributes = 0;
    if (DosGetAttributes(WorkDir.View(), attributes) != 0) return;
    ConsoleWrite("\xFE The runs stay in ");
    ConsoleWriteLine(WorkDir.View());
}

[[noreturn]] void StopKeepingRuns() {
    RemoveWorkDir();
    ProgramExit(1);
}

[[noreturn]] void StopRemovingRuns(std::string_view what, std::string_view why) {
    RemoveWorkDirectory(WorkDirHeld);
    EndWithError(what, why, 1);
}
