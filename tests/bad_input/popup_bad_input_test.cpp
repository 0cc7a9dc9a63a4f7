// QUILO run for real on bad input: odd bytes in its files, directories and unreadable files
// where files belong, read-only and missing directories, odd names, and a message on another
// file system. Each run ends with the box or line that names what failed, and every file is intact or
// changed only as the run's job says.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/bad_input/bad_input_support.h"
#include "tests/bad_input/popup_scene.h"
#include "tests/support/scoped_mode.h"

namespace {

using namespace Key;

// ---- Odd bytes in the files the pop-up reads -------------------------------------------

TEST(PopupBadInput, TaglineFileContents) {
    struct Case {
        std::string label;
        std::string bytes;
        std::string keys;
        std::optional<std::string> chosen;  // the tagline appended; none after Esc
    };
    const std::string nul_tagline = Bytes("Nul\0in\xFFthe\x01line");
    const std::vector<Case> cases = {
        {"binary with NUL bytes", nul_tagline + "\r\n" + BinaryBytes(1, 4096), kEnter, nul_tagline},
        {"only NUL bytes", std::string(3000, '\0'), kEsc, std::nullopt},
        {"a megabyte line", MegabyteLine('x') + "\r\nSecond tagline\r\n", kDown + kEnter,
         "Second tagline"},
        {"CR-only line ends", "First\rSecond\rThird", kDown + kEnter, "Second"},
        {"LF-only line ends", "First\nSecond\n", kEsc, std::nullopt},
        {"an end-of-file mark", "First\x1AHidden\r\n", kEnter, "First"},
        {"empty", "", kEsc, std::nullopt},
    };
    for (const auto& c : cases) {
        PopupScene scene;
        WriteFileBytes(scene.program + "QUILO.TAG", c.bytes);
        FileRecord record;
        record.Keep(scene.program + "QUILO.TAG");
        record.Keep(scene.termail + "MSGINFO.SYS");
        RunResult result = scene.Run(c.keys);
        EXPECT_EQ(result.exit_code, 0) << c.label;
        EXPECT_EQ(result.out, kQuiloBanner) << c.label;
        EXPECT_EQ(record.Changed(), std::vector<std::string>{}) << c.label;
        if (c.chosen) {
            EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage + AppendedTagline({*c.chosen}))
                << c.label;
            EXPECT_EQ(ReadFileBytes(scene.termail + "MSG00001.QLK"), kDefaultMessage) << c.label;
        } else {
            EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage) << c.label;
        }
    }
}

// A line longer than a tagline is cut when the file is loaded; saving the list would cut it
// in the file as well, so a Del on such a file leaves the file as it is and says why.
TEST(PopupBadInput, DeleteInAFileWithALongLineKeepsTheFile) {
    for (const std::string& long_line : {MegabyteLine('x'), std::string(256, 'y')}) {
        PopupScene scene;
        WriteFileBytes(scene.program + "QUILO.TAG", long_line + "\r\nSecond\r\nThird\r\n");
        FileRecord record;
        record.Keep(scene.program + "QUILO.TAG");
        // Del on "Second", Yes, a key for the box, Esc.
        RunResult result = scene.Run(kDown + kDel + kEnter + " " + kEsc);
        EXPECT_EQ(result.exit_code, 0) << long_line.size();
        EXPECT_EQ(result.out, kQuiloBanner) << long_line.size();
        EXPECT_EQ(record.Changed(), std::vector<std::string>{}) << long_line.size();
        EXPECT_TRUE(ScreenLogHolds(scene.screen_log, "Lines longer than 255 characters in this file!"))
            << long_line.size();
        EXPECT_TRUE(ScreenLogHolds(scene.screen_log, "They were cut, so the file is not saved."))
            << long_line.size();
        EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage) << long_line.size();
    }
    // A line of exactly 255 characters is whole: the Del is saved.
    PopupScene scene;
    const std::string full_line(255, 'z');
    WriteFileBytes(scene.program + "QUILO.TAG", full_line + "\r\nSecond\r\nThird\r\n");
    RunResult result = scene.Run(kDown + kDel + kEnter + kEsc);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(ReadFileBytes(scene.program + "QUILO.TAG"), full_line + "\r\nThird\r\n");
}

