/*
 * Holds the state that the sorter's steps share and turns run numbers into paths below WorkDir,
 * which must be set first. An error stop tries to remove that directory, names it if it stays, and
 * then ends the program.
 */
#include "sorter/run_state.h"

#include "platform/console.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "sorter/number_text.h"

FixedText<3> WorkDir;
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

Text WorkDirShown() {
    Text shown = WorkDir + " ($'";
    for (char byte : WorkDir.View()) {
        const auto value = static_cast<unsigned char>(byte);
        shown += '\\';
        // Three octal digits, the top one from the two highest bits: FFh gives 3, 7, 7.
        shown += static_cast<char>('0' + (value >> 6));
        shown += static_cast<char>('0' + ((value >> 3) & 7));
        shown += static_cast<char>('0' + (value & 7));
    }
    shown += "')";
    return shown;
}

void RemoveWorkDir() {
    if (DosRemoveDir(WorkDir.View()) == 0) return;
    std::uint8_t attributes = 0;
    // Without readable attributes, as when the directory was never made, there is no place to
    // report.
    if (DosGetAttributes(WorkDir.View(), attributes) != 0) return;
    ConsoleWrite("\xFE The runs stay in ");
    ConsoleWriteLine(WorkDirShown().View());
}

[[noreturn]] void StopKeepingRuns() {
    RemoveWorkDir();
    ProgramExit(1);
}
