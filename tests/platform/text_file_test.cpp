// Text files: the line ends, the end test, long lines, and buffered writing.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "platform/files/files.h"
#include "platform/files/text_file.h"
#include "platform/files/untyped_file.h"
#include "tests/platform/platform_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Reads the whole file as the loaders do: while not at the end, read a line.
Lines ReadAllLines(const std::string& path, std::size_t buffer_size) {
    // A failed open or read comes back as a marker line, so the comparison in Check fails with a
    // readable difference instead of passing on an empty or shortened list.
    TextFile file;
    Lines lines;
    if (TextOpenRead(path, file, buffer_size) != 0) return {"<open failed>"};
    // The end test must come before each read. TextReadLine reports success with an empty line at
    // the end, so a loop that read first would give an empty file one line instead of none.
    while (!TextEof(file)) {
        Text line;
        if (TextReadLine(file, line) != 0) {
            lines.push_back("<read failed>");
            break;
        }
        lines.push_back(line.Str());
    }
    TextClose(file);
    return lines;
}

// Makes bytes readable in failure messages: "a\r\n" becomes a<0D><0A>. The loop variable is
// unsigned because a negative char would widen in the %02X conversion and print as FFFFFF80
// instead of 80.
std::string Shown(const std::string& bytes) {
    std::string shown;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", c);
            shown += hex;
        }
    }
    // The cut counts shown characters, not source bytes, so it can fall inside a <XX> group.
    return shown.size() > 80 ? shown.substr(0, 80) + "..." : shown;
}

// The bytes are a std::string, so a case with a zero byte has to give its length; a bare literal
// would end at the first zero.
struct LineCase {
    std::string bytes;
    Lines expected;
};

const std::string k300(300, 'x');
const std::string k255(255, 'x');

class LineReaderTest : public ::testing::Test {
protected:
    // Runs each case at both buffer sizes. The file is written as lines.txt and opened as
    // LINES.TXT, so every case also depends on names being found without regard to upper and lower
    // case.
    void Check(const std::vector<LineCase>& cases) {
        // The smallest buffer puts line ends across buffer refills as well.
        for (std::size_t buffer_size : {std::size_t{128}, std::size_t{8192}}) {
            for (const LineCase& c : cases) {
                WriteFileBytes(dir / "lines.txt", c.bytes);
                EXPECT_EQ(ReadAllLines(dir / "LINES.TXT", buffer_size), c.expected)
                    << Shown(c.bytes) << " (buffer " << buffer_size << ")";
            }
        }
    }
    TempDir dir;
};

