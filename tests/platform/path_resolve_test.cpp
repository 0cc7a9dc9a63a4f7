// DOS paths on the host: separators, drives, and case-insensitive components.
#include <gtest/gtest.h>

#include "platform/files/dos_error.h"
#include "platform/files/files.h"
#include "platform/files/host_path.h"
#include "tests/platform/platform_fixture.h"

namespace {

class PathResolveTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeDirectory(dir / "TerMail");
        MakeDirectory(dir / "TerMail/Areas");
        WriteFileBytes(dir / "TerMail/Areas/Fido.Tag", "f");
        WriteFileBytes(dir / "TerMail/TM.CFG", "c");
        // Two names that differ only in case: the exact one is taken first.
        WriteFileBytes(dir / "both.txt", "lower");
        WriteFileBytes(dir / "BOTH.TXT", "upper");
        WriteFileBytes(dir / "Caf\x82.TXT", "code page byte");
    }
    TempDir dir;
};

TEST_F(PathResolveTest, EachComponentFindsItsEntryWithoutRegardToCase) {
    const std::string root = dir.path;
    struct Case {
        std::string dos_path;
        std::string host_path;
    };
    const Case cases[] = {
        {root + "/TerMail/Areas/Fido.Tag", root + "/TerMail/Areas/Fido.Tag"},
        {root + "/TERMAIL/AREAS/FIDO.TAG", root + "/TerMail/Areas/Fido.Tag"},
        {root + "/termail/areas/fido.tag", root + "/TerMail/Areas/Fido.Tag"},
        {root + "\\TERMAIL\\tm.cfg", root + "/TerMail/TM.CFG"},
        {"C:" + root + "\\TERMAIL\\TM.CFG", root + "/TerMail/TM.CFG"},
        {root + "/TERMAIL/", root + "/TerMail/"},
        {root + "//TERMAIL//TM.CFG", root + "/TerMail/TM.CFG"},
        // What does not exist is kept as given, and so is everything below it.
        {root + "/TERMAIL/NEW.TXT", root + "/TerMail/NEW.TXT"},
        {root + "/NoDir/Areas/X.TAG", root + "/NoDir/Areas/X.TAG"},
        // The exact name wins over a name that differs in case only.
        {root + "/both.txt", root + "/both.txt"},
        {root + "/BOTH.TXT", root + "/BOTH.TXT"},
        {root + "/Both.Txt", root + "/BOTH.TXT"},  // of two matches, the first in byte order
        // Only a..z fold: code page letters match only themselves.
        {root + "/CAF\x82.txt", root + "/Caf\x82.TXT"},
        {root + "/CAF\x90.TXT", root + "/CAF\x90.TXT"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolvePath(c.dos_path), c.host_path) << c.dos_path;
    }
}

// Only a letter before a colon is a drive, which the host drops; any other character is the
// start of a name, the characters next to A..Z and a..z among them.
TEST_F(PathResolveTest, OnlyALetterAndAColonAreADrive) {
    struct Case {
        std::string dos_path;
        std::string host_path;
    };
    const Case cases[] = {
        {"C:\\TM\\TM.CFG", "/TM/TM.CFG"}, {"a:FILE", "FILE"}, {"Z:FILE", "FILE"}, {"z:FILE", "FILE"},
        {"1:FILE", "1:FILE"},         {"@:FILE", "@:FILE"}, {"[:FILE", "[:FILE"}, {"`:FILE", "`:FILE"},
        {"{:FILE", "{:FILE"},         {":FILE", ":FILE"},   {"C", "C"},           {"CC:FILE", "CC:FILE"},
    };
    for (const Case& c : cases) EXPECT_EQ(HostPathForm(c.dos_path), c.host_path) << c.dos_path;
}

TEST_F(PathResolveTest, RelativePathsResolveInTheCurrentDirectory) {
    ScopedCurrentDirectory inside(dir.path);
    EXPECT_EQ(ResolvePath("termail\\areas\\FIDO.TAG"), "TerMail/Areas/Fido.Tag");
    EXPECT_EQ(ResolvePath("C:TERMAIL\\TM.CFG"), "TerMail/TM.CFG");
    EXPECT_EQ(ResolvePath("./TERMAIL/../termail/TM.CFG"), "./TerMail/../TerMail/TM.CFG");
}

// The directory that holds a host entry and the entry's own name, taken apart at the last
// "/": a bare name lies in ".", a name right below the root in "/"; of several "/" before
// the name only the last one goes.
TEST(HostPathPartsTest, TheLastSlashParts) {
    struct Case {
        std::string path;
        std::string directory;
        std::string name;
    };
    const Case cases[] = {
        {"", ".", ""},
        {"TM.CFG", ".", "TM.CFG"},
        {".", ".", "."},
        {"..", ".", ".."},
        {"./TM.CFG", ".", "TM.CFG"},
        {"/", "/", ""},
        {"/TM.CFG", "/", "TM.CFG"},
        {"//TM.CFG", "/", "TM.CFG"},
        {"///TM.CFG", "//", "TM.CFG"},
        {"//", "/", ""},
        {"TM/TM.CFG", "TM", "TM.CFG"},
        {"/home/tm/TM.CFG", "/home/tm", "TM.CFG"},
        {"TM//TM.CFG", "TM/", "TM.CFG"},
        {"TM/", "TM", ""},
        {"TM//", "TM/", ""},
        {"/home/tm/", "/home/tm", ""},
        {"TM/.", "TM", "."},
        {"TM/..", "TM", ".."},
        {"C:\\TM\\TM.CFG", ".", "C:\\TM\\TM.CFG"},  // host paths have no other separator
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HostDirectoryOf(c.path), c.directory) << c.path;
        EXPECT_EQ(HostNameOf(c.path), c.name) << c.path;
    }
}

}  // namespace
