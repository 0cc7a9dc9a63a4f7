#include "sorter/output_file.h"

#include <cstdint>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "sorter/run_state.h"

namespace {

int CopyFileBytes(const Text& from, const Text& to) {
    DosFile source;
    int result = DosOpen(from.View(), FileMode::kRead, source);
    if (result != 0) return result;
    DosFile target;
    result = DosCreate(to.View(), target);
    if (result != 0) {
        DosClose(source);
        return result;
    }
    std::vector<char> buffer(1 << 16);
    for (;;) {
        std::uint32_t got = 0;
        result = DosRead(source, buffer.data(), static_cast<std::uint32_t>(buffer.size()), got);
        if (result != 0 || got == 0) break;
        result = DosWrite(target, buffer.data(), got);
        if (result != 0) break;
    }
    DosClose(source);
    const int closing = DosClose(target);
    return result != 0 ? result : closing;
}

}  // namespace

OutputFileState TakeInOutputFile() {
    std::uint8_t attributes = 0;
    if (DosGetAttributes(OutputName.View(), attributes) != 0 ||
        (attributes & kAttrDirectory) != 0) {
        return OutputFileState::kNone;
    }
    RunCount = 1;
    const Text run_path = RunPath(1);
    OutputFileState state = OutputFileState::kMovedIn;
    if (DosRename(OutputName.View(), run_path.View()) != 0) {
        // A rename does not cross file systems. Left out, the file would be replaced by the
        // merge without its lines; a copy takes its place in the merge instead.
        state = OutputFileState::kCopiedIn;
        if (CopyFileBytes(OutputName, run_path) != 0) {
            DosErase(run_path.View());
            RunCount = 0;
            return OutputFileState::kLeftOutside;
        }
    }
    ConsoleWrite(OutputName.View());
    ConsoleWrite(":");
    ConsoleWrite(RunNumberText(1).View());
    ConsoleWriteLine("  ");
    return state;
}
