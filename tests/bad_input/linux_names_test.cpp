// QUILO run for real under ordinary Linux names: long names, names with several dots, UTF-8
// names, deep directories and paths of exactly 255 characters are used whole; a path of 256
// is refused with a line or a box that names it, and no file is written under a cut name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/bad_input/bad_input_support.h"
#include "tests/bad_input/popup_scene.h"

namespace {

using namespace Key;

// The length of a scene's root directory, without its trailing "/".
std::size_t RootLength() { return TempDir().path.size(); }

// A name of the given length: a stem of the character, then the ending.
std::string NameOfLength(std::size_t length, char character, const std::string& ending) {
    return std::string(length - ending.size(), character) + ending;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

struct NamesCase {
    std::string label;
    std::string program_name;  // below the scene's root
    std::string termail_name;
    std::string message_name;
    std::string tag_on_disk;   // in the program directory
    std::string tag_in_ini;    // the area's [Echo] value
    std::string random_name;   // in the program directory; RandomFile names it elsewhere
    std::string backup_name;   // expected beside the message
};

std::vector<NamesCase> NamesCases() {
    const std::size_t root = RootLength();
    const std::string deep = "mail/" + std::string(40, 'a') + "/" + std::string(40, 'b') + "/" +
                             std::string(40, 'c');
    // root + "/" + name + "/": the directory; with the file names below, paths of 255.
    const std::string mail_255 = NameOfLength(255 - root - 2 - 12, 'm', "");
    const std::size_t program = root + std::string("/prog/").size();
    return {
        {"8.3 names as before", "prog", "tm", "MSG00001.MSG", "FUN.TAG", "c:\\tags\\fun.txt",
         "SMILE.TXT", "MSG00001.QLK"},
        {"long names", "quilo-programs-for-linux", "mail-reader-of-someone",
         "message-to-piet-jansen.msg", "taglines-for-the-whole-year.tag",
         "taglines-for-the-whole-year.txt", "smileys-and-jokes.txt", "message-to-piet-jansen.QLK"},
        {"several dots", "quilo.d/v1.12", "mail.d", "msg.2026.12.22.txt", "fun.and.games.tag",
         "fun.and.games.tags", "smile.v2.txt", "msg.2026.12.22.QLK"},
        {"UTF-8 names", "programm\xC3\xA9", "post-f\xC3\xBCr-piet", "bericht-f\xC3\xBCr-piet.txt",
         "spr\xC3\xBC" "che.tag", "spr\xC3\xBC" "che.tag", "smileys-\xC3\xB1.txt",
         "bericht-f\xC3\xBCr-piet.QLK"},
        {"directories deeper than DOS's", "prog/" + std::string(90, 'p'), deep, "MSG00001.TXT",
         "FUN.TAG", "FUN", "SMILE.TXT", "MSG00001.QLK"},
        {"paths of exactly 255", "prog", mail_255, "MSG00001.MSG", NameOfLength(255 - program, 't', ".tag"),
         NameOfLength(255 - program, 't', ".tag"), NameOfLength(255 - program, 'r', ".txt"), "MSG00001.QLK"},
    };
}

TEST(LinuxNames, QuiloUsesEveryNameWhole) {
    for (const NamesCase& c : NamesCases()) {
        PopupScene scene(c.program_name, c.termail_name, c.message_name);
        WriteFileBytes(scene.program + c.tag_on_disk, "With {RANDOM}\r\n");
        // {RANDOM} never picks the first line; with two, it is the second.
        WriteFileBytes(scene.program + c.random_name, "first line\r\n:-)\r\n");
        scene.WriteIni({"RandomFile=/elsewhere/" + c.random_name}, "[Echo]\r\nNET_DEV=" + c.tag_in_ini + "\r\n");
        const std::vector<std::string> root_names = ListDirectory(scene.root.path);
        RunResult result = scene.Run(kEnter);
        EXPECT_EQ(result.exit_code, 0) << c.label;
        EXPECT_EQ(result.out, kQuiloBanner) << c.label;
        EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage + AppendedTagline({"With :-)"})) << c.label;
        // The backup lies beside the message, and nothing lies anywhere else.
        EXPECT_EQ(ReadFileBytes(scene.termail + c.backup_name), kDefaultMessage) << c.label;
        EXPECT_EQ(ListDirectory(scene.termail), Sorted({"MSGINFO.SYS", c.message_name, c.backup_name}))
            << c.label;
        EXPECT_EQ(ReadFileBytes(scene.program + "QUILO.INI").find("\r\nRandomFile=" + scene.program + c.random_name +
                                                                 "\r\n") != std::string::npos,
                  true)
            << c.label;
        std::remove(scene.screen_log.c_str());
        EXPECT_EQ(ListDirectory(scene.root.path), root_names) << c.label;
    }
}

// Tab's file chooser and the picker's name field show what fits of a long name; the file is
// loaded and remembered for the area under its whole name. One whose path would not fit is
// refused with a box and the list stays as it was.
TEST(LinuxNames, TheFileChooserTakesLongNamesWhole) {
    const std::size_t program = RootLength() + std::string("/prog/").size();
    struct Case {
        std::string name;
        bool loaded;
    } cases[] = {
        {"taglines-for-the-whole-year.tag", true},
        {NameOfLength(255 - program, 't', ".tag"), true},
        {NameOfLength(256 - program, 't', ".tag"), false},
    };
    for (const Case& c : cases) {
        PopupScene scene;
        WriteFileBytes(scene.program + c.name, "From the long file\r\n");
        // QUILO.TAG comes first in the list, the long name second.
        RunResult result = scene.Run(kTab + kDown + kEnter + (c.loaded ? "" : "x") + kEnter);
        EXPECT_EQ(result.exit_code, 0) << c.name.size();
        EXPECT_EQ(result.out, kQuiloBanner) << c.name.size();
        EXPECT_TRUE(ScreenLogHolds(scene.screen_log, c.name.substr(0, 12) + " ")) << c.name.size();
        const std::string ini = ReadFileBytes(scene.program + "QUILO.INI");
        if (c.loaded) {
            // The chooser's 12 columns, and nothing of the name beyond them.
            EXPECT_FALSE(ScreenLogHolds(scene.screen_log, c.name.substr(0, 13))) << c.name.size();
            EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage + AppendedTagline({"From the long file"}));
            EXPECT_TRUE(ScreenLogHolds(scene.screen_log, UpperAscii(c.name.substr(0, 13)))) << c.name.size();
            EXPECT_NE(ini.find("\r\nNET_DEV=" + c.name + "\r\n"), std::string::npos) << c.name.size();
        } else {
            EXPECT_TRUE(ScreenLogHolds(scene.screen_log, "Path too long for the tagline file"));
            EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage + AppendedTagline({"First tagline"}));
            EXPECT_NE(ini.find("\r\nNET_DEV=QUILO.TAG\r\n"), std::string::npos);
        }
    }
}

