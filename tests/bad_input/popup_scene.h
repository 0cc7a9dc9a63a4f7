// A program directory with quilo (and setup) and a mail reader directory with one message,
// under names the test chooses, for runs of the pop-up on bad input.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/key_script.h"
#include "tests/support/popup_start.h"
#include "tests/support/program_run.h"

struct PopupScene {
    TempDir root;
    std::string program;  // with a trailing "/"
    std::string termail;  // with a trailing "/"
    std::string message;  // the message file's path
    std::string screen_log;

    // Directory names below the scene's root, and the message's name in the mail directory.
    explicit PopupScene(const std::string& program_name = "prog",
                        const std::string& termail_name = "tm",
                        const std::string& message_name = "MSG00001.TXT");

    // QUILO.INI: [Settings] with TermailPath, AddToTearline=tear and the given lines, then
    // the bytes of more (as given).
    void WriteIni(const std::vector<std::string>& settings = {}, const std::string& more = "");
    // MSGINFO.SYS naming the message file, in area NET_DEV of group FIDONET.
    void WriteMessageInfo(const std::string& message_file);
    // The message lives elsewhere: MSGINFO.SYS names the new path.
    void MoveMessageTo(const std::string& path);

    // Headless run with the keys as standard input; the screens go to screen_log.
    RunResult Run(const std::string& keys,
                  std::vector<std::pair<std::string, std::string>> env = {}) const;
};

// A fatal start-up error's line: "Error #", the code, a blank and the text.
inline std::string FatalLine(int code, const std::string& text) {
    return "Error #" + std::to_string(code) + " " + text + "\n";
}
inline const std::string kRenameBox = "Can not rename QUILO.MSG to ";

// "■ QUILO 1.12" as the run's last line.
inline const std::string kQuiloBanner = "\xE2\x96\xA0 QUILO 1.12\n";
// The line that says QUILO.INI is there but could not be read, for the reason given.
inline std::string SettingsNotRead(const PopupScene& scene, const std::string& reason) {
    return "\xE2\x96\xA0 Warning: settings not read: " + scene.program + "QUILO.INI: " + reason + "\n";
}
// What the end of the keys prints.

// The lines a run adds after the message: a line end, the tagline lines behind ".!. " and
// the tearline "___ QUILO 1.12 tear", each ended by end.
std::string AppendedTagline(const std::vector<std::string>& tagline_lines, const std::string& end = "\r\n");
// The message after the append without rewrite: writing starts at the first 1Ah among the
// last 128 bytes, when there is one, and what follows that mark, unless only marks, goes
// back behind the tagline; the lines end as the message's do.
std::string AppendedTo(const std::string& message, const std::vector<std::string>& tagline_lines);
// The message as the rewrite writes it, for a message without macros and markers: every line
// whole, ended as the message's lines are.
std::string Rewritten(const std::string& message);
