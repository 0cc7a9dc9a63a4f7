#include "setup/setup_error.h"

#include "platform/console.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "util/strings.h"

namespace {

struct DosErrorName {
    int error;
    const char* words;
};

constexpr DosErrorName kDosErrorNames[] = {
    {kDosFileNotFound, "file not found"},
    {kDosPathNotFound, "path not found"},
    {kDosTooManyOpenFiles, "too many open files"},
    {kDosAccessDenied, "access denied"},
    {kDosNotSameDevice, "not the same device"},
    {kDosReadFault, "read fault"},
    {kDosWriteFault, "write fault (disk full?)"},
};

Text DosErrorWords(int dos_error) {
    for (const DosErrorName& name : kDosErrorNames)
        if (name.error == dos_error) return name.words;
    return "DOS error " + IntToStr(dos_error);
}

}  // namespace

Text FailureText(const char* action, const Text& path, int dos_error) {
    return Text("Can not ") + action + " " + path + ": " + DosErrorWords(dos_error);
}

void EndWithSetupError(const Text& failure) {
    ConsoleWriteLine(("\xFE Error: " + failure).View());
    ProgramExit(kSetupErrorExit);
}
