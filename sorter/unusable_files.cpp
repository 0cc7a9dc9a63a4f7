#include "sorter/unusable_files.h"

#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/file_kind.h"
#include "platform/host.h"
#include "platform/link_rule.h"
#include "platform/runtime.h"
#include "sorter/run_state.h"

namespace {

constexpr const char* kForeignLink = "a symbolic link of another user in a shared directory, not followed";

[[noreturn]] void Refuse(std::string_view name, std::string_view why) {
    TellRefusal(name, std::string(why) + "; nothing was sorted");
    ProgramExit(1);
}

}  // namespace

void TellRefusal(std::string_view name, std::string_view why) {
    ConsoleFlush();
    std::fprintf(stderr, "velmor: %s: %s\n", std::string(name).c_str(), std::string(why).c_str());
}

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
