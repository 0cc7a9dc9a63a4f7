#include "platform/files/files.h"
#include "platform/files/find.h"
#include "settings/settings.h"

// Size times stamp, both as 32-bit unsigned numbers: only their low 16 bits reach the
// result, so a change of the file's date alone does not show.
std::int16_t TmCfgFingerprint(const Text& path) {
    SearchRec found;
    if (FindFirst(path.View(), kAttrReadOnly | kAttrArchive, found) != kDosOk) return 0;
    std::uint32_t product = found.size * found.packed_time;
    FindClose(found);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(product & 0xFFFFu));
}
