// Loading and saving tagline files, in the test process: the cases that show no message box.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "picker/tagline_file.h"
#include "picker/tagline_store.h"
#include "platform/files/files.h"
#include "tests/support/program_run.h"

namespace {

// Runs loading and saving against real files in a temporary directory, with one tagline store
// between them. A test writes raw bytes to disk, loads them into the store, may change the
// entries, the count or the modified flag by hand, then saves and compares the bytes, the flag and
// the directory listing. Entries are numbered from 1, and the store's count tells how many of them
// belong to the file. The store is created before each test and released after it, so no entry
// passes from one test to the next.
class TaglineFileTest : public testing::Test {
protected:
    void SetUp() override {
        settings.MaxTagLines = 2000;
        CreateTaglineStore(store, settings.MaxTagLines, 0x4F, cursor);
    }
    void TearDown() override { ReleaseTaglineStore(store); }

    // The result has to be kept in file when a save follows, because Save takes its target from
    // there.
    TaglineFileLoad Load(const std::string& name) {
        return LoadTaglineFile(store, Path(name), settings, cursor);
    }
    // Goes to the path held in file, so a test assigns file from Load or NotLoaded first.
    bool Save() { return SaveTaglineFile(store, file, settings); }
    // A file this run has not loaded, which a save goes to.
    TaglineFileLoad NotLoaded(const std::string& name) const {
        // Only the path is filled in; the other members keep the values of a fresh record, as no
        // load has set them.
        TaglineFileLoad never;
        never.path = Path(name);
        return never;
    }

    Text Path(const std::string& name) const { return Text(dir / name); }

    // Stops at the store's count, so text left in a slot beyond it does not show here; the test
    // with the shorter file reads those slots itself.
    std::vector<std::string> Loaded() {
        std::vector<std::string> lines;
        for (std::int32_t i = 1; i <= store.count; ++i) {
            Text line;
            ReadTagline(store, i, line);
            lines.push_back(line.Str());
        }
        return lines;
    }

    TempDir dir;
    SettingsRecord settings;
    TaglineStore store;
    CursorRecord cursor;
    TaglineFileLoad file;
};

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

TEST_F(TaglineFileTest, LinesEndAtCrLfCrOrLfAndTheLoaderCleansThem) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> taglines;
    };
    // 255 characters is the most a tagline holds. The long case below has 255 + 10 + 35 = 300
    // characters before its line end: the last 45 are dropped and do not become an entry, so
    // "next" is entry 2.
    const std::string long_line = Repeat('x', 255);
    const Case cases[] = {
        {"empty file", "", {}},
        {"CR LF after every line", "one\r\ntwo\r\n", {"one", "two"}},
        {"last line without line end", "one\r\ntwo", {"one", "two"}},
        {"LF alone ends a line", "a\nb\nc\n", {"a", "b", "c"}},
        {"mixed line ends", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"CR alone ends a line", "a\rb\r", {"a", "b"}},
        {"empty lines keep their places", "a\r\n\r\n\r\nb\r\n", {"a", "", "", "b"}},
        {"1Ah ends the file", "a\r\nb\x1A" "c\r\nd\r\n", {"a", "b"}},
        {"tildes are removed", "h~e~l~lo\r\n~~\r\n", {"hello", ""}},
        {"a line of 300 is cut at 255", long_line + "yyyyyyyyyy" + Repeat('z', 35) + "\r\nnext\r\n",
         {long_line, "next"}},
        {"bytes of the PC character set stay", "\xB3\xFE\x01\r\n", {"\xB3\xFE\x01"}},
    };
    for (const Case& c : cases) {
        WriteFileBytes(dir / "CASE.TAG", c.bytes);
        // Set before each load, so that the check below proves that the load itself clears the
        // flag.
        store.modified = true;
        file = Load("CASE.TAG");
        EXPECT_EQ(Loaded(), c.taglines) << c.name;
        EXPECT_FALSE(store.modified) << c.name;
        EXPECT_FALSE(file.incomplete) << c.name;
    }
    // The empty line in the middle guards the count: a line end taken twice would add an entry,
    // and a skipped empty line would lose one.
    for (const LineEndForm& form : LineEndForms({"one", "", "thr~ee"})) {
        WriteFileBytes(dir / "CASE.TAG", form.bytes);
        file = Load("CASE.TAG");
        EXPECT_EQ(Loaded(), (std::vector<std::string>{"one", "", "three"})) << form.label;
    }
}

