#include "sorter/unusable_files.h"

#include <string>
#include <string_view>

#include "platform/files/file_kind.h"
#include "platform/files/link_rule.h"
#include "platform/process/error_line.h"
#include "platform/process/host.h"
#include "sorter/run_state.h"

namespace {

constexpr const char* kForeignLink = "a symbolic link of another user in a shared directory, not followed";

[[noreturn]] void Refuse(std::string_view name, const std::string& why) {
    EndWithError(name, why + "; nothing was sorted", 1);
}

}  // namespace

void RefuseUnusableFiles(int input_count) {
    for (int parameter = 1; parameter <= input_count; ++parameter) {
        const Text name = Argument(parameter);
        // A pattern with wildcards lists regular files only.
        if (name.View().find_first_of("*?") != std::string_view::npos) continue;
        if (!PathLinkMayBeFollowed(name.View())) Refuse(name.View(), kForeignLink);
        const FileKind kind = FileKindOf(name.View());
        if (kind != FileKind::kRegular && kind != FileKind::kMissing)
            Refuse(name.View(), std::string(FileKindText(kind)) + ", not a file");
    }
    if (!PathLinkMayBeFollowed(OutputName.View())) Refuse(OutputName.View(), kForeignLink);
}