TEST_F(LineReaderTest, LinesEndAtCrLfAtCrAndAtLf) {
    // The 127 letters and the CR fill the 128-byte buffer exactly. The reader has to remember the
    // CR across the refill, or the LF would count as a second line end and put an empty line
    // before "b".
    const std::string across_refill = std::string(127, 'a') + "\r\nb";  // the LF starts the next buffer
    // Some literals are split after \x1A because a hex escape takes in every hex digit that
    // follows: the b of "b=2" would become part of the number. Two cases near the end put a CR or
    // LF last in the 128-byte buffer with a fresh line end first in the next, which must give an
    // empty line.
    const std::vector<LineCase> cases = {
        {"", {}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\r\ntwo", {"one", "two"}},
        {"one\rtwo\r", {"one", "two"}},                       // CR alone ends a line
        {"one\ntwo\n", {"one", "two"}},                       // LF alone ends a line
        {"one\ntwo", {"one", "two"}},
        {"one\n\r\ntwo", {"one", "", "two"}},
        {"one\r\r\ntwo", {"one", "", "two"}},
        {"one\n\rtwo\r\n", {"one", "", "two"}},               // LF CR is two line ends
        {"one\r\n\r\n\r\nfour", {"one", "", "", "four"}},     // empty lines keep their place
        {"one\n\n\nfour", {"one", "", "", "four"}},
        {"\r\n", {""}},
        {"\n", {""}},
        {"\r\n\n", {"", ""}},
        {"[Settings]\nKey=Value", {"[Settings]", "Key=Value"}},
        {"Ke\ry=Va\rlue\r\n", {"Ke", "y=Va", "lue"}},
        {"one\r\ntwo\x1A\r\nhidden\r\n", {"one", "two"}},    // 1Ah ends the file
        {"a=1\n\x1A" "b=2\n", {"a=1"}},
        {"a=1\x1A\n", {"a=1"}},
        {"\x1A" "after", {}},
        {"one\r\n\x1A", {"one"}},
        {k300 + "\r\nnext\r\n", {k255, "next"}},              // the rest of a long line is skipped
        {k300 + "\rnext", {k255, "next"}},
        {k300 + "\nnext", {k255, "next"}},
        {k300, {k255}},
        {std::string("a\0b\r\n\0\r\n", 8), {std::string("a\0b", 3), std::string("\0", 1)}},
        {std::string("a\0=\0\n", 5), {std::string("a\0=\0", 4)}},
        {"\x80\xFE\xFF\r\n", {"\x80\xFE\xFF"}},
        {across_refill, {std::string(127, 'a'), "b"}},
        {std::string(127, 'a') + "\r" + "\r\n", {std::string(127, 'a'), ""}},
        {std::string(127, 'a') + "\n" + "\n", {std::string(127, 'a'), ""}},
    };
    Check(cases);
}

// The scan for a line's end takes several bytes at once: each stop at each place of a word,
// after bytes that differ from a stop in one bit only (8Dh, 0Ch, 1Bh ...), and with such
// bytes behind it, ends the line where it stands and nowhere else.
TEST_F(LineReaderTest, EveryStopAtEveryPlaceOfAWordEndsTheLineThere) {
    const std::string look_alikes = "\x8D\x8A\x9A\x0C\x0E\x0B\x19\x1B\xFF\x00\x2D\x4D\x8C\x1C\x09\x0F\x80";
    const std::string behind = "\x0C\x0B\x1B\x8D" "t";
    std::vector<LineCase> cases;
    for (std::size_t place = 0; place <= look_alikes.size(); ++place) {
        const std::string before = look_alikes.substr(0, place);
        cases.push_back({before + "\r" + behind, {before, behind}});
        cases.push_back({before + "\n" + behind, {before, behind}});
        cases.push_back({before + "\r\n" + behind, {before, behind}});
        // With nothing before it, 1Ah is the first byte and the file has no lines at all, while a
        // CR or LF in the same place still ends one empty line. What lies behind the mark must not
        // show up.
        cases.push_back({before + "\x1A" + behind, place == 0 ? Lines{} : Lines{before}});
        cases.push_back({before, place == 0 ? Lines{} : Lines{before}});
    }
    Check(cases);
}

// What a writer keeps of a file it read: the one form of line end it had (CR LF for a mix or
// for none), and whether bytes other than 1Ah lie behind the end mark.
TEST_F(LineReaderTest, TheFileTellsItsLineEndsAndWhatLiesBehindItsMark) {
    // The mark offset counts bytes from the start of the file to the first 1Ah, and is -1 when
    // there is none.
    struct Case {
        std::string bytes;
        LineEnds ends;
        bool more_after_mark;
        std::int64_t mark_offset;
    };
    // The mark is at offset 2 and the x at offset 303, more than two 128-byte buffers further on.
    // Looking only at the bytes already buffered would take the whole tail for padding.
    const std::string behind_a_buffer = "a\n\x1A" + std::string(300, '\x1A') + "x";
    // Line ends behind the mark do not count: "one\ntwo", 1Ah, "hidden\r\n" is an LF file with its
    // mark at offset 7. A file that starts with the mark has no line end of its own and so falls
    // back to CR LF.
    const std::vector<Case> cases = {
        {"", LineEnds::kCrLf, false, -1},
        {"one\r\ntwo\r\n", LineEnds::kCrLf, false, -1},
        {"one\ntwo\n", LineEnds::kLf, false, -1},
        {"one\rtwo\r", LineEnds::kCr, false, -1},
        {"one\ntwo", LineEnds::kLf, false, -1},               // no final line end
        {"one", LineEnds::kCrLf, false, -1},
        {"one\r\ntwo\nthree\r\n", LineEnds::kCrLf, false, -1}, // mixed
        {"one\ntwo\r", LineEnds::kCrLf, false, -1},
        {"one\n\x1A", LineEnds::kLf, false, 4},
        {"one\n\x1A\x1A\x1A", LineEnds::kLf, false, 4},       // a run of 1Ah is padding
        {"one\ntwo\x1Ahidden\r\n", LineEnds::kLf, true, 7},
        {"one\n\x1A\x1A\n", LineEnds::kLf, true, 4},
        {"\x1A\r\nthree\r\n", LineEnds::kCrLf, true, 0},
        {behind_a_buffer, LineEnds::kLf, true, 2},
    };
    for (const Case& c : cases) {
        WriteFileBytes(dir / "ends.txt", c.bytes);
        TextFile file;
        ASSERT_EQ(TextOpenRead(dir / "ends.txt", file, 128), kDosOk);
        // The whole text is read before the file is asked about its ends, since a later line can
        // change the answer: "one\r\ntwo\nthree\r\n" turns out to be mixed only at its second line
        // end.
        Text line;
        while (!TextEof(file)) ASSERT_EQ(TextReadLine(file, line), kDosOk);
        EXPECT_EQ(TextLineEnds(file), c.ends) << Shown(c.bytes);
        EXPECT_EQ(file.more_after_mark, c.more_after_mark) << Shown(c.bytes);
        EXPECT_EQ(file.mark_offset, c.mark_offset) << Shown(c.bytes);
        // The rest begins with the mark itself, so text plus rest gives the file back whole.
        // Without a mark it is empty and the call still succeeds.
        std::string rest;
        EXPECT_EQ(TextReadAfterMark(file, rest), kDosOk);
        EXPECT_EQ(rest, c.mark_offset < 0 ? "" : c.bytes.substr(static_cast<std::size_t>(c.mark_offset)))
            << Shown(c.bytes);
        EXPECT_EQ(TextClose(file), kDosOk);
        // Starts as kCr, which only one case expects, so in all the others a result that was never
        // stored would show.
        LineEnds whole_file = LineEnds::kCr;
        EXPECT_EQ(FileLineEnds(dir / "ends.txt", whole_file), kDosOk);
        EXPECT_EQ(whole_file, c.ends) << Shown(c.bytes);
    }
}

TEST_F(LineReaderTest, EndIsWhenNothingOrAnEndMarkFollows) {
    struct Case {
        std::string bytes;
        bool at_end_before;
        bool at_end_after_one_line;
    };
    // A line end at the very end of the file opens no further line: "a\r" is finished after one
    // read, while "a\r\r" still has an empty line to give. Reading from a file that is already at
    // its end succeeds too.
    const Case cases[] = {
        {"", true, true},
        {"\x1A", true, true},
        {"a", false, true},
        {"a\r\n", false, true},
        {"a\r\n\x1A", false, true},
        {"a\r\nb", false, false},
        {"a\r", false, true},
        {"a\r\r", false, false},
        {"a\n", false, true},
        {"a\n\n", false, false},
        {"a\n\x1A" "b", false, true},
    };
    for (const Case& c : cases) {
        WriteFileBytes(dir / "eof.txt", c.bytes);
        TextFile file;
        ASSERT_EQ(TextOpenRead(dir / "eof.txt", file), kDosOk);
        // Asking for the end must not use up any bytes; the read that follows still has to get the
        // whole line.
        EXPECT_EQ(TextEof(file), c.at_end_before) << Shown(c.bytes);
        Text line;
        EXPECT_EQ(TextReadLine(file, line), kDosOk) << Shown(c.bytes);
        EXPECT_EQ(TextEof(file), c.at_end_after_one_line) << Shown(c.bytes);
        EXPECT_EQ(TextClose(file), kDosOk);
    }
}

TEST_F(LineReaderTest, ReadingAtTheEndGivesEmptyLines) {
    WriteFileBytes(dir / "one.txt", "only\x1Amore");
    TextFile file;
    ASSERT_EQ(TextOpenRead(dir / "ONE.TXT", file), kDosOk);
    Text line;
    // The same Text is used for all three reads, so the second one must clear "only" out of it.
    // The bytes behind the 1Ah never appear, however often the file is read.
    for (const char* expected : {"only", "", ""}) {
        EXPECT_EQ(TextReadLine(file, line), kDosOk);
        EXPECT_EQ(line, expected);
    }
    EXPECT_TRUE(TextEof(file));
    EXPECT_EQ(TextClose(file), kDosOk);
}

TEST_F(LineReaderTest, LongLinesSurviveWholeUpToTheirLimit) {
    const std::string long_line(5000, 'y');
    // Four lines with three kinds of line end: 5000 letters, "short", 5001 characters, and 5000
    // letters with no line end. With a 128-byte buffer each long line has to be put together from
    // about forty refills.
    WriteFileBytes(dir / "long.txt", long_line + "\r\nshort\n" + long_line + "z\r" + long_line);
    struct Read {
        std::string line;
        bool cut;
    };
    for (std::size_t limit : {std::size_t{5000}, std::string::npos}) {
        TextFile file;
        ASSERT_EQ(TextOpenRead(dir / "long.txt", file, 128), kDosOk);
        std::string line;
        std::vector<Read> reads;
        while (!TextEof(file)) {
            ASSERT_EQ(TextReadLongLine(file, line, limit), kDosOk);
            // The flag belongs to the latest read, so it is taken before the next one. The fourth
            // line expects false right after a cut third line, so the flag must not stick.
            reads.push_back({line, file.line_cut});
        }
        EXPECT_EQ(TextClose(file), kDosOk);
        bool limited = limit == 5000;
        // A line of exactly the limit is whole: 5000 letters at limit 5000 are not cut, while the
        // 5001-character line loses its z and says so. With npos nothing is cut.
        const std::vector<Read> expected = {
            {long_line, false},
            {"short", false},
            {limited ? long_line : long_line + "z", limited},
            {long_line, false},
        };
        // Stops the test on a wrong count, because the loop below indexes both lists with the same
        // number.
        ASSERT_EQ(reads.size(), expected.size());
        for (std::size_t i = 0; i < reads.size(); ++i) {
            EXPECT_EQ(reads[i].line, expected[i].line) << "line " << i << ", limit " << limit;
            EXPECT_EQ(reads[i].cut, expected[i].cut) << "line " << i << ", limit " << limit;
        }
    }
}

class TextWriteTest : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(TextWriteTest, LinesEndWithCrLfAndSurviveManyBufferFlushes) {
    TextFile file;
    ASSERT_EQ(TextCreate(dir / "out.txt", file, 128), kDosOk);
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        // The lengths vary from 6 to 44 characters, so the flushes of the 128-byte buffer fall at
        // many different places in a line.
        std::string line = "line " + std::to_string(i) + std::string(i % 37, '-');
        ASSERT_EQ(TextWriteLine(file, line), kDosOk);
        expected += line + "\r\n";
    }
    ASSERT_EQ(TextWrite(file, std::string(1000, 'z')), kDosOk);  // larger than the buffer
    // TextWrite adds no line end, so the file ends with the last z.
    expected += std::string(1000, 'z');
    EXPECT_EQ(TextClose(file), kDosOk);
    EXPECT_EQ(ReadFileBytes(dir / "out.txt"), expected);
}