TEST_F(TaglineFileTest, AShorterFileEmptiesTheEntriesOfTheLongerOne) {
    std::vector<std::string> ten, five;
    for (int i = 1; i <= 10; ++i) ten.push_back("ten " + std::to_string(i));
    for (int i = 1; i <= 5; ++i) five.push_back("five " + std::to_string(i));
    WriteFileBytes(dir / "TEN.TAG", CrLfLines(ten));
    WriteFileBytes(dir / "FIVE.TAG", CrLfLines(five));
    file = Load("TEN.TAG");
    // Goes into the same store, where slots 6 to 10 still hold text of the first load unless this
    // one empties them.
    file = Load("FIVE.TAG");
    EXPECT_EQ(store.count, 5);
    for (std::int32_t i = 6; i <= 10; ++i) {
        // Starts with other text, so that an empty result proves the read delivered an empty entry
        // and did not just leave the variable alone.
        Text line("not read");
        ReadTagline(store, i, line);
        EXPECT_EQ(line, "") << "entry " << i;
    }
}

TEST_F(TaglineFileTest, TheNamesOfTheFileMatchWithoutRegardToCase) {
    WriteFileBytes(dir / "quilo.tag", "found\r\n");
    file = Load("QUILO.TAG");
    EXPECT_EQ(Loaded(), std::vector<std::string>{"found"});
    WriteTagline(store, 1, "changed");
    ASSERT_TRUE(Save());
    EXPECT_EQ(ReadFileBytes(dir / "quilo.tag"), "changed\r\n");
    // The save has to reuse the name found on disk. Writing to the name as asked for would leave a
    // second file, QUILO.TAG, where names differ by case.
    EXPECT_EQ(ListDirectory(dir.path), std::vector<std::string>{"quilo.tag"});
}

TEST_F(TaglineFileTest, SavingWritesCrLfAfterEveryLineAndDropsDeletedOnes) {
    struct Case {
        const char* name;
        std::vector<std::string> entries;
        std::string bytes;
    };
    // The mark is the nine characters *Deleted* at the very start, in any letter case, whatever
    // follows. In the third case entries 2 and 3 carry it, so four entries give two lines; a
    // leading blank or a missing last star keeps the line.
    const Case cases[] = {
        {"no entries", {}, ""},
        {"empty lines stay", {"a", "", "b", ""}, "a\r\n\r\nb\r\n\r\n"},
        {"the mark at the start in any case", {"keep", "*deleted* and more", "*DELETED*", "x"},
         "keep\r\nx\r\n"},
        {"the mark later in the line counts not", {" *Deleted*", "a*Deleted*"},
         " *Deleted*\r\na*Deleted*\r\n"},
        {"a shorter start counts not", {"*Delete", "*Deleted"}, "*Delete\r\n*Deleted\r\n"},
    };
    for (const Case& c : cases) {
        WriteFileBytes(dir / "SAVE.TAG", "old contents\r\n");
        file = Load("SAVE.TAG");
        // The count alone decides how many entries are saved. With no entries it is 0, so the line
        // just loaded into slot 1 stays out and the file ends up empty.
        store.count = static_cast<std::int16_t>(c.entries.size());
        for (std::size_t i = 0; i < c.entries.size(); ++i)
            WriteTagline(store, static_cast<std::int32_t>(i + 1), Text(c.entries[i]));
        store.modified = true;
        EXPECT_TRUE(Save()) << c.name;
        EXPECT_EQ(ReadFileBytes(dir / "SAVE.TAG"), c.bytes) << c.name;
        EXPECT_FALSE(store.modified) << c.name;
    }
    // Nothing is left beside the file.
    EXPECT_EQ(ListDirectory(dir.path), std::vector<std::string>{"SAVE.TAG"});
}

