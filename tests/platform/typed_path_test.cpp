// A directory the user typed, made absolute: from the home directory after "~", from the
// current directory when it is relative, as it stands when it begins with "/", "\" or a drive.
#include "platform/files/typed_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/platform/platform_fixture.h"

namespace {

TEST(TypedPathTest, ARelativePathIsTakenFromTheCurrentDirectoryAndTildeFromHome) {
    TempDir dir;
    MakeDirectory(dir / "work");
    ScopedCurrentDirectory inside(dir / "work");
    const char* saved_home = std::getenv("HOME");
    const std::string home_before = saved_home != nullptr ? saved_home : "";
    setenv("HOME", "/home/piet", 1);
    const std::string here = dir / "work";
    struct Case {
        std::string typed;
        std::string absolute;
    };
    const Case cases[] = {
        {"~", "/home/piet"},          {"~/tm", "/home/piet/tm"},   {"~\\tm", "/home/piet\\tm"},
        {"~tm", here + "/~tm"},       {"/mail/tm", "/mail/tm"},    {"\\mail\\tm", "\\mail\\tm"},
        {"C:", "C:"},                 {"c:\\tm", "c:\\tm"},        {"1:", here + "/1:"},
        {"tm", here + "/tm"},         {"./tm/../mail", here + "/mail"}, {"..", dir.path + "/"},
    };
    for (const Case& c : cases) {
        Text absolute = "untouched";
        EXPECT_TRUE(AbsoluteTypedPath(Text(c.typed), absolute)) << c.typed;
        EXPECT_EQ(absolute.Str(), c.absolute) << c.typed;
    }
    // A result longer than a text holds is refused and leaves the old value.
    Text absolute = "untouched";
    EXPECT_FALSE(AbsoluteTypedPath(Text(std::string(250, 'd')), absolute));
    EXPECT_EQ(absolute.Str(), "untouched");
    if (saved_home != nullptr) setenv("HOME", home_before.c_str(), 1);
    else unsetenv("HOME");
}

}  // namespace
