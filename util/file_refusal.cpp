#include "util/file_refusal.h"

#include "platform/file_kind.h"
#include "platform/files.h"
#include "platform/link_rule.h"
#include "platform/dos_error_words.h"

Text RefusalOf(std::string_view path) {
    if (!PathLinkMayBeFollowed(path)) return DosErrorWords(kDosLinkRefused);
    const FileKind kind = FileKindOf(path);
    if (kind == FileKind::kRegular || kind == FileKind::kMissing) return Text();
    return Text(FileKindText(kind)) + ", not a file";
}
