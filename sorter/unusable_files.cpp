/*
 * Checks the named inputs in order, then the output, and gives back the first refusal as a stop.
 */
#include "sorter/unusable_files.h"

#include <string>
#include <string_view>

#include "platform/files/file_kind.h"
#include "platform/files/link_rule.h"

namespace {

constexpr const char* kForeignLink = "a symbolic link of another user in a shared directory, not followed";

// kNothingMade makes EndRun leave the work directory alone, so this check must run before
// MakeWorkDir.
RunStop Refuse(std::string_view name, const std::string& why) {
    return StopWith(StopKind::kNothingMade, name, why + "; nothing was sorted");
}

}  // namespace

RunStop RefuseUnusableFiles(const SorterRun& run) {
    for (const Text& name : run.inputs) {
        // A pattern with wildcards lists regular files only.
        if (name.View().find_first_of("*?") != std::string_view::npos) continue;
        if (!PathLinkMayBeFollowed(name.View())) return Refuse(name.View(), kForeignLink);
        const FileKind kind = FileKindOf(name.View());
        // A missing input passes here; only something that exists and is no regular file is
        // refused.
        if (kind != FileKind::kRegular && kind != FileKind::kMissing)
            return Refuse(name.View(), std::string(FileKindText(kind)) + ", not a file");
    }
    // The output gets the link check alone; its kind is not looked at here.
    if (!PathLinkMayBeFollowed(run.OutputName.View())) return Refuse(run.OutputName.View(), kForeignLink);
    return GoOn();
}
