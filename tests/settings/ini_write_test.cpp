// What a change does to the file: where lines go, the NILL commands, the results.
#include <string>
#include <vector>

#include "tests/settings/ini_fixture.h"

namespace {

// One change as a caller makes it. The value "NILL", in capitals, deletes the entry, and "NILL" as
// both key and value deletes the whole section.
struct WriteOp {
    const char* section;
    const char* key;
    const char* value;
};

// A row with no changes shows what the commit alone does to the layout of a file.
struct WriteCase {
    const char* name;
    std::string before;
    // The changes are applied in order to one cache, so a later one sees the effect of those
    // before it: once the first k is deleted, the next write of k replaces the second.
    std::vector<WriteOp> ops;
    std::string after;  // the file after the commit
};

using IniWriteTest = IniFileTest;

// Many results differ from the input by more than the change itself, because the commit lays out
// the file anew. It puts one empty line before each header except one on the first line, drops
// other empty lines, and ends the last line. So "[A]", "x=1", "[B]" comes back with an empty line
// before [B] even when the changes in that row were refused.
TEST_F(IniWriteTest, ChangesLandWhereTheRulesSay) {
    // The word NILL counts only in capitals here: "nill" as a value is stored as text. With NILL
    // as the key and another value, the entry is an ordinary one. With "nill" as the key and NILL
    // as the value, the entry of that name is deleted and not the section.
    const WriteCase cases[] = {
        {"new key before the next header", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", {{"a", "new", "v"}},
         "[A]\r\nx=1\r\nnew=v\r\n\r\n[B]\r\ny=2\r\n"},
        {"new key before a header on the last line", "[A]\r\nx=1\r\n[B]\r\n", {{"A", "new", "v"}},
         "[A]\r\nx=1\r\nnew=v\r\n\r\n[B]\r\n"},
        {"new key at the end of the last section", "[A]\r\n[B]\r\ny=2\r\n", {{"B", "z", "3"}},
         "[A]\r\n\r\n[B]\r\ny=2\r\nz=3\r\n"},
        {"missing section appended", "[A]\r\nx=1\r\n", {{"New", "k", "v"}},
         "[A]\r\nx=1\r\n\r\n[New]\r\nk=v\r\n"},
        {"first section of an empty file", "", {{"New", "k", "v"}}, "[New]\r\nk=v\r\n"},
        {"replace keeps place, key as the caller spells it", "[A]\r\nKey=1\r\nz=2\r\n", {{"A", "KEY", "9"}},
         "[A]\r\nKEY=9\r\nz=2\r\n"},
        {"NILL value deletes the entry", "[A]\r\nx=1\r\ny=2\r\n", {{"A", "x", "NILL"}}, "[A]\r\ny=2\r\n"},
        {"nill value is text", "[A]\r\nx=1\r\n", {{"A", "x", "nill"}}, "[A]\r\nx=nill\r\n"},
        {"deleting a missing entry changes nothing", "[A]\r\nx=1\r\n", {{"A", "q", "NILL"}, {"Z", "q", "NILL"}},
         "[A]\r\nx=1\r\n"},
        {"delete middle section", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n;c\r\n[C]\r\nz=3\r\n", {{"b", "NILL", "NILL"}},
         "[A]\r\nx=1\r\n\r\n[C]\r\nz=3\r\n"},
        {"delete last section to the end", "[A]\r\nx=1\r\n[B]\r\ny=2\r\nw=4\r\n", {{"B", "NILL", "NILL"}},
         "[A]\r\nx=1\r\n"},
        {"delete first section keeps the part before it", "top\r\n[A]\r\nx=1\r\n[B]\r\n", {{"A", "NILL", "NILL"}},
         "top\r\n\r\n[B]\r\n"},
        {"NILL as a key alone is an ordinary key", "[A]\r\nNILL=1\r\nx=2\r\n", {{"A", "NILL", "nill"}},
         "[A]\r\nNILL=nill\r\nx=2\r\n"},
        {"a key in any case is deleted", "[A]\r\nNILL=1\r\nx=2\r\n", {{"A", "nill", "NILL"}}, "[A]\r\nx=2\r\n"},
        {"after the first key goes, the second answers", "[A]\r\nk=1\r\nK=2\r\n", {{"A", "k", "NILL"}, {"A", "k", "3"}},
         "[A]\r\nk=3\r\n"},
        {"after the first section goes, the second answers", "[A]\r\nk=1\r\n[a]\r\nk=2\r\n",
         {{"A", "NILL", "NILL"}, {"A", "k", "3"}, {"A", "j", "4"}}, "[a]\r\nk=3\r\nj=4\r\n"},
        {"writes go to the first of two sections", "[A]\r\nk=1\r\n[B]\r\n[A]\r\n", {{"a", "n", "2"}},
         "[A]\r\nk=1\r\nn=2\r\n\r\n[B]\r\n\r\n[A]\r\n"},
        // Written, such an entry would be a header, a comment or another key, or its section
        // another one: it could never be found again, and every write would add a line.
        {"a name that no lookup could find again changes nothing", "[A]\r\nk=1\r\n[B]\r\nold=1\r\n",
         {{"A", "[B", "x"}, {"A", "[B]x", "v"}, {"A", ";c", "1"}, {"A", "k=2", "v"}, {"A", "=", "v"},
          {"A]x", "k", "v"}, {"B]", "NILL", "NILL"}, {"A", "k=1", "NILL"}},
         "[A]\r\nk=1\r\n\r\n[B]\r\nold=1\r\n"},
        {"a key with ; or [ after its start is an ordinary key", "[A]\r\n", {{"A", "x;[y", "1"}, {"A", "x;[y", "2"}},
         "[A]\r\nx;[y=2\r\n"},
        {"lines before the first header stay", "a=1\r\n;c\r\n[S]\r\n", {{"S", "k", "v"}}, "a=1\r\n;c\r\n\r\n[S]\r\nk=v\r\n"},
        {"one empty line before each later header", "[A]\r\n\r\n\r\n\r\n[B]\r\n\r\n", {}, "[A]\r\n\r\n[B]\r\n"},
        {"line of blanks kept", "[A]\r\n   \r\n", {}, "[A]\r\n   \r\n"},
        {"lines end as the file's did", "[A]\nx=1\ny=2", {}, "[A]\nx=1\ny=2\n"},
        // A line end would split the entry at the next load, and 1Ah would end the file there.
        {"a text the file cannot hold changes nothing", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n",
         {{"A", "x", "a\x1A" "b"}, {"A", "x", "a\nb"}, {"A", "k\n", "v"}, {"S\r", "k", "v"}},
         "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
    };
    for (const WriteCase& test : cases) {
        WriteIni(test.before);
        // The cache still holds the result of the previous row and would otherwise be changed and
        // committed in place of the new file.
        ReleaseIniCache(store);
        // A change gives -1 whether it was stored, found nothing to delete or was refused. The
        // result cannot tell these apart, so the row is judged by the file after the commit.
        for (const WriteOp& op : test.ops) EXPECT_EQ(Write(op.section, op.key, op.value), -1) << test.name;
        EXPECT_EQ(Commit(), 0) << test.name;
        EXPECT_EQ(ReadIni(), test.after) << test.name;
    }
}

TEST_F(IniWriteTest, CommitRowInAnyCaseAndItsResult) {
    Write("S", "k", "v");
    EXPECT_EQ(ReadIni(), "") << "changes stay in the cache until the commit";
    // The commit is recognised with the three words in any letter case, unlike the deletions,
    // which need capitals. Its 0 also sets it apart from the -1 of a change.
    EXPECT_EQ(WriteIniString(store, File(), "nill", "Nill", "nILL"), 0);
    EXPECT_EQ(ReadIni(), "[S]\r\nk=v\r\n");
    EXPECT_EQ(Read("S", "k").Str(), "v") << "the cache stays after a commit";
}

// A value is a text of 255 characters; behind its key it is stored and read back whole.
TEST_F(IniWriteTest, AValueOfAWholeTextIsStoredWholeBehindItsKey) {
    // The stored line is 10 + 1 + 255 = 266 characters long. It is longer than a text, so it would
    // lose its end if key and value were joined in one.
    const std::string key = "RandomFile";
    const std::string value(255, 'x');
    // The value passed in has 258 characters, and the last three, "cut", must not reach the file.
    Write("S", Text(key), Text(value + "cut"));
    EXPECT_EQ(Commit(), 0);
    EXPECT_EQ(ReadIni(), "[S]\r\n" + key + "=" + value + "\r\n");
    // After the release the value has to come from the file. Otherwise the read could be answered
    // by the cache and would prove nothing about loading.
    ReleaseIniCache(store);
    EXPECT_EQ(Read("S", Text(key)).Str(), value);
}

TEST_F(IniWriteTest, IntegersAsDecimalText) {
    // 40000 does not fit 16 signed bits and would come out changed if the number were narrowed on
    // its way. The lowest value is written as a subtraction because 2147483648 does not fit an
    // int.
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "0"}, {-12, "-12"}, {40000, "40000"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
    for (const auto& [number, text] : cases) {
        // Each number replaces the one before under the same key. Nothing is committed, so the
        // text is read back from the cache.
        EXPECT_EQ(WriteIniInteger(store, File(), "S", "n", number), -1);
        EXPECT_EQ(Read("S", "n").Str(), text) << number;
    }
}

}  // namespace
