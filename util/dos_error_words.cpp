/*
 * Turns a DOS error number into words for a message by searching a small constant table from the
 * top.
 */
#include "util/dos_error_words.h"

#include "platform/files.h"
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
    {kDosLineTooLong, "a line longer than 64 KiB"},
};

}  // namespace

Text DosErrorWords(int dos_error) {
    for (const DosErrorName& name : kDosErrorNames)
        if (name.error == dos_error) return name.words;
    // No row matched, so the number itself goes into the text and the user can still report it.
    return "DOS error " + IntToStr(dos_error);
}