TEST_F(TaglineFileTest, ALoadAndSaveRoundTripGivesCrLfLines) {
    WriteFileBytes(dir / "ROUND.TAG", "one\r\ntwo~\r\n\r\nlast");
    file = Load("ROUND.TAG");
    // The flag is clear after a load, yet the save still writes: the tilde is gone from the file
    // and the last line has gained its CR LF.
    ASSERT_TRUE(Save());
    EXPECT_EQ(ReadFileBytes(dir / "ROUND.TAG"), "one\r\ntwo\r\n\r\nlast\r\n");
}

TEST_F(TaglineFileTest, AFailedSaveLeavesTheFileAndTheFlag) {
    file = NotLoaded("MISSING/NEW.TAG");
    store.count = 1;
    WriteTagline(store, 1, "new");
    store.modified = true;
    // The directory does not exist.
    EXPECT_FALSE(Save());
    // The flag has to survive a failed save, or the new entry would count as saved although it is
    // on no disk.
    EXPECT_TRUE(store.modified);
    EXPECT_FALSE(PathExists(dir / "MISSING"));
}

TEST_F(TaglineFileTest, AReadOnlyFileIsNotReplaced) {
    WriteFileBytes(dir / "RO.TAG", "kept\r\n");
    // Only the file loses its write permission. The directory stays writable, so on a POSIX system
    // a rename over the file would still succeed, and the refusal has to come from the file's own
    // mode.
    std::filesystem::permissions(dir / "RO.TAG", std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_write | std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    file = NotLoaded("RO.TAG");
    store.count = 1;
    WriteTagline(store, 1, "new");
    store.modified = true;
    EXPECT_FALSE(Save());
    EXPECT_EQ(ReadFileBytes(dir / "RO.TAG"), "kept\r\n");
    EXPECT_TRUE(store.modified);
    // The refused save leaves no second file behind either.
    EXPECT_EQ(ListDirectory(dir.path), std::vector<std::string>{"RO.TAG"});
}

// After the heap ran out the store is gone and every entry reads as nothing: a save then would
// replace the collection with empty lines.
TEST_F(TaglineFileTest, WithoutTheStoreNothingIsSaved) {
    const std::string collection = "one\r\ntwo\r\nthree\r\n";
    WriteFileBytes(dir / "KEEP.TAG", collection);
    file = Load("KEEP.TAG");
    ASSERT_EQ(store.count, 3);
    // TearDown releases the store once more after this, so a release has to accept a store that is
    // already gone.
    ReleaseTaglineStore(store);
    // Set after the release, so that the last check of the flag does not depend on what the
    // release does to it.
    store.modified = true;
    EXPECT_FALSE(Save());
    EXPECT_EQ(ReadFileBytes(dir / "KEEP.TAG"), collection);
    EXPECT_TRUE(store.modified);
    EXPECT_EQ(ListDirectory(dir.path), std::vector<std::string>{"KEEP.TAG"});
}

// The mark is nine characters long with both stars, so "*Deleted" with eight fails, while
// "*DELETED* text" passes because the rest is not looked at.
TEST(DeletedMark, OnlyTheFirstNineCharactersCount) {
    struct Case {
        const char* tagline;
        bool deleted;
    };
    const Case cases[] = {
        {"*Deleted*", true}, {"*deleted*", true}, {"*DELETED* text", true},
        {"*Deleted", false}, {" *Deleted*", false}, {"", false}, {"Deleted*", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsDeletedTagline(c.tagline), c.deleted) << c.tagline;
}

}  // namespace