// A file that goes on after an end mark was read only to the mark; saving the list would
// drop the rest (a binary file chosen by mistake would become nearly empty), so a Del leaves
// the file as it is and says why. Marks alone at the end are padding: the Del is saved.
TEST(PopupBadInput, DeleteInAFileThatGoesOnAfterAnEndMarkKeepsTheFile) {
    for (const std::string& rest : {std::string("hidden\r\n"), BinaryBytes(3, 4096), std::string("\x1A\r\n")}) {
        PopupScene scene;
        WriteFileBytes(scene.program + "QUILO.TAG", "First\r\nSecond\r\nThird\r\n\x1A" + rest);
        FileRecord record;
        record.Keep(scene.program + "QUILO.TAG");
        // Del on "Second", Yes, a key for the box, Esc.
        RunResult result = scene.Run(kDown + kDel + kEnter + " " + kEsc);
        EXPECT_EQ(result.exit_code, 0) << rest.size();
        EXPECT_EQ(result.out, kQuiloBanner) << rest.size();
        EXPECT_EQ(record.Changed(), std::vector<std::string>{}) << rest.size();
        EXPECT_TRUE(ScreenLogHolds(scene.screen_log, "This file goes on after an end-of-file mark!"))
            << rest.size();
        EXPECT_TRUE(ScreenLogHolds(scene.screen_log, "Only the lines before it were read, so it is not saved."))
            << rest.size();
    }
    PopupScene scene;
    WriteFileBytes(scene.program + "QUILO.TAG", "First\r\nSecond\r\nThird\r\n\x1A\x1A\x1A");
    RunResult result = scene.Run(kDown + kDel + kEnter + kEsc);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(ReadFileBytes(scene.program + "QUILO.TAG"), "First\r\nThird\r\n");
}

TEST(PopupBadInput, MessageContents) {
    struct Case {
        std::string label;
        std::string bytes;
        bool rewritten = true;  // with MsgScan on
    };
    // No "/" and no braces: no marker and no macro, so the rewrite only ends lines. A line too
    // long to hold, and bytes other than 1Ah after an end mark, keep the message from being
    // rewritten.
    const std::vector<Case> cases = {
        {"binary with NUL bytes", BinaryBytes(2, 4096, "/{}")},
        {"NUL bytes", Bytes("Hello\0Piet\r\n\0\0\0\r\nJan\r\n")},
        {"a megabyte line", MegabyteLine('m') + "\r\nJan\r\n", false},
        {"CR-only line ends", "Hello Piet,\r\rthe body.\rJan\r"},
        {"LF-only line ends", "Hello Piet,\n\nthe body.\nJan\n"},
        {"no line end at the end", "Hello Piet"},
        {"an end mark with more behind it", "Hello Piet,\r\n\x1A" "after the mark\r\n"},
        {"end marks at the end", "Hello Piet,\r\n\x1A\x1A"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        for (bool scan : {true, false}) {
            const std::string label = c.label + (scan ? ", MsgScan on" : ", MsgScan off");
            PopupScene scene;
            scene.WriteIni({scan ? "MsgScan=TRUE" : "MsgScan=FALSE"});
            WriteFileBytes(scene.message, c.bytes);
            RunResult result = scene.Run(kEnter);
            EXPECT_EQ(result.exit_code, 0) << label;
            EXPECT_EQ(result.out, kQuiloBanner) << label;
            const std::string backup = scene.termail + "MSG00001.QLK";
            const std::size_t mark = c.bytes.find('\x1A');
            const bool goes_on = mark != std::string::npos && c.bytes.find_first_not_of('\x1A', mark) != std::string::npos;
            if (scan && c.rewritten && !goes_on) {
                EXPECT_EQ(ReadFileBytes(scene.message),
                          Rewritten(c.bytes) + AppendedTagline({"First tagline"}, LineEndOf(c.bytes)))
                    << label;
                EXPECT_EQ(ReadFileBytes(backup), c.bytes) << label;
            } else {
                EXPECT_EQ(ReadFileBytes(scene.message), AppendedTo(c.bytes, {"First tagline"}))
                    << label;
                EXPECT_FALSE(PathExists(backup)) << label;
            }
        }
    }
}

TEST(PopupBadInput, MessageInfoContents) {
    enum class Outcome { kWrongFormat, kPathTooLong, kAppended };
    struct Case {
        std::string label;
        // The file's bytes, made from the good file of the scene.
        std::string (*bytes)(const std::string& good);
        Outcome outcome;
    };
    const std::vector<Case> cases = {
        {"binary with NUL bytes",
         [](const std::string&) { return "Format        B" + BinaryBytes(3, 3000); },
         Outcome::kWrongFormat},
        {"only NUL bytes", [](const std::string&) { return std::string(500, '\0'); },
         Outcome::kWrongFormat},
        {"empty", [](const std::string&) { return std::string(); }, Outcome::kWrongFormat},
        {"CR-only line ends",
         [](const std::string& good) {
             std::string bytes;
             for (char c : good)
                 if (c != '\n') bytes += c;
             return bytes;
         },
         Outcome::kAppended},
        // The message file's line goes on with a megabyte of blanks, which are trimmed away.
        {"a megabyte of blanks after the message file",
         [](const std::string& good) {
             std::size_t second_end = good.find("\r\n", good.find("\r\n") + 2);
             return good.substr(0, second_end) + MegabyteLine(' ') + good.substr(second_end);
         },
         Outcome::kAppended},
        // Line 2 is a megabyte: a path that no text holds, refused rather than cut.
        {"a megabyte line as line 2",
         [](const std::string& good) {
             std::size_t first_end = good.find("\r\n") + 2;
             return good.substr(0, first_end) + MegabyteLine('i') + "\r\n" + good.substr(first_end);
         },
         Outcome::kPathTooLong},
    };
    for (const auto& c : cases) {
        PopupScene scene;
        const std::string info = scene.termail + "MSGINFO.SYS";
        WriteFileBytes(info, c.bytes(ReadFileBytes(info)));
        FileRecord record;
        record.Keep(info);
        RunResult result = scene.Run(kEnter);
        EXPECT_EQ(record.Changed(), std::vector<std::string>{}) << c.label;
        switch (c.outcome) {
            case Outcome::kWrongFormat:
                EXPECT_EQ(result.exit_code, 0) << c.label;
                EXPECT_EQ(result.out, "") << c.label;
                EXPECT_EQ(result.err, kBox + " Error: Wrong MsgInfo.Sys\n") << c.label;
                EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage) << c.label;
                break;
            case Outcome::kPathTooLong:
                EXPECT_EQ(result.exit_code, 1) << c.label;
                EXPECT_EQ(result.out, "");
                EXPECT_EQ(result.err, FatalLine(1, "The message path in " + std::string(info) + " is longer than 255 characters: " +
                                                       std::string(255, 'i') + "..."))
                    << c.label;
                EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage) << c.label;
                break;
            case Outcome::kAppended:
                EXPECT_EQ(result.exit_code, 0) << c.label;
                EXPECT_EQ(result.out, kQuiloBanner) << c.label;
                EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage + AppendedTagline({"First tagline"}))
                    << c.label;
                break;
        }
    }
}

