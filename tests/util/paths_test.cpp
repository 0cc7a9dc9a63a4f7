// The path helpers: parts kept whole, 8.3 names as DOS gives them, paths that do not fit a
// text refused, the separator rule and the file test.
#include "util/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/scoped_mode.h"

namespace {

// In each row the three parts put together give the path again, so nothing may be lost, added or
// changed in case. Both "/" and "\" end a directory, even mixed in one path. The last row holds a
// zero byte, so its strings are built with an explicit length; without one they would stop at that
// byte.
TEST(SplitPathTest, DirectoryNameAndExtension) {
    const std::string deep = "/" + std::string(200, 'd') + "/";
    // 251 characters and the four of ".tag" fill a text to its limit.
    const std::string long_name = std::string(251, 'n');
    struct Case {
        std::string path, directory, name, extension;
    } cases[] = {
        {"C:\\TM\\MSG\\FUN.TXT", "C:\\TM\\MSG\\", "FUN", ".TXT"},
        {"/home/tm/quilo.tag", "/home/tm/", "quilo", ".tag"},
        {"C:\\TM/mixed\\NAME.EXT", "C:\\TM/mixed\\", "NAME", ".EXT"},
        {"C:FILE.EXT", "C:", "FILE", ".EXT"},  // the drive stays in the directory
        {"name", "", "name", ""},
        {"dir.d/name", "dir.d/", "name", ""},  // a dot in the directory is no extension
        {"a.b.c", "", "a.b", ".c"},             // the last dot
        {"LONGFILENAME.TEXT", "", "LONGFILENAME", ".TEXT"},
        {"/home/me/taglines-2024.backup.tags", "/home/me/", "taglines-2024.backup", ".tags"},
        {"/tm/.hidden", "/tm/", "", ".hidden"},
        {"/tm/name.", "/tm/", "name", "."},
        {"/tm/", "/tm/", "", ""},
        {"", "", "", ""},
        {deep + "f.t", deep, "f", ".t"},
        {long_name + ".tag", "", long_name, ".tag"},  // 255 characters
        {"/m/\xC3\xBC" "ber.t\xC3\xA4g", "/m/", "\xC3\xBC" "ber", ".t\xC3\xA4g"},  // UTF-8
        {std::string("n\0m\x8e.\xff", 6), "", std::string("n\0m\x8e", 4), ".\xff"},
    };
    for (const Case& c : cases) {
        PathParts parts = SplitPath(Text(c.path));
        EXPECT_EQ(parts.directory.Str(), c.directory) << "path: " << c.path;
        EXPECT_EQ(parts.name.Str(), c.name) << "path: " << c.path;
        EXPECT_EQ(parts.extension.Str(), c.extension) << "path: " << c.path;
    }
}

// Both kinds of separator count here too, and names beyond 8.3 such as "VERYLONGNAME.TAGS" come
// back uncut.
TEST(PathTest, NameExtOfDropsTheDirectory) {
    struct Case {
        std::string path, name_ext;
    } cases[] = {
        {"C:\\TM\\FILES\\FUN.TXT", "FUN.TXT"},
        {"/opt/quilo/quilo", "quilo"},
        {"QUILO.TAG", "QUILO.TAG"},
        {"/tm/VERYLONGNAME.TAGS", "VERYLONGNAME.TAGS"},
        {"/tm/smileys-and-jokes.txt", "smileys-and-jokes.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameExtOf(Text(c.path)).Str(), c.name_ext) << "path: " << c.path;
    }
}

// The new extension may come with or without its dot. Only the part from the last dot on is
// replaced, so "a.b.c" becomes "a.b.QLK", and an empty extension still leaves the dot.
TEST(PathTest, ChangeExtReplacesTheExtension) {
    struct Case {
        std::string path, ext, expected;
    } cases[] = {
        {"C:\\TM\\MSG00012.MSG", "QLK", "C:\\TM\\MSG00012.QLK"},
        {"/tm/msg/MSG1.MSG", ".QLK", "/tm/msg/MSG1.QLK"},
        {"/opt/quilo/FIDO", "TAG", "/opt/quilo/FIDO.TAG"},
        {"/opt/quilo/", "TAG", "/opt/quilo/.TAG"},  // a bare directory: empty name
        {"a.txt", " T A G ", "a.TAG"},               // blanks removed
        {"a.txt", "", "a."},
        {"LONGFILENAME.TXT", "NEW", "LONGFILENAME.NEW"},
        {"/tm/MSG00001.TXT", "QLK", "/tm/MSG00001.QLK"},
        {"/mail/a.b.c", "QLK", "/mail/a.b.QLK"},
        {"long-keywords.cfg", "CFG", "long-keywords.CFG"},
        {"LONGNAME.TAGS", "TAG", "LONGNAME.TAG"},
    };
    for (const Case& c : cases) {
        // No row expects this start value, so a call that reports success without writing its
        // result is caught.
        Text whole("untouched");
        EXPECT_TRUE(ChangeExtWhole(Text(c.path), Text(c.ext), whole)) << "path: " << c.path;
        EXPECT_EQ(whole.Str(), c.expected) << "path: " << c.path << " ext " << c.ext;
    }
}

// A path that does not fit the 255 characters of a text is refused whole, never cut: cut,
// it would name another file.
TEST(PathTest, WholePathsRefuseWhatDoesNotFit) {
    const std::string dir = "/" + std::string(240, 'd') + "/";  // 242 characters
    struct Case {
        std::string path, ext;
        bool fits;
    } ext_cases[] = {
        {dir + std::string(9, 'n'), "QLK", true},        // 251 + 4: exactly 255
        {dir + std::string(10, 'n'), "QLK", false},      // 256
        {dir + std::string(9, 'n') + ".MSG", "QLK", true},  // same length
        {dir + std::string(9, 'n') + ".M", "QLK", true},    // 253 + 2
        {dir + std::string(10, 'n') + ".M", "QLK", false},
    };
    for (const Case& c : ext_cases) {
        Text result("untouched");
        EXPECT_EQ(ChangeExtWhole(Text(c.path), Text(c.ext), result), c.fits) << c.path.size();
        // The old extension does not count towards the limit. The path ending in ".M" has 253
        // characters: without its two that is 251, and ".QLK" brings it to exactly 255.
        const std::string stem = c.path.substr(0, c.path.size() - SplitPath(Text(c.path)).extension.size());
        // A refusal must leave the caller's text as it was, not emptied or half written.
        EXPECT_EQ(result.Str(), c.fits ? stem + ".QLK" : "untouched") << c.path.size();
    }
    struct JoinCase {
        std::string name;
        bool fits;
    } join_cases[] = {{std::string(13, 'n'), true}, {std::string(14, 'n'), false}, {"", true}};
    // 242 + 13 is 255 and still fits, 242 + 14 is one too many. An empty name gives the directory
    // alone.
    for (const JoinCase& c : join_cases) {
        Text result("untouched");
        EXPECT_EQ(JoinPathWhole(dir, c.name, result), c.fits) << c.name.size();
        EXPECT_EQ(result.Str(), c.fits ? dir + c.name : "untouched") << c.name.size();
    }
}

// A separator is added only to a path that is not empty and does not already end in "/" or "\".
// The empty path has to stay empty, because "/" would turn it into the root directory.
TEST(PathTest, AddBackslashUsesTheHostSeparator) {
    struct Case {
        std::string path, expected;
    } cases[] = {
        {"", ""},
        {"/tm", "/tm/"},
        {"/tm/", "/tm/"},
        {"C:\\TM\\", "C:\\TM\\"},
        {"C:", "C:/"},
    };
    for (const Case& c : cases) {
        Text path(c.path);
        AddBackslash(path);
        EXPECT_EQ(path.Str(), c.expected) << "path: " << c.path;
    }
    FixedText<3> full("abc");  // no room left: cut, never overrun
    AddBackslash(full);
    EXPECT_EQ(full.Str(), "abc");
}

class FileExistsTest : public ::testing::Test {
protected:
    // Made anew for each test and removed with its contents afterwards, so the tests cannot see
    // each other's files.
    TempDir dir;
};

// The disk holds only the lower-case quilo.tag, so on a file system that tells case apart the
// "QUILO.TAG" row passes only if the lookup itself ignores case. An empty file counts as existing;
// a directory does not, with or without a final separator.
TEST_F(FileExistsTest, OnlyReadableFiles) {
    WriteFileBytes(dir / "quilo.tag", "line\r\n");
    WriteFileBytes(dir / "EMPTY.TXT", "");
    MakeDirectory(dir / "SUB");
    struct Case {
        std::string name;
        bool expected;
    } cases[] = {
        {dir / "quilo.tag", true},
        {dir / "QUILO.TAG", true},  // DOS names ignore case
        {dir / "EMPTY.TXT", true},
        {dir / "MISSING.TXT", false},
        {dir / "SUB", false},        // a directory
        {dir / "SUB/", false},
        {dir.path, false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(FileExists(Text(c.name)), c.expected) << "name: [" << c.name << "]";
}

TEST_F(FileExistsTest, FileThatCannotBeOpenedIsMissing) {
    std::string path = dir / "LOCKED.TXT";
    WriteFileBytes(path, "secret");
    // The file is written first, since mode 0 would stop the writing as well. This local object
    // ends before the fixture does, so the old mode is back when the directory is removed.
    ScopedMode unreadable(path, 0);
    // For the superuser mode 0 does not prevent opening, and the expectation below would fail
    // although FileExists did its work.
    if (!unreadable.Bites()) GTEST_SKIP() << "running with rights that open any file";
    EXPECT_FALSE(FileExists(Text(path)));
}

}  // namespace
