// A program directory with quilo and a mail reader directory with one message, for runs of
// the pop-up as a black box.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/key_script.h"
#include "tests/support/popup_start.h"
#include "tests/support/program_run.h"

class PopupTest : public ::testing::Test {
protected:
    TempDir root;
    std::string program;  // with a trailing "/"
    std::string termail;  // with a trailing "/"
    std::string message;  // the message file's path

    void SetUp() override;

    // QUILO.INI: [Settings] with TermailPath and the given entries (in order), then the other
    // sections as given (each a header line followed by its lines).
    void WriteIni(const std::vector<std::string>& settings,
                  const std::vector<std::vector<std::string>>& sections = {});
    void WriteTaglines(const std::string& name, const std::vector<std::string>& lines);
    // The lines of MSGINFO.SYS; an empty message_file names the fixture's message.
    std::vector<std::string> MessageInfoLines(MessageInfoFields fields) const;
    void WriteMessageInfo(const MessageInfoFields& fields);
    void WriteMessage(const std::string& bytes);

    RunResult Run(const std::string& keys, std::vector<std::string> args = {},
                  std::vector<std::pair<std::string, std::string>> env = {});
    std::string Message() const { return ReadFileBytes(message); }
};

// The lines a run appends to a message after its line end: the tagline lines behind the
// marker and the tearline, each ended by CR LF.
std::string Appended(const std::vector<std::string>& tagline_lines, const std::string& tearline);