TEST_F(TextWriteTest, LinesEndAsTheFileSays) {
    for (LineEnds ends : {LineEnds::kCrLf, LineEnds::kLf, LineEnds::kCr}) {
        TextFile file;
        ASSERT_EQ(TextCreate(dir / "out.txt", file), kDosOk);
        // Set after the file is created and before its first line, so that both lines get the
        // chosen end. With kLf the file is "one\n\n", five bytes.
        file.write_ends = ends;
        ASSERT_EQ(TextWriteLine(file, "one"), kDosOk);
        ASSERT_EQ(TextWriteLine(file, ""), kDosOk);
        ASSERT_EQ(TextClose(file), kDosOk);
        const std::string end(LineEndText(ends));
        EXPECT_EQ(ReadFileBytes(dir / "out.txt"), "one" + end + end);
        LineEnds read_back = LineEnds::kCrLf;
        ASSERT_EQ(FileLineEnds(dir / "out.txt", read_back), kDosOk);
        EXPECT_EQ(read_back, ends);
    }
}

TEST_F(TextWriteTest, DiskFullStaysPendingUntilClose) {
    TextFile file;
    // /dev/full can be opened, but every write to it fails for lack of space, so an error appears
    // only when the buffer is flushed.
    ASSERT_EQ(TextCreate("/dev/full", file, 128), kDosOk);
    EXPECT_EQ(TextWriteLine(file, "fits in the buffer"), kDosOk);
    int result = kDosOk;
    // The first line takes 20 bytes and each of these 52. Two of them bring the buffer to 124 of
    // 128, so the third forces a write. The bound of 20 rounds keeps an error that is never
    // reported from looping for ever.
    for (int i = 0; i < 20 && result == kDosOk; ++i) result = TextWriteLine(file, std::string(50, 'x'));
    EXPECT_EQ(result, kDosWriteFault);
    EXPECT_EQ(TextWrite(file, "more"), kDosWriteFault);  // the first error stays
    // The close repeats the pending error, so a caller that checks only the close still learns of
    // a failed write. The variable can be used for a new file afterwards, as below.
    EXPECT_EQ(TextClose(file), kDosWriteFault);

    // An error that only the final flush meets is the close's result.
    ASSERT_EQ(TextCreate("/dev/full", file), kDosOk);
    EXPECT_EQ(TextWriteLine(file, "short"), kDosOk);
    EXPECT_EQ(TextClose(file), kDosWriteFault);
}

