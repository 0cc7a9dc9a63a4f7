// The merge of a run's tagline changes over a file that another run saved meanwhile: the
// changes as the store's entries make them, and where they go in the file as it stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picker/tagline_changes.h"

namespace {

using Lines = std::vector<std::string>;

std::string Shown(const Lines& lines) {
    std::string shown;
    for (const std::string& line : lines) shown += "[" + line + "]";
    return shown;
}

// One run loaded known, its store now holds entries; another run saved disk meanwhile.
TEST(TaglineMerge, ChangesGoWhereTheirLinesWent) {
    struct Case {
        const char* name;
        Lines known;
        Lines entries;
        Lines disk;
        Lines merged;
        bool changed_meanwhile;
    };
    const Case cases[] = {
        {"nobody else saved", {"a", "b", "c"}, {"a", "B", "c", "new"}, {"a", "b", "c"},
         {"a", "B", "c", "new"}, false},
        {"each run edits another tagline", {"a", "b", "c"}, {"A", "b", "c"}, {"a", "B2", "c"},
         {"A", "B2", "c"}, false},
        {"both edit one tagline: this save's text stands", {"a", "b", "c"}, {"a", "mine", "c"},
         {"a", "theirs", "c"}, {"a", "mine", "c"}, true},
        {"both edit one tagline alike", {"a", "b", "c"}, {"a", "same", "c"}, {"a", "same", "c"},
         {"a", "same", "c"}, false},
        {"a delete of a line the other run edited", {"a", "b", "c"}, {"a", "*Deleted*", "c"},
         {"a", "edited", "c"}, {"a", "c"}, true},
        {"an edit of a line the other run deleted comes back in its place", {"a", "b", "c"},
         {"a", "mine", "c"}, {"a", "c"}, {"a", "mine", "c"}, true},
        {"both delete one line", {"a", "b", "c"}, {"a", "*Deleted*", "c"}, {"a", "c"}, {"a", "c"}, false},
        {"a delete beside the other run's edit", {"a", "b", "c"}, {"*Deleted*", "b", "c"},
         {"a", "b", "C2"}, {"b", "C2"}, false},
        {"an insert after a line the other run edited", {"a", "b", "c"}, {"a", "b", "c", "new"},
         {"a", "b", "C2"}, {"a", "b", "C2", "new"}, false},
        {"inserts of both runs at the end", {"a", "b"}, {"a", "b", "mine"}, {"a", "b", "theirs"},
         {"a", "b", "mine", "theirs"}, false},
        {"an insert after a line the other run deleted", {"a", "b", "c"}, {"a", "b", "c", "new"},
         {"a", "b"}, {"a", "b", "new"}, false},
        {"an edit and an insert after a deleted line keep their order", {"a", "b"},
         {"a", "B", "new"}, {"a"}, {"a", "B", "new"}, true},
        {"a duplicate the other run added before the edited one", {"x", "a", "x", "b", "x"},
         {"x", "a", "X2", "b", "x"}, {"x", "x", "a", "x", "b", "x"}, {"x", "x", "a", "X2", "b", "x"}, false},
        {"duplicates only", {"d", "d", "d"}, {"d", "E", "d"}, {"d", "d", "d", "d"},
         {"d", "E", "d", "d"}, false},
        {"two lines in place of one are new, the edited one stays too", {"a", "b", "c"},
         {"a", "B", "c"}, {"a", "X", "Y", "c"}, {"a", "X", "Y", "B", "c"}, true},
        {"the other run's file is empty", {"a", "b"}, {"a", "B", "new"}, {}, {"B", "new"}, true},
        {"deleted taglines are left out, also the other run's", {"a", "b"}, {"a", "b", "*DELETED* x"},
         {"a", "*deleted*", "b"}, {"a", "b"}, false},
        {"an edit of the first line and an insert at the start of the other run", {"a", "b"},
         {"A", "b"}, {"first", "a", "b"}, {"first", "A", "b"}, false},
    };
    for (const Case& c : cases) {
        TaglineFileBase base = BaseOfLoadedLines(PackedLines(c.known));
        std::vector<TaglineChange> changes = TaglineChangesOf(base, c.entries);
        TaglineMerge merge = MergeTaglineChanges(LinesOf(base.lines), changes, c.disk);
        EXPECT_EQ(Shown(merge.lines), Shown(c.merged)) << c.name;
        EXPECT_EQ(merge.changed_meanwhile, c.changed_meanwhile) << c.name;
    }
}

TEST(TaglineMerge, TheChangesAreEditsDeletesAndInsertsAfterTheLineBefore) {
    TaglineFileBase base = BaseOfLoadedLines(PackedLines(Lines{"a", "b", "c"}));
    std::vector<TaglineChange> changes =
        TaglineChangesOf(base, {"a", "*deleted*", "C", "", "new"});
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].kind, TaglineChangeKind::kDelete);
    EXPECT_EQ(changes[0].line, 1);
    EXPECT_EQ(changes[1].kind, TaglineChangeKind::kEdit);
    EXPECT_EQ(changes[1].line, 2);
    EXPECT_EQ(changes[1].text, "C");
    // Ins adds an empty tagline: it is written as one.
    EXPECT_EQ(changes[2].kind, TaglineChangeKind::kInsert);
    EXPECT_EQ(changes[2].line, 2);
    EXPECT_EQ(changes[2].text, "");
    EXPECT_EQ(changes[3].kind, TaglineChangeKind::kInsert);
    EXPECT_EQ(changes[3].entry, 4);
    EXPECT_TRUE(TaglineChangesOf(base, {"a", "b", "c"}).empty());
}

