/*
 * Gives the words that refuse a path, or an empty Text when it may be used; the link rule is asked
 * before the file kind.
 */
#include "util/file_refusal.h"

#include "platform/files/dos_error_words.h"
#include "platform/files/file_kind.h"
#include "platform/files/files.h"
#include "platform/files/link_rule.h"

Text RefusalOf(std::string_view path) {
    if (!PathLinkMayBeFollowed(path)) return DosErrorWords(kDosLinkRefused);
    const FileKind kind = FileKindOf(path);
    if (kind == FileKind::kRegular || kind == FileKind::kMissing) return Text();
    return Text(FileKindText(kind)) + ", not a file";
}
