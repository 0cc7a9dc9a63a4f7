#include "platform/files/typed_path.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/process/host.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool HasDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

}  // namespace

bool AbsoluteTypedPath(const Text& typed, Text& absolute) {
    std::string_view path = typed.View();
    std::string result;
    const std::string home = GetEnvironment("HOME");
    if (path.size() >= 1 && path[0] == '~' && (path.size() == 1 || IsSeparator(path[1])) && !home.empty()) {
        result = home + std::string(path.substr(1));
    } else if (path.empty() || IsSeparator(path[0]) || HasDrive(path)) {
        result = path;
    } else {
        std::error_code error;
        const std::filesystem::path current = std::filesystem::current_path(error);
        if (error) return false;
        // "." and ".." are resolved by name, as the shell's cd resolves them.
        result = (current / std::filesystem::path(path)).lexically_normal().string();
    }
    if (result.size() > Text::kMax) return false;
    absolute = result;
    return true;
}
