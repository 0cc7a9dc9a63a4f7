// Replacing a file whole through a file beside it: the new file takes the old one's place and
// its permissions, whatever the umask says, through a link the place of the file it names;
// the leftovers of ended runs go, everything else stays. The owner record: an uncommitted
// file goes with its record and at every end of the run, and nothing another user does to
// its name or to the target's reaches a file it should not.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/replace_file.h"
#include "tests/platform/platform_fixture.h"

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

void WriteThrough(FileBeside& file, const std::string& bytes) {
    ASSERT_EQ(DosWrite(file.file, bytes.data(), static_cast<std::uint32_t>(bytes.size())), kDosOk);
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
        FileBeside temporary;
        ASSERT_EQ(CreateFileBeside(dir / "TAGS.TAG", temporary), 0);
        WriteThrough(temporary, "new\r\n");
        ASSERT_EQ(CommitFileBeside(temporary), 0);
        EXPECT_EQ(ReadFileBytes(dir / "Tags.Tag"), "new\r\n");
        EXPECT_EQ(ModeOf(dir / "Tags.Tag"), mode) << std::oct << mode;
    }
}

TEST(ReplaceFileTest, ANewTargetGetsTheUmasksPermissions) {
    ScopedUmask mask(027);
    TempDir dir;
    FileBeside temporary;
    ASSERT_EQ(CreateFileBeside(dir / "NEW.TAG", temporary), 0);
    WriteThrough(temporary, "new\r\n");
    ASSERT_EQ(CommitFileBeside(temporary), 0);
    EXPECT_EQ(ModeOf(dir / "NEW.TAG"), mode_t{0640});
}

// A process number that no process has any more: a child that has ended and been reaped.
pid_t EndedProcess() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

std::string RunFile(pid_t pid, int n) { return ".quilo-" + std::to_string(pid) + "-" + std::to_string(n) + ".tmp"; }
std::string RunFile(pid_t pid, const std::string& digits) {
    return ".quilo-" + std::to_string(pid) + "-" + digits + ".tmp";
}

TEST(ReplaceFileTest, TheFirstFileMadeInADirectoryRemovesWhatEndedRunsLeft) {
    TempDir dir;
    const pid_t ended = EndedProcess();
    // A process that lives while the file is made: this test's parent.
    const pid_t living = getppid();
    struct Entry {
        std::string name;
        bool directory;
        bool stays;
    };
    const std::vector<Entry> entries = {
        {RunFile(ended, 0), false, false},
        {RunFile(ended, 17), false, false},
        {RunFile(ended, "0123456789abcdef"), false, false},  // the names made now
        {RunFile(living, "0123456789abcdef"), false, true},
        {RunFile(ended, "0123456789ABCDEF"), false, true},
        {RunFile(ended, "0123456789abcde"), false, true},
        {RunFile(living, 0), false, true},
        {RunFile(getpid(), 50), false, true},  // this run's own
        {RunFile(ended, 1), true, true},       // a directory is no leftover
        {".quilo-" + std::to_string(ended) + ".tmp", false, true},
        {".quilo-" + std::to_string(ended) + "-x.tmp", false, true},
        {".quilo-" + std::to_string(ended) + "-0.TMP", false, true},
        {".quilo-lock", false, true},
        {"QUILO.TMP", false, true},
        {"TAGS.TAG", false, true},
    };
    for (const Entry& entry : entries) {
        if (entry.directory) MakeDirectory(dir / entry.name);
        else WriteFileBytes(dir / entry.name, "x");
    }
    FileBeside temporary;
    ASSERT_EQ(CreateFileBeside(dir / "TAGS.TAG", temporary), kDosOk);
    for (const Entry& entry : entries) EXPECT_EQ(PathExists(dir / entry.name), entry.stays) << entry.name;
    EXPECT_TRUE(PathExists(temporary.host_path));
}

// The look for leftovers in a directory keeps no handle of it: a program that makes files in
// many directories would run out of them.
TEST(ReplaceFileTest, TheSweepOfEndedRunsLeavesNoDescriptorOpen) {
    TempDir dir;
    const std::string leftover = dir / RunFile(EndedProcess(), 0);
    WriteFileBytes(leftover, "x");
    const int before = OpenDescriptors();
    {
        FileBeside temporary;
        ASSERT_EQ(CreateFileBeside(dir / "TAGS.TAG", temporary), kDosOk);
        EXPECT_EQ(OpenDescriptors(), before + 1) << "the new file's own descriptor alone";
    }
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_FALSE(PathExists(leftover));
}

TEST(ReplaceFileTest, ThroughALinkTheFileGoesBesideTheFileItNames) {
    TempDir dir;
    MakeDirectory(dir / "real");
    WriteFileBytes(dir / "real/TARGET.INI", "old");
    ASSERT_EQ(symlink("real/TARGET.INI", (dir / "LINK.INI").c_str()), 0);
    FileBeside temporary;
    ASSERT_EQ(CreateFileBeside(dir / "LINK.INI", temporary, ReadOnlyTarget::kReplaced), kDosOk);
    EXPECT_EQ(temporary.host_path.rfind(dir / "real/.quilo-", 0), 0u) << temporary.host_path;
    WriteThrough(temporary, "new");
    ASSERT_EQ(CommitFileBeside(temporary), kDosOk);
    EXPECT_EQ(ReadFileBytes(dir / "real/TARGET.INI"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "LINK.INI"));
}

// A file beside the target fails as creating the target itself would, by DOS's numbers.
TEST(ReplaceFileTest, AFileBesideFailsAsCreatingTheTargetWould) {
    TempDir dir;
    WriteFileBytes(dir / "RO.TAG", "kept\r\n");
    ASSERT_EQ(chmod((dir / "RO.TAG").c_str(), 0444), 0);
    std::filesystem::create_directory(dir / "SUB");
    struct Case {
        std::string target;
        int expected;
    } cases[] = {
        {"MISSING/NEW.TAG", 3},  // the directory is missing: path not found
        {"SUB", 5},              // a directory holds the name
        {"RO.TAG", 5},           // read-only
    };
    for (const Case& c : cases) {
        FileBeside temporary;
        EXPECT_EQ(CreateFileBeside(dir / c.target, temporary), c.expected) << c.target;
        EXPECT_LT(temporary.file.handle, 0) << c.target;
    }
    EXPECT_EQ(ReadFileBytes(dir / "RO.TAG"), "kept\r\n");
    EXPECT_TRUE(RunTemporaryFiles(dir.path).empty());
}

}  // namespace
