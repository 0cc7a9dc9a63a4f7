// Whole-file services against a real directory: rename, erase, attributes, directories and
// the size and time stamp of a file; rename and backup also where the file system has no
// hard links or no rename that refuses to replace.
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/files/backup_name.h"
#include "platform/files/files.h"
#include "platform/files/find.h"
#include "platform/files/untyped_file.h"
#include "tests/platform/platform_fixture.h"

namespace {

// Each test gets a fresh directory with names in mixed case. Many tests ask for them in another
// case, so the lookup that ignores case is exercised along the way.
class FileServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes(dir / "Message.Txt", "message");
        WriteFileBytes(dir / "OLD.BAK", "backup");
        MakeDirectory(dir / "Sub");
    }
    TempDir dir;
};

TEST_F(FileServicesTest, RenameNeverReplacesAnExistingTarget) {
    struct Case {
        const char* from;
        const char* to;
        int expected;
    };
    const Case cases[] = {
        {"MESSAGE.TXT", "OLD.BAK", kDosAccessDenied},  // both files stay as they were
        {"message.txt", "old.bak", kDosAccessDenied},  // the target's case does not matter
        {"MESSAGE.TXT", "Sub", kDosAccessDenied},      // nor does its kind
        {"MESSAGE.TXT", "message.TXT", kDosAccessDenied},  // a name differing in case is the same name
        {"MISSING.TXT", "NEW.TXT", kDosFileNotFound},
        {"NODIR\\MISSING.TXT", "NEW.TXT", kDosPathNotFound},
        {"MESSAGE.TXT", "NODIR\\NEW.TXT", kDosPathNotFound},
    };
    // No row may change anything, so one directory serves them all and both files are read again
    // after each row.
    for (const Case& c : cases) {
        EXPECT_EQ(DosRename(dir / c.from, dir / c.to), c.expected) << c.from << " -> " << c.to;
        EXPECT_EQ(ReadFileBytes(dir / "Message.Txt"), "message") << c.from << " -> " << c.to;
        EXPECT_EQ(ReadFileBytes(dir / "OLD.BAK"), "backup") << c.from << " -> " << c.to;
    }
    EXPECT_EQ(ListDirectory(dir.path), (std::vector<std::string>{"Message.Txt", "OLD.BAK", "Sub"}));
}

// The steps build on each other: the file renamed first is moved into Sub, then found again under
// the renamed directory. A new name keeps the case it is given, while existing names are matched
// in any case.
TEST_F(FileServicesTest, RenameMovesAFileWithinTheFileSystem) {
    EXPECT_EQ(DosRename(dir / "MESSAGE.TXT", dir / "MESSAGE.QLK"), kDosOk);
    EXPECT_EQ(ReadFileBytes(dir / "MESSAGE.QLK"), "message");
    EXPECT_FALSE(PathExists(dir / "Message.Txt"));
    // Into another directory of the same file system, with DOS separators.
    EXPECT_EQ(DosRename(dir / "message.qlk", dir.path + "\\SUB\\Moved.Txt"), kDosOk);
    EXPECT_EQ(ReadFileBytes(dir / "Sub/Moved.Txt"), "message");
    // A directory is renamed as well.
    EXPECT_EQ(DosRename(dir / "SUB", dir / "Other"), kDosOk);
    EXPECT_TRUE(PathExists(dir / "Other/Moved.Txt"));
}

TEST_F(FileServicesTest, RenameAcrossFileSystemsFailsAsNotSameDevice) {
    struct stat here, there;
    if (stat(dir.path.c_str(), &here) != 0 || stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev) {
        GTEST_SKIP() << "/dev/shm is not another file system here";
    }
    const std::string target = "/dev/shm/quilo-platform-test-" + std::to_string(::getpid());
    EXPECT_EQ(DosRename(dir / "MESSAGE.TXT", target), kDosNotSameDevice);
    // The service does not fall back to copying: the source stays and nothing is left at the
    // target.
    EXPECT_EQ(ReadFileBytes(dir / "Message.Txt"), "message");
    EXPECT_FALSE(PathExists(target));
}

// What a file system lacks, as the kernel answers for it.
struct MissingFeatures {
    bool links;              // link fails with EPERM, as on FAT
    bool no_replace_rename;  // renameat2 with flags fails with EINVAL
};

// Travels as the child's exit code, so it has to fit in eight bits and differ from the results the
// cases expect.
constexpr int kNoSeccomp = 250;