TEST(PopupBadInput, SettingsFileContents) {
    struct Case {
        std::string label;
        std::string junk;  // lines of a section [Junk] after [Settings]
    };
    // No "[" (no header) and no 1Ah (the end of the file) among the odd bytes.
    const std::vector<Case> kept_cases = {
        {"binary with NUL bytes", Bytes("Junk=a\0b\xFF\x01\r\n") + BinaryBytes(4, 4096, "[\x1A")},
        {"a line of 64 KiB", "Long=" + std::string(65536 - 5, 'i') + "\r\n"},
    };
    for (const auto& c : kept_cases) {
        PopupScene scene;
        scene.WriteIni({}, "[Junk]\r\n" + c.junk);
        const std::string before = ReadFileBytes(scene.program + "QUILO.INI");
        RunResult result = scene.Run(kEnter);
        EXPECT_EQ(result.exit_code, 0) << c.label;
        EXPECT_EQ(result.out, kQuiloBanner) << c.label;
        EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage + AppendedTagline({"First tagline"}))
            << c.label;
        EXPECT_EQ(ReadFileBytes(scene.program + "QUILO.BAK"), before) << c.label;
        const std::string after = ReadFileBytes(scene.program + "QUILO.INI");
        const std::string block = "\r\n[Junk]\r\n" + CrLfLines(IniRuleLines(c.junk));
        // The section stays whole; learn mode adds [Echo] after it.
        EXPECT_NE(after.find(block), std::string::npos) << c.label;
    }

    // A line longer than 64 KiB is not held: the file is not read, a line says so, the
    // defaults hold, and the file stays as it was.
    {
        PopupScene scene;
        scene.WriteIni({}, "[Junk]\r\nLong=" + MegabyteLine('i') + "\r\n");
        const std::string before = ReadFileBytes(scene.program + "QUILO.INI");
        RunResult result = scene.Run(kEnter);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.out, SettingsNotRead(scene, "a line longer than 64 KiB"));
        EXPECT_EQ(result.err, FatalLine(1, " Can not find MSGINFO.SYS"));
        EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage);
        EXPECT_EQ(ReadFileBytes(scene.program + "QUILO.INI"), before);
        EXPECT_FALSE(PathExists(scene.program + "QUILO.BAK"));
    }

    // Files in which no [Settings] section can be found: the defaults hold, so the mail
    // reader's directory is not known; the file is written back line by line, the old one
    // kept as the backup.
    struct Unusable {
        std::string label;
        std::string bytes;
    };
    const std::vector<Unusable> unusable_cases = {
        {"only NUL bytes", std::string(300, '\0')},
        {"empty", ""},
    };
    for (const auto& c : unusable_cases) {
        PopupScene scene;
        WriteFileBytes(scene.program + "QUILO.INI", c.bytes);
        RunResult result = scene.Run(kEnter);
        EXPECT_EQ(result.exit_code, 1) << c.label;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, FatalLine(1, " Can not find MSGINFO.SYS")) << c.label;
        EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage) << c.label;
        EXPECT_EQ(ReadFileBytes(scene.program + "QUILO.BAK"), c.bytes) << c.label;
        EXPECT_EQ(ReadFileBytes(scene.program + "QUILO.INI"), CrLfLines(IniRuleLines(c.bytes)))
            << c.label;
    }

    // CR-only line ends are line ends: the settings are found, and the file is written back
    // with its own line ends.
    PopupScene scene;
    const std::string cr_only = "[Settings]\rTermailPath=/tm/\rAddToTearline=tear\r";
    WriteFileBytes(scene.program + "QUILO.INI", cr_only);
    RunResult result = scene.Run(kEnter);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, FatalLine(1, " Can not find /tm/MSGINFO.SYS"));
    EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage);
    // Its bytes would not change: it is not written again, and has no backup.
    EXPECT_FALSE(PathExists(scene.program + "QUILO.BAK"));
    EXPECT_EQ(ReadFileBytes(scene.program + "QUILO.INI"), cr_only);
}

