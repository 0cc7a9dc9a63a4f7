// Find first / find next: DOS wildcards, the attribute mask and the order of the names.
#include <gtest/gtest.h>

#include "platform/files/files.h"
#include "platform/files/find.h"
#include "tests/platform/platform_fixture.h"

namespace {

using Names = std::vector<std::string>;

// The cases show that pattern and name are split at their last dot and compared part by part.
// "*.TAG" takes "my.long.tag" because its parts are "my.long" and "tag". The bytes above 7Fh check
// that folding stops at ASCII letters.
TEST(WildcardTest, NameAndExtensionMatchSeparately) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.*", "QUILO.TAG", true},
        {"*.*", "README", true},       // no extension matches an empty one
        {"*", "README", true},
        {"*", "QUILO.TAG", false},     // "*" is the name part only
        {"*.TAG", "quilo.tag", true},  // case does not count
        {"*.TAG", "QUILO.TAGS", false},
        {"*.TAG", "QUILO.TA", false},
        {"*.TAG", "my.long.tag", true},  // the extension follows the last dot
        {"*.TAG", ".tag", true},
        {"?.TAG", "A.TAG", true},
        {"?.TAG", "AB.TAG", false},
        {"??.TAG", "A.TAG", true},  // "?" also matches the end of the part
        {"Q*.T?G", "QUILO.TXG", true},
        {"Q*.T?G", "XUILO.TAG", false},
        {"Q*X.TAG", "QUILO.TAG", true},  // what follows "*" in a part is not looked at
        {"QUILO.*", "QUILO", true},
        {"QUILO.*", "QUILO.TAG", true},
        {"QUILO.", "QUILO", true},
        {"QUILO.", "QUILO.TAG", false},
        {"QUILO.TAG", "quilo.TAG", true},
        {"QUILO.TAG", "QUILO1.TAG", false},
        {"\x82*.*", "\x82t\x82.TXT", true},
        {"\x82*.*", "\x90T\x90.TXT", false},  // only a..z fold
        {"", "A", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DosWildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " against " << c.name;
    }
}

// Each test gets its own directory with this tree, so one that adds entries, as the path test
// does, cannot disturb another.
class FindTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each file holds its own name as content, so its size is the length of the name: README
        // has 6 bytes.
        for (const char* name : {"b.tag", "A.TAG", "C.TXT", "README", "long.name.tag", "x.tagx", ".hidden.tag", "ro.tag"}) {
            WriteFileBytes(dir / name, name);
        }
        // The write bits go only after the file is written, since a file without them could refuse
        // the write.
        MakeReadOnly(dir / "ro.tag");
        // This directory matches "*.TAG" like the files do, so only the mask decides whether it is
        // listed.
        MakeDirectory(dir / "Dirs.tag");
        MakeDirectory(dir / "Work");
        MakeDirectory(dir / ".cache");
    }
    TempDir dir;
};