// A second save of the same run carries over only what changed since the first, from the
// file as the first wrote it: the other run's lines that the first took in stay, and the
// entries deleted then are not written again.
TEST(TaglineMerge, ASecondSaveStartsFromWhatTheFirstWrote) {
    TaglineFileBase base = BaseOfLoadedLines(PackedLines(Lines{"a", "b", "c"}));
    Lines entries = {"a", "*Deleted*", "c", "mine"};
    std::vector<TaglineChange> changes = TaglineChangesOf(base, entries);
    TaglineMerge first = MergeTaglineChanges(LinesOf(base.lines), changes, {"theirs", "a", "b", "c"});
    ASSERT_EQ(Shown(first.lines), Shown({"theirs", "a", "c", "mine"}));
    base = BaseAfterSave(base, entries, changes, first);
    EXPECT_EQ(base.line_of_entry, (std::vector<int>{1, -1, 2, 3}));

    entries = {"a", "*Deleted*", "C", "mine", "more"};
    changes = TaglineChangesOf(base, entries);
    TaglineMerge second = MergeTaglineChanges(LinesOf(base.lines), changes, {"theirs", "a", "c", "mine", "last"});
    EXPECT_EQ(Shown(second.lines), Shown({"theirs", "a", "C", "mine", "more", "last"}));
    EXPECT_FALSE(second.changed_meanwhile);

    // An entry deleted and saved, then edited: its text comes back after the line before it.
    base = BaseAfterSave(base, entries, changes, second);
    entries[1] = "back";
    changes = TaglineChangesOf(base, entries);
    TaglineMerge third = MergeTaglineChanges(LinesOf(base.lines), changes, LinesOf(base.lines));
    EXPECT_EQ(Shown(third.lines), Shown({"theirs", "a", "back", "C", "mine", "more", "last"}));
}

// The two sides share no line. As many lines on both sides are taken one for one as edited
// by the other run: this run's edit stands in its place and the box says so. One line more
// on either side, and nothing is taken for the same line: both runs' lines stay.
TEST(TaglineMerge, FilesWithNothingInCommon) {
    Lines known, disk;
    for (int i = 0; i < 2000; ++i) {
        known.push_back("k" + std::to_string(i));
        disk.push_back("d" + std::to_string(i));
    }
    Lines entries = known;
    entries[1000] = "mine";
    TaglineFileBase base = BaseOfLoadedLines(PackedLines(known));
    TaglineMerge merge = MergeTaglineChanges(LinesOf(base.lines), TaglineChangesOf(base, entries), disk);
    ASSERT_EQ(merge.lines.size(), 2000u);
    EXPECT_EQ(merge.lines[1000], "mine");
    EXPECT_EQ(merge.lines[999], "d999");
    EXPECT_TRUE(merge.changed_meanwhile);

    disk.push_back("d2000");
    merge = MergeTaglineChanges(LinesOf(base.lines), TaglineChangesOf(base, entries), disk);
    ASSERT_EQ(merge.lines.size(), 2002u);
    EXPECT_EQ(merge.lines[2000], "d2000");
    EXPECT_EQ(merge.lines[2001], "mine");
    EXPECT_TRUE(merge.changed_meanwhile);
}

}  // namespace