// ---- A directory where a file belongs ----------------------------------------------------

TEST(PopupBadInput, DirectoryWhereAFileBelongs) {
    // kRefusedArea: a box names the area's file and what it is, the default file serves, and
    // the area's entry stays as it was.
    enum class Outcome { kFatal, kAppended, kAppendedAfterBox, kRefusedArea };
    struct Case {
        std::string label;
        std::string (*path)(const PopupScene&);
        Outcome outcome;
        std::string (*fatal_text)(const PopupScene&);  // for kFatal
        bool settings_not_read = false;                 // a warning line comes first
    };
    const std::vector<Case> cases = {
        {"QUILO.TAG", [](const PopupScene& s) { return s.program + "QUILO.TAG"; }, Outcome::kFatal,
         [](const PopupScene& s) { return " " + s.program + "QUILO.TAG: a directory, not a file"; }},
        {"MSGINFO.SYS", [](const PopupScene& s) { return s.termail + "MSGINFO.SYS"; }, Outcome::kFatal,
         [](const PopupScene& s) { return " Can not find " + std::string(s.termail) + "MSGINFO.SYS"; }},
        {"the message", [](const PopupScene& s) { return s.message; }, Outcome::kFatal,
         [](const PopupScene& s) { return " Can not find " + s.message; }},
        // Unreadable settings: a line says so, the defaults hold, and the directory is never
        // replaced.
        {"QUILO.INI", [](const PopupScene& s) { return s.program + "QUILO.INI"; }, Outcome::kFatal,
         [](const PopupScene&) { return std::string(" Can not find MSGINFO.SYS"); }, true},
        // Where earlier versions made their work file: it is left alone, since the work
        // file is made beside the message.
        {"the work file QUILO.MSG", [](const PopupScene& s) { return s.program + "QUILO.MSG"; },
         Outcome::kAppended, nullptr},
        // The message cannot take the backup name: it stays as it is and gets the tagline.
        {"the backup MSG00001.QLK", [](const PopupScene& s) { return s.termail + "MSG00001.QLK"; },
         Outcome::kAppendedAfterBox, nullptr},
        {"the area's tagline file", [](const PopupScene& s) { return s.program + "FUN.TAG"; },
         Outcome::kRefusedArea, nullptr},
        {"the random-lines file", [](const PopupScene& s) { return s.program + "SMILE.TXT"; },
         Outcome::kAppended, nullptr},
    };
    for (const auto& c : cases) {
        PopupScene scene;
        scene.WriteIni({}, "[Echo]\r\nNET_DEV=FUN.TAG\r\n");
        const std::string directory = c.path(scene);
        std::remove(directory.c_str());
        MakeDirectory(directory);
        WriteFileBytes(directory + "/inside", "kept");
        FileRecord record;
        for (const std::string& path : {scene.program + "QUILO.TAG", scene.termail + "MSGINFO.SYS",
                                        directory, directory + "/inside"})
            record.Keep(path);
        if (c.outcome == Outcome::kFatal) record.Keep(scene.message);
        // A box after the picker takes the key after Enter; one before it, the key before.
        RunResult result = scene.Run(c.outcome == Outcome::kAppendedAfterBox ? kEnter + " "
                                     : c.outcome == Outcome::kRefusedArea    ? " " + kEnter
                                                                             : kEnter);
        EXPECT_EQ(record.Changed(), std::vector<std::string>{}) << c.label;
        switch (c.outcome) {
            case Outcome::kRefusedArea:
                EXPECT_EQ(result.exit_code, 0) << c.label;
                EXPECT_TRUE(ScreenLogHolds(scene.screen_log, "FUN.TAG: a directory, not a file")) << c.label;
                EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage + AppendedTagline({"First tagline"}))
                    << c.label;
                EXPECT_NE(ReadFileBytes(scene.program + "QUILO.INI").find("NET_DEV=FUN.TAG"), std::string::npos)
                    << c.label;
                break;
            case Outcome::kFatal:
                EXPECT_EQ(result.exit_code, 1) << c.label;
                EXPECT_EQ(result.out, c.settings_not_read ? SettingsNotRead(scene, "a directory, not a file") : "")
                    << c.label;
                EXPECT_EQ(result.err, FatalLine(1, c.fatal_text(scene))) << c.label;
                break;
            case Outcome::kAppended:
            case Outcome::kAppendedAfterBox:
                EXPECT_EQ(result.exit_code, 0) << c.label;
                EXPECT_EQ(result.out, kQuiloBanner) << c.label;
                EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage + AppendedTagline({"First tagline"}))
                    << c.label;
                EXPECT_EQ(ScreenLogHolds(scene.screen_log, kRenameBox + "MSG00001.TXT"),
                          c.outcome == Outcome::kAppendedAfterBox)
                    << c.label;
                break;
        }
        EXPECT_EQ(RunTemporaryFiles(scene.program), std::vector<std::string>{}) << c.label;
    }
}

