// A program directory with quilo and a mail reader directory with one message, for runs of
// the pop-up as a black box.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/key_script.h"
#include "tests/support/program_run.h"

// The fields of MSGINFO.SYS, one value per line from column 15.
struct MessageInfoFields {
    std::string format = "1";
    std::string message_file;  // empty: the fixture's message
    std::string sender = "Jan de Vries";
    std::string receiver = "Piet Jansen";
    std::string subject = "Taglines";
    std::string date = "20261222";
    std::string time = "101500";
    std::string area = "NET_DEV";
    std::string area_description = "Net development";
    std::string origin = "The Point";
    std::string sender_address = "2:280/1234";
    std::string receiver_address = "2:280/5678";
    std::string group = "FIDONET 1";
    std::string spare = "";
};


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
    std::vector<std::string> MessageInfoLines(const MessageInfoFields& fields) const;
    void WriteMessageInfo(const MessageInfoFields& fields);
    void WriteMessage(const std::string& bytes);

    RunResult Run(const std::string& keys, std::vector<std::string> args = {},
                  std::vector<std::pair<std::string, std::string>> env = {});
    std::string Message() const { return ReadFileBytes(message); }
};

// The lines a run appends to a message after its line end: the tagline lines behind the
// marker and the tearline, each ended by CR LF.
std::string Appended(const std::vector<std::string>& tagline_lines, const std::string& tearline);
