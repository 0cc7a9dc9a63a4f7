// How the end-to-end tests start the pop-up: the files a run starts from (a program directory
// with the programs, QUILO.TAG and QUILO.INI; a mail reader directory with MSGINFO.SYS and the
// message it names) and a headless run on them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/program_run.h"

// The fields of MSGINFO.SYS, one value per line from column 15.
struct MessageInfoFields {
    std::string format = "1";
    std::string message_file;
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

// The lines of MSGINFO.SYS, without line ends.
std::vector<std::string> MessageInfoLines(const MessageInfoFields& fields);
// The whole file: every line followed by CR LF.
std::string MessageInfoText(const MessageInfoFields& fields);

// What a fresh start holds: three taglines in QUILO.TAG and a message of four lines.
inline const std::string kDefaultTaglines = "First tagline\r\nSecond tagline\r\nThird tagline\r\n";
inline const std::string kDefaultMessage = "Hello Piet,\r\n\r\nthe body.\r\nJan\r\n";

// QUILO.INI: [Settings] with TermailPath and the given entries (in order), each line followed
// by CR LF.
std::string PopupIniText(const std::string& termail, const std::vector<std::string>& settings);

struct PopupStart {
    std::string program;  // with a trailing "/"
    std::string termail;  // with a trailing "/"
    std::string message;  // the message file's path
};

// Makes both directories: the programs named (copied from the build) with kDefaultTaglines as
// QUILO.TAG and QUILO.INI with AddToTearline=tear; MSGINFO.SYS naming the message, and the
// message with kDefaultMessage.
void MakePopupStart(const PopupStart& start, const std::vector<std::string>& programs);

// A run of the pop-up of the program directory in the working directory cwd, headless, with
// the keys as standard input.
RunResult RunPopup(const std::string& program, const std::string& cwd, const std::string& keys,
                   std::vector<std::string> args = {},
                   std::vector<std::pair<std::string, std::string>> env = {});