// ---- A device or a FIFO where a file belongs -------------------------------------------------

// Read, a device gives bytes without end and a FIFO without a writer waits for ever: each is
// refused at once, as a file that cannot be opened, and the run names it or goes on as for
// a missing file.
TEST(PopupBadInput, DeviceOrFifoWhereAFileBelongs) {
    struct Case {
        std::string label;
        std::string (*path)(const PopupScene&);
        // Standard output, then the fatal line on standard error, "{KIND}" standing for what the
        // file is; null: the tagline is appended as usual.
        std::string (*out)(const PopupScene&);
        bool refused_area = false;  // a box names the file, and the area's entry stays
    };
    const std::vector<Case> cases = {
        {"QUILO.TAG", [](const PopupScene& s) { return s.program + "QUILO.TAG"; },
         [](const PopupScene& s) { return FatalLine(1, " " + s.program + "QUILO.TAG: {KIND}, not a file"); }},
        {"QUILO.INI", [](const PopupScene& s) { return s.program + "QUILO.INI"; },
         [](const PopupScene& s) { return SettingsNotRead(s, "{KIND}, not a file") + FatalLine(1, " Can not find MSGINFO.SYS"); }},
        {"MSGINFO.SYS", [](const PopupScene& s) { return s.termail + "MSGINFO.SYS"; },
         [](const PopupScene& s) { return FatalLine(1, " Can not find " + std::string(s.termail) + "MSGINFO.SYS"); }},
        {"the message", [](const PopupScene& s) { return s.message; },
         [](const PopupScene& s) { return FatalLine(1, " Can not find " + s.message); }},
        {"the area's tagline file", [](const PopupScene& s) { return s.program + "FUN.TAG"; }, nullptr, true},
        {"the random-lines file", [](const PopupScene& s) { return s.program + "SMILE.TXT"; }, nullptr},
    };
    for (const auto& c : cases) {
        for (bool fifo : {false, true}) {
            const std::string kind = fifo ? "a FIFO" : "a device";
            const std::string label = c.label + (fifo ? " as a FIFO" : " as /dev/zero");
            PopupScene scene;
            scene.WriteIni({}, "[Echo]\r\nNET_DEV=FUN.TAG\r\n");
            const std::string path = c.path(scene);
            std::remove(path.c_str());
            if (fifo) {
                ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << label;
            } else {
                ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0) << label;
            }
            RunResult result = scene.Run(c.refused_area ? " " + kEnter : kEnter);
            ASSERT_FALSE(result.timed_out) << label;
            if (c.refused_area) {
                EXPECT_TRUE(ScreenLogHolds(scene.screen_log, "FUN.TAG: " + kind + ", not a file")) << label;
                EXPECT_NE(ReadFileBytes(scene.program + "QUILO.INI").find("NET_DEV=FUN.TAG"), std::string::npos)
                    << label;
            }
            if (c.out) {
                EXPECT_EQ(result.exit_code, 1) << label;
                std::string expected = c.out(scene);
                if (const std::size_t at = expected.find("{KIND}"); at != std::string::npos)
                    expected.replace(at, 6, kind);
                EXPECT_EQ(result.out + result.err, expected) << label;
                EXPECT_EQ(result.err.rfind("Error #1 ", 0), 0u) << label;
            } else {
                EXPECT_EQ(result.exit_code, 0) << label;
                EXPECT_EQ(result.out, kQuiloBanner) << label;
                EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage + AppendedTagline({"First tagline"}))
                    << label;
            }
        }
    }
}