// Runs the service in a child process whose system calls are answered as on such a file
// system; its result comes back as the child's exit code.
int RunWithout(MissingFeatures missing, const std::function<int()>& service) {
    // A seccomp filter cannot be taken off again, so it is set in a child; the parent and the
    // later cases keep their system calls.
    const pid_t child = fork();
    if (child == 0) {
        const auto deny = [](std::uint32_t error) -> sock_filter {
            return BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | error);
        };
        const sock_filter allow = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
        const sock_filter load_number = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
        // System call numbers differ between architectures, so anything but x86-64 is allowed at
        // once: a match jumps over that one instruction. The number loaded last stays in the
        // accumulator for the comparisons that follow.
        std::vector<sock_filter> program = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
            allow,
            load_number,
        };
        if (missing.no_replace_rename) {
            // Jump offsets count the instructions to skip. A call other than renameat2 passes over
            // the remaining four, leaving its number loaded for the link checks. For renameat2 the
            // flags, the fifth argument, replace the number: zero flags reach allow, other flags
            // skip it and get EINVAL. A step added here changes the offset 4.
            const sock_filter rename_steps[] = {
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_renameat2, 0, 4),
                BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[4])),
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0, 0, 1),
                allow,
                deny(EINVAL),
            };
            program.insert(program.end(), std::begin(rename_steps), std::end(rename_steps));
        }
        if (missing.links) {
            // Both calls are covered because a C library may make a hard link through either. A
            // mismatch skips only the deny after it, so the number goes on to the next comparison
            // or to the final allow.
            const sock_filter link_steps[] = {
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_link, 0, 1),
                deny(EPERM),
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_linkat, 0, 1),
                deny(EPERM),
            };
            program.insert(program.end(), std::begin(link_steps), std::end(link_steps));
        }
        // The kernel accepts only a program that ends in a return; calls that none of the blocks
        // decided get here.
        program.push_back(allow);
        sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
        // Without no_new_privs an unprivileged process may not install a filter, so it is set
        // first.
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0)
            _exit(kNoSeccomp);
        // _exit leaves out the exit handlers and stdio buffers inherited from the test process.
        // Only the low eight bits of a result reach the parent.
        _exit(service() & 0xFF);
    }
    int status = 0;
    // An exit code is 0 to 255, so -1 cannot be taken for a service's result; it stands for a
    // failed fork or wait, or a child ended by a signal.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(FileServicesTest, RenameAndBackupWhereTheFileSystemLacksLinksOrANoReplaceRename) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the system call filter is written for x86-64";
#endif
    const std::string message = dir / "MESSAGE.TXT";
    struct Case {
        const char* name;
        MissingFeatures missing;
        std::function<int()> service;
        int expected;
        std::vector<std::string> listing;
    };
    // Losing the no-replace rename must not cost the rule itself: a free name is still taken and
    // an existing file still spared. The backup row leaves the message in place beside its copy.
    const Case cases[] = {
        {"rename without a no-replace rename", {false, true},
         [&] { return DosRename(message, dir / "NEW.TXT"); }, kDosOk, {"NEW.TXT", "OLD.BAK", "Sub"}},
        {"rename onto an existing file without a no-replace rename", {false, true},
         [&] { return DosRename(message, dir / "OLD.BAK"); }, kDosAccessDenied, {"Message.Txt", "OLD.BAK", "Sub"}},
        {"rename without either", {true, true},
         [&] { return DosRename(message, dir / "NEW.TXT"); }, kDosOk, {"NEW.TXT", "OLD.BAK", "Sub"}},
        {"a backup without links is a copy", {true, false},
         [&] { return DosKeepBackup(message, dir / "MESSAGE.BAK"); }, kDosOk,
         {"MESSAGE.BAK", "Message.Txt", "OLD.BAK", "Sub"}},
    };
    for (const Case& c : cases) {
        // A rename row takes this file away, so it is written anew; with the removals at the end
        // of the loop, each row starts from the same three entries.
        WriteFileBytes(dir / "Message.Txt", "message");
        const int result = RunWithout(c.missing, c.service);
        if (result == kNoSeccomp) GTEST_SKIP() << "no system call filter can be set here";
        EXPECT_EQ(result, c.expected) << c.name;
        EXPECT_EQ(ListDirectory(dir.path), c.listing) << c.name;
        for (const char* name : {"Message.Txt", "NEW.TXT", "MESSAGE.BAK"}) {
            if (PathExists(dir / name)) {
                EXPECT_EQ(ReadFileBytes(dir / name), "message") << c.name << ": " << name;
            }
        }
        EXPECT_EQ(ReadFileBytes(dir / "OLD.BAK"), "backup") << c.name;
        std::filesystem::remove(dir / "NEW.TXT");
        std::filesystem::remove(dir / "MESSAGE.BAK");
    }
}