TEST_F(TextWriteTest, CreateReplacesButNeverAReadOnlyFile) {
    WriteFileBytes(dir / "Tags.Tag", "old contents");
    TextFile file;
    ASSERT_EQ(TextCreate(dir / "TAGS.TAG", file), kDosOk);
    ASSERT_EQ(TextWriteLine(file, "new"), kDosOk);
    ASSERT_EQ(TextClose(file), kDosOk);
    // The existing file is found under its other spelling and keeps its own name; a second file
    // TAGS.TAG beside it would show in the list.
    EXPECT_EQ(ListDirectory(dir.path), Lines{"Tags.Tag"});
    EXPECT_EQ(ReadFileBytes(dir / "Tags.Tag"), "new\r\n");

    MakeReadOnly(dir / "Tags.Tag");
    EXPECT_EQ(TextCreate(dir / "TAGS.TAG", file), kDosAccessDenied);
    EXPECT_EQ(TextAppend(dir / "TAGS.TAG", file), kDosAccessDenied);
    // The refusal has to come before anything is emptied, so the old contents are still there.
    EXPECT_EQ(ReadFileBytes(dir / "Tags.Tag"), "new\r\n");
}

TEST_F(TextWriteTest, AppendWritesOverTheEndMarkOfTheLastBytes) {
    const std::string early_mark = "\x1A" + std::string(200, 'a');  // the mark lies before the last 128 bytes
    struct Case {
        std::string before;
        std::string after;
    };
    // The window in numbers: "body" and 128 marks are 132 bytes, so the last 128 start at offset
    // 4, on the first mark. With 129 marks they start at offset 5, so the mark at offset 4 stays
    // and the text follows it.
    const Case cases[] = {
        {"", "tag\r\n"},
        {"body\r\n", "body\r\ntag\r\n"},
        {"body\r\n\x1A", "body\r\ntag\r\n"},
        {"body\r\n\x1A\x1A", "body\r\ntag\r\n"},
        // What follows the mark, unless it is a run of marks, goes back behind the text.
        {"body\x1Ajunk after the mark", "bodytag\r\n\x1Ajunk after the mark"},
        {"body\r\n\x1A\x1A\r\n", "body\r\ntag\r\n\x1A\x1A\r\n"},
        {early_mark, early_mark + "tag\r\n"},
        // The scan covers exactly the last 128 bytes: a mark 128 bytes from the end is found,
        // one 129 bytes from the end is not, and the first mark within the 128 counts.
        {"body" + std::string(128, '\x1A'), "bodytag\r\n"},
        {"body" + std::string(129, '\x1A'), "body\x1Atag\r\n"},
    };
    for (const Case& c : cases) {
        WriteFileBytes(dir / "Msg.Txt", c.before);
        TextFile file;
        ASSERT_EQ(TextAppend(dir / "MSG.TXT", file), kDosOk) << Shown(c.before);
        ASSERT_EQ(TextWriteLine(file, "tag"), kDosOk);
        ASSERT_EQ(TextClose(file), kDosOk);
        EXPECT_EQ(ReadFileBytes(dir / "Msg.Txt"), c.after) << Shown(c.before);
    }
    TextFile file;
    // Appending, unlike TextCreate, does not make a missing file.
    EXPECT_EQ(TextAppend(dir / "MISSING.TXT", file), kDosFileNotFound);
    EXPECT_FALSE(PathExists(dir / "MISSING.TXT"));
}