// ---- Permissions: they do not bite the superuser -------------------------------------------

TEST(PopupBadInput, UnreadableFiles) {
    if (RunningAsRoot()) GTEST_SKIP() << "runs as root: permissions do not bite";
    struct Case {
        std::string label;
        std::string (*path)(const PopupScene&);
        std::string (*fatal_text)(const PopupScene&);  // null: the run goes on
        bool settings_not_read = false;                 // a warning line comes first
    };
    const std::vector<Case> cases = {
        {"QUILO.TAG", [](const PopupScene& s) { return s.program + "QUILO.TAG"; },
         [](const PopupScene& s) { return " Can not find " + s.program + "QUILO.TAG. This must be available!!"; }},
        {"MSGINFO.SYS", [](const PopupScene& s) { return s.termail + "MSGINFO.SYS"; },
         [](const PopupScene& s) { return " Can not find " + std::string(s.termail) + "MSGINFO.SYS"; }},
        {"the message", [](const PopupScene& s) { return s.message; },
         [](const PopupScene& s) { return " Can not find " + s.message; }},
        {"QUILO.INI", [](const PopupScene& s) { return s.program + "QUILO.INI"; },
         [](const PopupScene&) { return std::string(" Can not find MSGINFO.SYS"); }, true},
        {"the area's tagline file", [](const PopupScene& s) { return s.program + "FUN.TAG"; }, nullptr},
    };
    for (const auto& c : cases) {
        PopupScene scene;
        scene.WriteIni({}, "[Echo]\r\nNET_DEV=FUN.TAG\r\n");
        WriteFileBytes(scene.program + "FUN.TAG", "Fun tagline\r\n");
        FileRecord record;
        for (const std::string& path : {scene.program + "QUILO.TAG", scene.program + "FUN.TAG",
                                        scene.termail + "MSGINFO.SYS", scene.program + "QUILO.INI"})
            record.Keep(path);
        if (c.fatal_text) record.Keep(scene.message);
        const std::string path = c.path(scene);
        ScopedMode unreadable(path, 0);
        RunResult result = scene.Run(kEnter);
        unreadable.Restore();
        if (c.fatal_text) {
            EXPECT_EQ(result.exit_code, 1) << c.label;
            EXPECT_EQ(result.out, c.settings_not_read ? SettingsNotRead(scene, "access denied") : "") << c.label;
            EXPECT_EQ(result.err, FatalLine(1, c.fatal_text(scene))) << c.label;
            // Only a readable settings file is written back.
            if (c.label != "QUILO.INI") record.Keep(scene.program + "QUILO.INI");
        } else {
            EXPECT_EQ(result.exit_code, 0) << c.label;
            EXPECT_EQ(result.out, kQuiloBanner) << c.label;
            EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage + AppendedTagline({"First tagline"}))
                << c.label;
            record.Keep(scene.program + "QUILO.INI");
        }
        EXPECT_EQ(record.Changed(), std::vector<std::string>{}) << c.label;
    }
}