// A path one character longer than a text holds is refused whole: with a box when the run can
// go on without it, with a line when it cannot. The run never uses it cut.
TEST(LinuxNames, QuiloRefusesAPathOf256) {
    const std::size_t root = RootLength();
    const std::size_t program = root + std::string("/prog/").size();
    {
        PopupScene scene;
        const std::string tag = NameOfLength(256 - program, 't', ".tag");
        scene.WriteIni({}, "[Echo]\r\nNET_DEV=" + tag + "\r\n");
        RunResult result = scene.Run("x" + kEnter);
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.out, kQuiloBanner);
        EXPECT_TRUE(ScreenLogHolds(scene.screen_log, "Path too long for the tagline file"));
        EXPECT_TRUE(ScreenLogHolds(scene.screen_log, tag.substr(0, 40)));
        EXPECT_TRUE(ScreenLogHolds(scene.screen_log, "Press any key"));  // the name row is inside
        EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage + AppendedTagline({"First tagline"}));
        // No file under a cut of the name: it was never saved to.
        for (const std::string& name : ListDirectory(scene.program)) EXPECT_NE(name.substr(0, 2), "tt") << name;
    }
    {
        PopupScene scene;
        const std::string random = NameOfLength(256 - program, 'r', ".txt");
        scene.WriteIni({"RandomFile=" + random});
        RunResult result = scene.Run("x" + kEnter);
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.out, kQuiloBanner);
        EXPECT_TRUE(ScreenLogHolds(scene.screen_log, "Path too long for the random-line file"));
        EXPECT_TRUE(ScreenLogHolds(scene.screen_log, "Press any key"));
        EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage + AppendedTagline({"First tagline"}));
        // The setting stays as the user wrote it.
        EXPECT_NE(ReadFileBytes(scene.program + "QUILO.INI").find("\r\nRandomFile=" + random + "\r\n"),
                  std::string::npos);
    }
    {
        // The message's path fits, its backup's would not: the message is left as it is.
        const std::string message = NameOfLength(252 - root - std::string("/tm/").size(), 'n', "");
        PopupScene scene("prog", "tm", message);
        RunResult result = scene.Run(kEnter + "x");
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.out, kQuiloBanner);
        EXPECT_TRUE(ScreenLogHolds(scene.screen_log, kRenameBox + message.substr(0, 10)));
        EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage + AppendedTagline({"First tagline"}));
        EXPECT_EQ(ListDirectory(scene.termail), Sorted({"MSGINFO.SYS", message}));
    }
    {
        PopupScene scene;
        const std::string message = scene.termail + NameOfLength(256 - scene.termail.size(), 'n', ".msg");
        WriteFileBytes(message, kDefaultMessage);
        scene.WriteMessageInfo(message);
        RunResult result = scene.Run(kEnter);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, FatalLine(1, "The message path in " + std::string(scene.termail) +
                                               "MSGINFO.SYS is longer than 255 characters: " +
                                               message.substr(0, 255) + "..."));
        EXPECT_EQ(ReadFileBytes(message), kDefaultMessage);
    }
    {
        PopupScene scene;
        const std::string termail = scene.root.path + "/" + NameOfLength(245 - root - 2, 'm', "") + "/";
        WriteFileBytes(scene.program + "QUILO.INI", CrLfLines({"[Settings]", "TermailPath=" + termail}));
        RunResult result = scene.Run(kEnter);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, FatalLine(1, "The TerMail path is longer than 244 characters: " + std::string(termail)));
        EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage);
    }
}

}  // namespace