TEST_F(FileServicesTest, EraseRemovesFilesOnly) {
    WriteFileBytes(dir / "locked.txt", "kept");
    MakeReadOnly(dir / "locked.txt");
    struct Case {
        const char* path;
        int expected;
    };
    const Case cases[] = {
        {"OLD.BAK", kDosOk},
        {"old.bak", kDosFileNotFound},  // gone now
        {"SUB", kDosAccessDenied},
        {"LOCKED.TXT", kDosAccessDenied},
        {"NODIR\\X.TXT", kDosPathNotFound},
        {"message.txt", kDosOk},
    };
    // Order matters: OLD.BAK is gone by the second row. Linux would unlink a read-only file, as
    // only the directory's permissions count, so the refusal for LOCKED.TXT has to come from
    // DosErase itself.
    for (const Case& c : cases) {
        EXPECT_EQ(DosErase(dir / c.path), c.expected) << c.path;
    }
    EXPECT_EQ(ListDirectory(dir.path), (std::vector<std::string>{"Sub", "locked.txt"}));
}

TEST_F(FileServicesTest, AttributesTellDirectoriesHiddenAndReadOnlyEntries) {
    WriteFileBytes(dir / ".hidden", "h");
    WriteFileBytes(dir / "locked.txt", "r");
    MakeReadOnly(dir / "locked.txt");
    MakeDirectory(dir / ".config");
    struct Case {
        const char* path;
        int expected_result;
        std::uint8_t expected;
    };
    // A leading dot makes an entry hidden, but the "." that ends SUB/. does not count as one.
    // Files carry the archive bit, directories do not.
    const Case cases[] = {
        {"MESSAGE.TXT", kDosOk, kAttrArchive},
        {"LOCKED.TXT", kDosOk, kAttrArchive | kAttrReadOnly},
        {".HIDDEN", kDosOk, kAttrArchive | kAttrHidden},
        {"SUB", kDosOk, kAttrDirectory},
        {".CONFIG", kDosOk, kAttrDirectory | kAttrHidden},
        {"SUB/.", kDosOk, kAttrDirectory},
        {"MISSING", kDosFileNotFound, 0},
        {"NODIR/MISSING", kDosPathNotFound, 0},
    };
    for (const Case& c : cases) {
        // Starts with all bits set, so the rows that expect 0 show that a failed query clears the
        // result.
        std::uint8_t attributes = 0xFF;
        EXPECT_EQ(DosGetAttributes(dir / c.path, attributes), c.expected_result) << c.path;
        EXPECT_EQ(attributes, c.expected) << c.path;
    }
}