TEST(PopupBadInput, ReadOnlyDirectories) {
    if (RunningAsRoot()) GTEST_SKIP() << "runs as root: permissions do not bite";
    // The program directory (an installed one a user cannot write to): no work file, so no
    // rewrite; the settings cannot be written, stay as they were, and the run says so.
    {
        PopupScene scene;
        FileRecord record;
        record.Keep(scene.program + "QUILO.INI");
        record.Keep(scene.program + "QUILO.TAG");
        ScopedMode read_only(scene.program, 0555);
        RunResult result = scene.Run(kEnter);
        read_only.Restore();
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.out, kQuiloBanner + "\xE2\x96\xA0 Warning: settings not saved: " + scene.program +
                                  "QUILO.INI: access denied\n");
        EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage + AppendedTagline({"First tagline"}));
        EXPECT_EQ(record.Changed(), std::vector<std::string>{});
        EXPECT_EQ(ListDirectory(scene.program),
                  (std::vector<std::string>{"QUILO.INI", "QUILO.TAG", "quilo", "setup"}));
    }
    // The mail reader's directory: no work file can be made beside the message, so there is
    // no rewrite, and the message as it is gets the tagline; nothing is left anywhere.
    {
        PopupScene scene;
        ScopedMode read_only(scene.termail, 0555);
        RunResult result = scene.Run(kEnter);
        read_only.Restore();
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.out, kQuiloBanner);
        EXPECT_FALSE(ScreenLogHolds(scene.screen_log, kRenameBox));
        EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage + AppendedTagline({"First tagline"}));
        EXPECT_EQ(ListDirectory(scene.termail), (std::vector<std::string>{"MSG00001.TXT", "MSGINFO.SYS"}));
        EXPECT_EQ(RunTemporaryFiles(scene.program), std::vector<std::string>{});
    }
}

// ---- Missing directories -----------------------------------------------------------------

TEST(PopupBadInput, MissingDirectories) {
    {
        PopupScene scene;
        const std::string missing = scene.root / "gone/";
        WriteFileBytes(scene.program + "QUILO.INI",
                       CrLfLines({"[Settings]", "TermailPath=" + missing}));
        RunResult result = scene.Run(kEnter);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, FatalLine(1, " Can not find " + std::string(missing) + "MSGINFO.SYS"));
        EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage);
    }
    {
        PopupScene scene;
        const std::string missing = scene.root / "gone/MSG00001.TXT";
        scene.WriteMessageInfo(missing);
        RunResult result = scene.Run(kEnter);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, FatalLine(1, " Can not find " + missing));
        EXPECT_FALSE(PathExists(scene.root / "gone"));
    }
}

// ---- Odd names -------------------------------------------------------------------------

// The program directory, the mail reader's directory, the message and the area's tagline file
// under names with blanks, UTF-8 and raw high bytes; a changed TM.CFG starts setup from the
// program directory as well.
TEST(PopupBadInput, OddNames) {
    struct TagName {
        std::string written;  // the file's name on disk
        std::string in_ini;   // as the settings name it
    };
    const std::vector<TagName> tag_names = {
        {"MY TAGS.TAG", "my tags.tag"},
        {"\xC3\xBC" "ber.tag", "\xC3\xBC" "ber.tag"},
        {"\xE9t\xE9 \xFF.tag", "\xE9t\xE9 \xFF.TAG"},
    };
    const std::vector<OddName> names = OddDirectoryNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const OddName& name = names[i];
        PopupScene scene("prog " + name.name, "mail " + name.name, "MSG " + name.name + ".TXT");
        WriteFileBytes(scene.program + tag_names[i].written, "Odd tagline\r\n");
        WriteFileBytes(scene.termail + "TM.CFG", "DESC NET_DEV x FIDONET\r\n");
        // A fingerprint that is not TM.CFG's: the run offers setup.
        scene.WriteIni({"TerMailCRC=1"}, "[Echo]\r\nNET_DEV=" + tag_names[i].in_ini + "\r\n");
        RunResult result = scene.Run("Y" + kEnter);
        EXPECT_EQ(result.exit_code, 0) << name.label;
        EXPECT_EQ(result.out.find("SETUP not complete"), std::string::npos) << name.label << result.out;
        EXPECT_NE(result.out.find("TM.CFG is changed. Run SETUP? (y/n) Y"), std::string::npos)
            << name.label << result.out;
        ASSERT_GE(result.out.size(), kQuiloBanner.size()) << name.label;
        EXPECT_EQ(result.out.substr(result.out.size() - kQuiloBanner.size()), kQuiloBanner) << name.label;
        EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage + AppendedTagline({"Odd tagline"}))
            << name.label;
        // The backup's name is the message's whole name part with the extension QLK.
        const std::string backup = scene.termail + "MSG " + name.name + ".QLK";
        EXPECT_EQ(ReadFileBytes(backup), kDefaultMessage) << name.label;
        EXPECT_EQ(ReadFileBytes(scene.program + tag_names[i].written), "Odd tagline\r\n") << name.label;
    }
}

