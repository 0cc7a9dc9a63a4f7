// Replacing a file whole through a file beside it: the new file takes the old one's place and
// its permissions, whatever the umask says.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/replace_file.h"
#include "tests/platform/platform_fixture.h"

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// Sets the umask for the lifetime of the value.
struct ScopedUmask {
    explicit ScopedUmask(mode_t mask) : saved(umask(mask)) {}
    ~ScopedUmask() { umask(saved); }
    mode_t saved;
};

TEST(ReplaceFileTest, TheNewFileKeepsTheOldFilesPermissionsPastTheUmask) {
    ScopedUmask mask(022);
    // Each mode holds a bit that the umask would take away from a new file.
    for (mode_t mode : {mode_t{0666}, mode_t{0770}, mode_t{0622}}) {
        TempDir dir;
        WriteFileBytes(dir / "Tags.Tag", "old\r\n");
        ASSERT_EQ(chmod((dir / "Tags.Tag").c_str(), mode), 0);
        std::string temporary;
        ASSERT_EQ(CreateFileBeside(dir / "TAGS.TAG", temporary), 0);
        WriteFileBytes(temporary, "new\r\n");
        ASSERT_EQ(ReplaceFile(temporary, dir / "TAGS.TAG"), 0);
        EXPECT_EQ(ReadFileBytes(dir / "Tags.Tag"), "new\r\n");
        EXPECT_EQ(ModeOf(dir / "Tags.Tag"), mode) << std::oct << mode;
    }
}

TEST(ReplaceFileTest, ANewTargetGetsTheUmasksPermissions) {
    ScopedUmask mask(027);
    TempDir dir;
    std::string temporary;
    ASSERT_EQ(CreateFileBeside(dir / "NEW.TAG", temporary), 0);
    WriteFileBytes(temporary, "new\r\n");
    ASSERT_EQ(ReplaceFile(temporary, dir / "NEW.TAG"), 0);
    EXPECT_EQ(ModeOf(dir / "NEW.TAG"), mode_t{0640});
}

}  // namespace
