// Whole-file services against a real directory: rename, erase, attributes, directories and
// the size and time stamp of a file.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "platform/files/files.h"
#include "platform/files/find.h"
#include "platform/files/untyped_file.h"
#include "tests/platform/platform_fixture.h"

namespace {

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
    for (const Case& c : cases) {
        EXPECT_EQ(DosRename(dir / c.from, dir / c.to), c.expected) << c.from << " -> " << c.to;
        EXPECT_EQ(ReadFileBytes(dir / "Message.Txt"), "message") << c.from << " -> " << c.to;
        EXPECT_EQ(ReadFileBytes(dir / "OLD.BAK"), "backup") << c.from << " -> " << c.to;
    }
    EXPECT_EQ(ListDirectory(dir.path), (std::vector<std::string>{"Message.Txt", "OLD.BAK", "Sub"}));
}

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
    EXPECT_EQ(ReadFileBytes(dir / "Message.Txt"), "message");
    EXPECT_FALSE(PathExists(target));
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
    EXPECT_EQ(ReadFileBytes(dir / "Message.Txt"), "message");
    // Reading is still allowed, and so is a rename.
    ASSERT_EQ(DosOpen(dir / "MESSAGE.TXT", FileMode::kRead, file), kDosOk);
    EXPECT_EQ(DosClose(file), kDosOk);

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
        local.tm_isdst = -1;
        std::time_t stamp = std::mktime(&local);
        std::filesystem::last_write_time(
            dir / "Message.Txt", std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(stamp)));

        SearchRec rec;
        ASSERT_EQ(FindFirst(dir / "MESSAGE.TXT", 0, rec), kDosOk) << c.year;
        EXPECT_EQ(rec.size, 7u) << c.year;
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
    EXPECT_EQ(ReadFileBytes(dir / "Message.Txt"), "new");
}

}  // namespace