// Every name built of the program directory holds 255 characters, the after-edit line
// "AfterEdit " + directory + "quilo" the longest, so the directory may have 240 (its separator
// included); a longer one is refused before anything is read or written, since cut it would
// name other files.
TEST(PopupBadInput, ProgramDirectoryLongerThanItsNamesHold) {
    const std::size_t root_length = TempDir().path.size();
    for (std::size_t length : {std::size_t{240}, std::size_t{241}}) {
        PopupScene scene(std::string(length - root_length - 2, 'p'));
        ASSERT_EQ(scene.program.size(), length);
        const std::vector<std::string> root_names = ListDirectory(scene.root.path);
        FileRecord record;
        record.Keep(scene.program + "QUILO.INI");
        RunResult result = scene.Run(kEnter);
        if (length == 240) {
            EXPECT_EQ(result.exit_code, 0);
            EXPECT_EQ(result.out, kQuiloBanner);
            EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage + AppendedTagline({"First tagline"}));
            EXPECT_TRUE(PathExists(scene.program + "QUILO.BAK"));
        } else {
            EXPECT_EQ(result.exit_code, 1);
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err,
                      FatalLine(1, "The program directory is longer than 240 characters: " + scene.program));
            EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage);
            EXPECT_EQ(record.Changed(), std::vector<std::string>{});
            EXPECT_EQ(ListDirectory(scene.program),
                      (std::vector<std::string>{"QUILO.INI", "QUILO.TAG", "quilo", "setup"}));
        }
        std::remove(scene.screen_log.c_str());
        EXPECT_EQ(ListDirectory(scene.root.path), root_names) << length;
    }
}

// ---- A message on another file system ------------------------------------------------------

// The work file is made beside the message, so the replacement works on any file system: the
// rewritten message with its tagline takes the message's place, the original stays as the
// backup beside it, and nothing is left in the program directory.
TEST(PopupBadInput, MessageOnAnotherFileSystem) {
    SharedMemoryDir elsewhere;
    PopupScene scene;
    if (elsewhere.path.empty() || SameFileSystem(elsewhere.path, scene.program))
        GTEST_SKIP() << "no second file system under /dev/shm";
    scene.MoveMessageTo(elsewhere.path + "/MSG00001.TXT");
    WriteFileBytes(elsewhere.path + "/OLD.TXT", "another message\r\n");
    RunResult result = scene.Run(kEnter);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, kQuiloBanner);
    EXPECT_FALSE(ScreenLogHolds(scene.screen_log, kRenameBox));
    EXPECT_EQ(ReadFileBytes(scene.message), Rewritten(kDefaultMessage) + AppendedTagline({"First tagline"}));
    EXPECT_EQ(ReadFileBytes(elsewhere.path + "/MSG00001.QLK"), kDefaultMessage);
    EXPECT_EQ(ListDirectory(elsewhere.path),
              (std::vector<std::string>{"MSG00001.QLK", "MSG00001.TXT", "OLD.TXT"}));
    // No work file in the program directory, of this version or of older ones.
    EXPECT_EQ(RunTemporaryFiles(scene.program), std::vector<std::string>{});
    EXPECT_FALSE(PathExists(scene.program + "QUILO.MSG"));

    // Without the rewrite nothing is renamed, and no box is shown.
    PopupScene plain;
    plain.MoveMessageTo(elsewhere.path + "/PLAIN.TXT");
    plain.WriteIni({"MsgScan=FALSE"});
    result = plain.Run(kEnter);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, kQuiloBanner);
    EXPECT_FALSE(ScreenLogHolds(plain.screen_log, kRenameBox));
    EXPECT_EQ(ReadFileBytes(plain.message), kDefaultMessage + AppendedTagline({"First tagline"}));
}

}  // namespace
