/*
 * Changes a path's permission bits for the life of an object: the constructor saves the old bits
 * before its chmod, Bites asks the system whether the new ones are felt, and Restore, which the
 * destructor calls too, puts the old ones back once.
 */
#include "tests/support/scoped_mode.h"

#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

ScopedMode::ScopedMode(std::string path_to_change, unsigned new_mode)
    : path(std::move(path_to_change)), mode(new_mode), mode_before(0) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) throw std::runtime_error("cannot stat " + path);
    // st_mode also holds the file type; the mask leaves just the bits that chmod takes.
    mode_before = static_cast<unsigned>(info.st_mode & 07777);
    if (chmod(path.c_str(), static_cast<mode_t>(mode)) != 0) throw std::runtime_error("cannot chmod " + path);
}

ScopedMode::~ScopedMode() { Restore(); }

bool ScopedMode::Bites() const {
    const struct {
        unsigned owner_bit;
        int access_mode;
    } accesses[] = {{S_IRUSR, R_OK}, {S_IWUSR, W_OK}, {S_IXUSR, X_OK}};
    bool denied_any = false;
    for (const auto& access_kind : accesses) {
        if ((mode & access_kind.owner_bit) != 0) continue;
        // One access that still succeeds settles it as false. A mode that denies the owner
        // nothing, such as 0700, also ends in false, because denied_any is never set.
        if (access(path.c_str(), access_kind.access_mode) == 0) return false;
        denied_any = true;
    }
    return denied_any;
}

void ScopedMode::Restore() {
    if (restored) return;
    restored = true;
    chmod(path.c_str(), static_cast<mode_t>(mode_before));
}
