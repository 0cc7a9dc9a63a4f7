/*
 * Looks a DOS error number up in a fixed table and falls back to the bare number.
 */
#include "platform/files/dos_error_words.h"

#include <string>

#include "platform/files/files.h"

namespace {

struct DosErrorName {
    int error;
    const char* words;
};

// Numbers without a row still get a text: kDosSeekError comes out as "DOS error 25" and kDosOk as
// "DOS error 0".
constexpr DosErrorName kDosErrorNames[] = {
    {kDosFileNotFound, "file not found"},
    {kDosPathNotFound, "path not found"},
    {kDosTooManyOpenFiles, "too many open files"},
    {kDosAccessDenied, "access denied"},
    {kDosNotSameDevice, "not the same device"},
    {kDosReadFault, "read fault"},
    {kDosWriteFault, "write fault (disk full?)"},
    {kDosLineTooLong, "a line longer than 64 KiB"},
    {kDosLinkRefused, "a symbolic link of another user in a shared directory, not followed"},
    {kDosOwnerNotKept, "its owner and group cannot be kept, so it is not replaced"},
    {kDosLockRefused, "a link or another user's lock file, not taken"},
    {kDosLockTimeout, "another run held it longer than QUILO_LOCK_WAIT allows"},
};

}  // namespace

Text DosErrorWords(int dos_error) {
    // The first match wins, so the order of the rows does not matter as long as each number has
    // one row.
    for (const DosErrorName& name : kDosErrorNames)
        if (name.error == dos_error) return name.words;
    return Text("DOS error " + std::to_string(dos_error));
}
