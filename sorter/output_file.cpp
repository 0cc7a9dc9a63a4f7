#include "sorter/output_file.h"

#include <cstdint>
#include <vector>

#include "platform/backup_name.h"
#include "platform/console.h"
#include "platform/file_identity.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "sorter/run_state.h"

namespace {

constexpr char kEndOfFile = 0x1A;

FileLock OutputLock;
bool OutputKnown = false;
FileIdentity OutputIdentity;

void SayWaiting() {
    ConsoleWrite("\xFE Waiting for another run on ");
    ConsoleWriteLine(OutputName.View());
}

void ReleaseOutputLock() { UnlockFile(OutputLock); }

}  // namespace

void LockOutputFile() {
    // No lock file can be made where the output file cannot be written either.
    if (LockFileBeside(OutputName.View(), OutputLock, SayWaiting) == 0) {
        AddExitHook(ReleaseOutputLock);
    }
}

void CheckOutputFile() {
    std::uint8_t attributes = 0;
    if (DosGetAttributes(OutputName.View(), attributes) != 0 ||
        (attributes & kAttrDirectory) != 0) {
        return;
    }
    DosFile file;
    // A file that cannot be read is left to the steps that read it, which say so.
    if (DosOpen(OutputName.View(), FileMode::kRead, file) != 0) return;
    std::vector<char> buffer(1 << 16);
    bool after_mark = false;
    bool goes_on = false;
    for (;;) {
        std::uint32_t got = 0;
        if (DosRead(file, buffer.data(), static_cast<std::uint32_t>(buffer.size()), got) != 0 ||
            got == 0) {
            break;
        }
        for (std::uint32_t at = 0; at < got && !goes_on; ++at) {
            if (buffer[at] == kEndOfFile) {
                after_mark = true;
            } else if (after_mark) {
                // A run of 1Ah at the end is the padding of old files, not text.
                goes_on = true;
            }
        }
        if (goes_on) break;
    }
    DosClose(file);
    if (!goes_on) return;
    ConsoleWrite("\xFE Error: ");
    ConsoleWrite(OutputName.View());
    ConsoleWriteLine(" goes on after an end-of-file mark (1Ah); it is left as it is");
    ProgramExit(1);
}

OutputFileState TakeInOutputFile() {
    std::uint8_t attributes = 0;
    if (DosGetAttributes(OutputName.View(), attributes) != 0 ||
        (attributes & kAttrDirectory) != 0) {
        return OutputFileState::kNone;
    }
    OutputKnown = DosFileIdentity(OutputName.View(), OutputIdentity) == 0;
    RunCount = 1;
    // The file stays under its name until the new output replaces it whole, so that at every
    // moment the name holds the old file or the new one.
    if (DosKeepBackup(OutputName.View(), RunPath(1).View()) != 0) {
        DosErase(RunPath(1).View());
        RunCount = 0;
        return OutputFileState::kLeftOutside;
    }
    ConsoleWrite(OutputName.View());
    ConsoleWrite(":");
    ConsoleWrite(RunNumberText(1).View());
    ConsoleWriteLine("  ");
    return OutputFileState::kTakenIn;
}

bool IsOutputFile(const Text& name) {
    FileIdentity identity;
    return OutputKnown && DosFileIdentity(name.View(), identity) == 0 &&
           identity == OutputIdentity;
}