TEST_F(FileServicesTest, AReadOnlyFileIsProtectedUntilItsWriteBitIsBack) {
    MakeReadOnly(dir / "Message.Txt");
    std::uint8_t attributes = 0;
    EXPECT_EQ(DosGetAttributes(dir / "message.txt", attributes), kDosOk);
    EXPECT_EQ(attributes, kAttrArchive | kAttrReadOnly);
    DosFile file;
    EXPECT_EQ(DosOpen(dir / "MESSAGE.TXT", FileMode::kWrite, file), kDosAccessDenied);
    EXPECT_EQ(DosCreate(dir / "MESSAGE.TXT", file), kDosAccessDenied);
    EXPECT_EQ(DosErase(dir / "MESSAGE.TXT"), kDosAccessDenied);
    // A refused create must not have truncated the file on its way.
    EXPECT_EQ(ReadFileBytes(dir / "Message.Txt"), "message");
    // Reading is still allowed, and so is a rename.
    ASSERT_EQ(DosOpen(dir / "MESSAGE.TXT", FileMode::kRead, file), kDosOk);
    EXPECT_EQ(DosClose(file), kDosOk);

    // The owner's write bit alone is enough to clear kAttrReadOnly and let the erase through.
    std::filesystem::permissions(dir / "Message.Txt", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(DosGetAttributes(dir / "MESSAGE.TXT", attributes), kDosOk);
    EXPECT_EQ(attributes, kAttrArchive);
    EXPECT_EQ(DosErase(dir / "MESSAGE.TXT"), kDosOk);
}

TEST_F(FileServicesTest, MakeAndRemoveDirectories) {
    struct Step {
        bool make;
        const char* path;
        int expected;
    };
    const Step steps[] = {
        {true, "Work", kDosOk},
        {true, "WORK", kDosAccessDenied},       // exists, in any case
        {true, "MESSAGE.TXT", kDosAccessDenied},  // a file holds the name
        {true, "NODIR\\WORK", kDosPathNotFound},
        {true, "work\\Inner", kDosOk},
        {false, "WORK", kDosAccessDenied},  // not empty
        {false, "WORK\\INNER", kDosOk},
        {false, "work", kDosOk},
        {false, "WORK", kDosPathNotFound},
        {false, "MESSAGE.TXT", kDosPathNotFound},
    };
    // The steps share one directory and depend on their order: Work cannot go while Inner is in
    // it, goes once Inner is removed, and is then not found. Removing a missing name or a file
    // gives kDosPathNotFound.
    for (const Step& step : steps) {
        int result = step.make ? DosMakeDir(dir / step.path) : DosRemoveDir(dir / step.path);
        EXPECT_EQ(result, step.expected) << (step.make ? "make " : "remove ") << step.path;
    }
    // Names in code page 437 above 7Fh are ordinary names.
    EXPECT_EQ(DosMakeDir(dir / "\xFF\xFF\xFE"), kDosOk);
    std::uint8_t attributes = 0;
    EXPECT_EQ(DosGetAttributes(dir / "\xFF\xFF\xFE", attributes), kDosOk);
    EXPECT_EQ(attributes, kAttrDirectory);
    EXPECT_EQ(DosRemoveDir(dir / "\xFF\xFF\xFE"), kDosOk);
}

TEST_F(FileServicesTest, ASearchGivesSizeAndThePackedLocalTime) {
    // Local times: DOS keeps seconds in steps of two, and a time outside 1980..2107 is held
    // at the nearest end.
    struct Case {
        int year, month, day, hour, minute, second;
        std::uint32_t date, time;
    };
    // The date is packed as (year - 1980) << 9 | month << 5 | day, the time as hour << 11 | minute
    // << 5 | second / 2. So 59 seconds become 29, 1975 becomes midnight on 1 January 1980, and
    // 2110 becomes 31 December 2107, 23:59:58.
    const Case cases[] = {
        {2024, 3, 5, 14, 37, 59, (2024 - 1980) << 9 | 3 << 5 | 5, 14 << 11 | 37 << 5 | 29},
        {1975, 6, 15, 12, 30, 10, 0 << 9 | 1 << 5 | 1, 0},
        {2110, 6, 15, 12, 30, 10, 127 << 9 | 12 << 5 | 31, 23 << 11 | 59 << 5 | 29},
    };
    for (const Case& c : cases) {
        std::tm local{};
        local.tm_year = c.year - 1900;
        local.tm_mon = c.month - 1;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        // Leaves it to mktime to work out whether daylight saving time applies; a fixed 0 could
        // shift the stamp by an hour in some zones.
        local.tm_isdst = -1;
        std::time_t stamp = std::mktime(&local);
        std::filesystem::last_write_time(
            dir / "Message.Txt", std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(stamp)));

        SearchRec rec;
        ASSERT_EQ(FindFirst(dir / "MESSAGE.TXT", 0, rec), kDosOk) << c.year;
        EXPECT_EQ(rec.size, 7u) << c.year;
        // Date in the upper 16 bits, time in the lower: for the first row 22629 << 16 | 29885.
        EXPECT_EQ(rec.packed_time, c.date << 16 | c.time) << c.year;
        FindClose(rec);
    }
}

TEST_F(FileServicesTest, ACreatedFileTakesTheNameOfAnExistingMatch) {
    DosFile file;
    ASSERT_EQ(DosCreate(dir / "MESSAGE.TXT", file), kDosOk);
    ASSERT_EQ(DosWrite(file, "new", 3), kDosOk);
    ASSERT_EQ(DosClose(file), kDosOk);
    ASSERT_EQ(DosCreate(dir / "Fresh.Name", file), kDosOk);
    ASSERT_EQ(DosClose(file), kDosOk);
    EXPECT_EQ(ListDirectory(dir.path), (std::vector<std::string>{"Fresh.Name", "Message.Txt", "OLD.BAK", "Sub"}));
    // Three bytes where seven were: the create emptied the old file but kept its name on disk, not
    // the spelling asked for.
    EXPECT_EQ(ReadFileBytes(dir / "Message.Txt"), "new");
}

}  // namespace