// A file to be read that is no regular file would give bytes without end or wait for a
// writer for ever: it is refused at once, as a directory is.
TEST_F(TextWriteTest, OnlyRegularFilesAreOpenedToBeRead) {
    ASSERT_EQ(mkfifo((dir / "PIPE.TAG").c_str(), 0644), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_path = dir / "SOCKET.TAG";
    // sun_path is a small array of fixed size. The length must be less than it, not equal, because
    // the copy below also takes the terminating zero.
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
    // Binding is what creates the socket's name in the directory; nothing has to listen or connect
    // for the test.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    for (const std::string& path : {std::string("/dev/zero"), dir / "PIPE.TAG", socket_path}) {
        TextFile file;
        EXPECT_EQ(TextOpenRead(path, file), kDosAccessDenied) << path;
        DosFile raw;
        EXPECT_EQ(DosOpen(path, FileMode::kRead, raw), kDosAccessDenied) << path;
        EXPECT_EQ(DosOpen(path, FileMode::kReadWrite, raw), kDosAccessDenied) << path;
        // Appending is refused as well, since it has to read the end of the file to look for a
        // mark.
        EXPECT_EQ(TextAppend(path, file), kDosAccessDenied) << path;
    }
    close(listener);
    // Writing to a device stays possible.
    TextFile file;
    ASSERT_EQ(TextCreate("/dev/null", file), kDosOk);
    EXPECT_EQ(TextClose(file), kDosOk);
}

