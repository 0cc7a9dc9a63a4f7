// Files of bytes: the round trip of open, write, seek, read, size, truncate and close.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <utility>

#include "platform/files/files.h"
#include "platform/files/positioned_io.h"
#include "platform/files/text_file.h"
#include "platform/files/untyped_file.h"
#include "tests/platform/platform_fixture.h"

namespace {

TEST(UntypedFileTest, BytesGoInAndComeBackAsWritten) {
    TempDir dir;
    const std::string bytes("\0\x1A\r\n\xFF data", 10);
    DosFile file;
    ASSERT_EQ(DosCreate(dir / "Data.Bin", file), kDosOk);
    ASSERT_EQ(DosWrite(file, bytes.data(), static_cast<std::uint32_t>(bytes.size())), kDosOk);
    ASSERT_EQ(DosSync(file), kDosOk);
    std::int64_t size = 0;
    ASSERT_EQ(DosSize(file, size), kDosOk);
    EXPECT_EQ(size, 10);

    // Read back from the middle; asking for more than is there gives what is there.
    char buffer[32] = {};
    std::uint32_t done = 0;
    ASSERT_EQ(DosSeek(file, 4), kDosOk);
    ASSERT_EQ(DosRead(file, buffer, sizeof buffer, done), kDosOk);
    EXPECT_EQ(std::string(buffer, done), bytes.substr(4));
    ASSERT_EQ(DosRead(file, buffer, sizeof buffer, done), kDosOk);
    EXPECT_EQ(done, 0u);

    ASSERT_EQ(DosSeek(file, 2), kDosOk);
    ASSERT_EQ(DosTruncate(file), kDosOk);
    ASSERT_EQ(DosSize(file, size), kDosOk);
    EXPECT_EQ(size, 2);
    EXPECT_EQ(DosSeek(file, -1), kDosSeekError);
    ASSERT_EQ(DosClose(file), kDosOk);
    EXPECT_EQ(ReadFileBytes(dir / "Data.Bin"), bytes.substr(0, 2));
    EXPECT_EQ(DosSyncDirectoryOf(dir / "DATA.BIN"), kDosOk);

    // Opened again by another case of its name, for reading and writing.
    ASSERT_EQ(DosOpen(dir / "DATA.BIN", FileMode::kReadWrite, file), kDosOk);
    ASSERT_EQ(DosSeek(file, 2), kDosOk);
    ASSERT_EQ(DosWrite(file, "ab", 2), kDosOk);
    ASSERT_EQ(DosClose(file), kDosOk);
    EXPECT_EQ(ReadFileBytes(dir / "Data.Bin"), bytes.substr(0, 2) + "ab");
}

// Room made ahead for a whole file, then filled by writes at their places in any order: the
// file holds exactly the bytes written, none of the room's own. A closed file has no room to
// make, and nothing to start writing.
TEST(UntypedFileTest, RoomMadeAheadIsFilledByWritesAtTheirPlaces) {
    TempDir dir;
    const std::string parts[] = {std::string(5000, 'a'), std::string("\0\r\n", 3), std::string(70000, 'z')};
    DosFile file;
    ASSERT_EQ(DosCreate(dir / "Whole.Bin", file), kDosOk);
    ASSERT_EQ(DosReserveSize(file, 0), kDosOk);
    ASSERT_EQ(DosReserveSize(file, 75003), kDosOk);
    std::int64_t size = 0;
    ASSERT_EQ(DosSize(file, size), kDosOk);
    EXPECT_EQ(size, 75003);
    ASSERT_EQ(DosWriteAt(file, 5003, parts[2].data(), parts[2].size()), kDosOk);
    ASSERT_EQ(DosWriteAt(file, 0, parts[0].data(), parts[0].size()), kDosOk);
    ASSERT_EQ(DosWriteAt(file, 5000, parts[1].data(), parts[1].size()), kDosOk);
    // Started on its way to the disk early, then made durable: the bytes stay as written.
    DosStartWriting(file, 0, 75003);
    ASSERT_EQ(DosSync(file), kDosOk);
    ASSERT_EQ(DosClose(file), kDosOk);
    EXPECT_TRUE(ReadFileBytes(dir / "Whole.Bin") == parts[0] + parts[1] + parts[2]);
    EXPECT_EQ(DosReserveSize(file, 10), kDosFileNotOpen);
    DosStartWriting(file, 0, 10);
}

TEST(UntypedFileTest, FailuresAreDosNumbers) {
    TempDir dir;
    DosFile file;
    EXPECT_EQ(DosOpen(dir / "MISSING", FileMode::kRead, file), kDosFileNotFound);
    EXPECT_EQ(file.handle, -1);
    EXPECT_EQ(DosOpen(dir / "NODIR/MISSING", FileMode::kRead, file), kDosPathNotFound);
    EXPECT_EQ(DosOpen(dir.path, FileMode::kRead, file), kDosAccessDenied);  // a directory is no file

    std::uint32_t done = 0;
    char byte;
    EXPECT_EQ(DosRead(file, &byte, 1, done), kDosFileNotOpen);
    EXPECT_EQ(DosWrite(file, "x", 1), kDosFileNotOpen);
    EXPECT_EQ(DosClose(file), kDosFileNotOpen);

    ASSERT_EQ(DosOpen("/dev/full", FileMode::kWrite, file), kDosOk);
    EXPECT_EQ(DosWrite(file, "x", 1), kDosWriteFault);  // disk full
    EXPECT_EQ(DosClose(file), kDosOk);
    EXPECT_EQ(DosClose(file), kDosFileNotOpen);
}

bool HandleOpen(int handle) { return handle >= 0 && fcntl(handle, F_GETFD) != -1; }

// A file record owns its handle: it is closed when the record goes, once, by the record that
// holds it last.
TEST(UntypedFileTest, TheRecordThatHoldsTheHandleLastClosesIt) {
    TempDir dir;
    WriteFileBytes(dir / "A.TXT", "a");
    WriteFileBytes(dir / "B.TXT", "b");
    int first = -1;
    int second = -1;
    {
        DosFile outer;
        {
            DosFile inner;
            ASSERT_EQ(DosOpen(dir / "A.TXT", FileMode::kRead, inner), kDosOk);
            first = inner.handle;
            outer = std::move(inner);
            EXPECT_EQ(inner.handle, -1);
        }
        EXPECT_TRUE(HandleOpen(first));
        DosFile other;
        ASSERT_EQ(DosOpen(dir / "B.TXT", FileMode::kRead, other), kDosOk);
        second = other.handle;
        outer = std::move(other);  // the file it held is closed
        EXPECT_FALSE(HandleOpen(first));
        EXPECT_TRUE(HandleOpen(second));
        EXPECT_EQ(DosClose(outer), kDosOk);
    }
    EXPECT_FALSE(HandleOpen(second));
    {
        TextFile text;
        ASSERT_EQ(TextOpenRead(dir / "A.TXT", text), kDosOk);
        first = text.file.handle;
    }
    EXPECT_FALSE(HandleOpen(first));
}

}  // namespace