// Mask bits add directories (10h) and hidden entries (02h), while plain and read-only files come
// back even with mask 0. An entry that is both needs both bits: .cache is missing with 10h and
// appears with 12h. The order disregards case, so b.tag stands between A.TAG and C.TXT.
TEST_F(FindTest, MaskAndPatternDecideTheNamesInSortedOrder) {
    struct Case {
        const char* pattern;
        std::uint8_t mask;
        Names expected;
    };
    const Case cases[] = {
        {"*.TAG", 0x20, {"A.TAG", "b.tag", "long.name.tag", "ro.tag"}},
        {"*.tag", 0x00, {"A.TAG", "b.tag", "long.name.tag", "ro.tag"}},
        {"*.TAG", 0x21, {"A.TAG", "b.tag", "long.name.tag", "ro.tag"}},
        {"*.TAG", 0x23, {".hidden.tag", "A.TAG", "b.tag", "long.name.tag", "ro.tag"}},
        {"*.TAG", 0x30, {"A.TAG", "b.tag", "Dirs.tag", "long.name.tag", "ro.tag"}},
        {"*.*", 0x20, {"A.TAG", "b.tag", "C.TXT", "long.name.tag", "README", "ro.tag", "x.tagx"}},
        {"*.*", 0x10, {"A.TAG", "b.tag", "C.TXT", "Dirs.tag", "long.name.tag", "README", "ro.tag", "Work", "x.tagx"}},
        {"*.*", 0x12, {".cache", ".hidden.tag", "A.TAG", "b.tag", "C.TXT", "Dirs.tag", "long.name.tag", "README",
                       "ro.tag", "Work", "x.tagx"}},
        {"*", 0x30, {"README", "Work"}},
        {"?.TAG", 0x20, {"A.TAG", "b.tag"}},
        {"r*", 0x20, {"README"}},
        {"R*.*", 0x20, {"README", "ro.tag"}},
        {"readme", 0x20, {"README"}},
        {"WORK", 0x20, {}},   // a directory without 10h
        {"*.ZIP", 0x37, {}},
    };
    for (const Case& c : cases) {
        // The start value is no result the test expects, so a search that left it unset would fail
        // below.
        int first = -1;
        Names names = SearchAll(dir / c.pattern, c.mask, &first);
        // Without the cast the 8-bit mask would print as a character.
        EXPECT_EQ(names, c.expected) << c.pattern << " mask " << int(c.mask);
        // When nothing matches, the first call itself must report the end, not a later one.
        EXPECT_EQ(first, c.expected.empty() ? kDosNoMoreFiles : kDosOk) << c.pattern;
    }
}

TEST_F(FindTest, EachMatchCarriesItsAttributesAndSize) {
    SearchRec rec;
    // With nearly every attribute bit set, the pattern alone narrows the search to two entries. A
    // failed start stops the test, as the later checks read the record.
    ASSERT_EQ(FindFirst(dir / "R*.*", 0x37, rec), kDosOk);
    EXPECT_EQ(rec.name, "README");
    EXPECT_EQ(rec.attributes, kAttrArchive);
    EXPECT_EQ(rec.size, 6u);
    // The time depends on when the test runs, so it is only checked for being set.
    EXPECT_NE(rec.packed_time, 0u);
    ASSERT_EQ(FindNext(rec), kDosOk);
    EXPECT_EQ(rec.name, "ro.tag");
    EXPECT_EQ(rec.attributes, kAttrArchive | kAttrReadOnly);
    EXPECT_EQ(FindNext(rec), kDosNoMoreFiles);
    EXPECT_EQ(FindNext(rec), kDosNoMoreFiles);  // and it stays at the end

    // The ended record is used again for a new search. ".C*" has an empty name part, as .cache
    // has, and 12h lets in a hidden directory.
    ASSERT_EQ(FindFirst(dir / ".C*", 0x12, rec), kDosOk);
    EXPECT_EQ(rec.name, ".cache");
    EXPECT_EQ(rec.attributes, kAttrDirectory | kAttrHidden);
    FindClose(rec);  // left before its end: nothing may leak
}

TEST_F(FindTest, TheDirectoryPartResolvesLikeAnyPath) {
    MakeDirectory(dir / "Work/Inner");
    WriteFileBytes(dir / "Work/Inner/One.Tag", "1");
    // The directory part is found without regard to case, and the result is the bare name as
    // stored on disk, without its path.
    EXPECT_EQ(SearchAll(dir.path + "\\WORK\\INNER\\*.TAG", 0x20), Names{"One.Tag"});
    EXPECT_EQ(SearchAll("C:" + dir.path + "\\work\\inner\\*.*", 0x20), Names{"One.Tag"});
    {
        // The inner block restores the old current directory before the temporary one goes away.
        ScopedCurrentDirectory inside(dir / "Work");
        EXPECT_EQ(SearchAll("INNER\\*.TAG", 0x20), Names{"One.Tag"});
        EXPECT_EQ(SearchAll("*.*", 0x10), Names{"Inner"});  // neither "." nor ".."
    }
    int first = -1;
    // A missing directory gives a different error from a directory without matches.
    EXPECT_EQ(SearchAll(dir / "NoDir/*.*", 0x20, &first), Names{});
    EXPECT_EQ(first, kDosPathNotFound);
}

}  // namespace