TEST_F(TextWriteTest, ErrorsOfOpeningAndOfTheWrongDirection) {
    WriteFileBytes(dir / "in.txt", "text\r\n");
    MakeDirectory(dir / "Folder");
    TextFile file;
    EXPECT_EQ(TextOpenRead(dir / "MISSING.TXT", file), kDosFileNotFound);
    // A missing directory on the way gives a different number from a missing file in a directory
    // that exists.
    EXPECT_EQ(TextOpenRead(dir / "NODIR/IN.TXT", file), kDosPathNotFound);
    EXPECT_EQ(TextOpenRead(dir / "FOLDER", file), kDosAccessDenied);
    EXPECT_EQ(TextCreate(dir / "FOLDER", file), kDosAccessDenied);
    EXPECT_EQ(TextCreate(dir / "NODIR/OUT.TXT", file), kDosPathNotFound);

    Text line;
    // After five failed opens the variable must still count as not open, for reading, writing and
    // closing alike.
    EXPECT_EQ(TextReadLine(file, line), kDosFileNotOpen);
    EXPECT_EQ(TextWrite(file, "x"), kDosFileNotOpen);
    EXPECT_EQ(TextClose(file), kDosFileNotOpen);

    ASSERT_EQ(TextOpenRead(dir / "IN.TXT", file), kDosOk);
    EXPECT_EQ(TextWrite(file, "x"), kDosNotOpenForWriting);
    // A call in the wrong direction leaves no pending error, unlike a failed write: the close
    // succeeds. Only the second close fails, because the file is no longer open.
    EXPECT_EQ(TextClose(file), kDosOk);
    EXPECT_EQ(TextClose(file), kDosFileNotOpen);

    ASSERT_EQ(TextCreate(dir / "OUT.TXT", file), kDosOk);
    EXPECT_EQ(TextReadLine(file, line), kDosNotOpenForReading);
    EXPECT_EQ(TextClose(file), kDosOk);
    EXPECT_EQ(ReadFileBytes(dir / "in.txt"), "text\r\n");
}

}  // namespace
