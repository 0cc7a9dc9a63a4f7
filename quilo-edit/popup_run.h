// The pop-up's run on a reply: quilo-edit's private mail reader directory (QUILO_HOME/host/)
// gets a message with what the pop-up needs of the reply (in code page 437), a MSGINFO.SYS and
// the reply's macro fields; the pop-up of the user's program directory picks the tagline, and
// what it appended and filled in comes back. The reply file itself is never handed over, so
// no rewrite of the pop-up ever reaches it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "quilo-edit/reply_facts.h"
#include "quilo-edit/reply_layout.h"

// The settings of the user's program directory that quilo-edit itself reads.
struct PopupSettings {
    TaglineForm form;
    bool mail_tearline = false;  // MailTearline: a tearline in the replies of mutt and neomutt too
};

struct PopupRequest {
    std::string program;              // the program directory, with a trailing "/"
    std::vector<std::string> message; // the message's lines, code page 437
    ReplyFacts facts;                 // code page 437
    std::vector<std::string> fields;  // the macro fields to fill in, each once
};

struct PopupAnswer {
    std::vector<std::string> tagline;             // the lines appended, code page 437; none: no tagline
    std::map<std::string, std::string> values;    // each field that took a value, code page 437
};

// The program directory of quilo-init, with a trailing "/": QUILO_HOME, else
// XDG_DATA_HOME/quilo, else ~/.local/share/quilo.
std::string ProgramDirectoryOfUser();

// Marker, DefTearLine and MailTearline of the program directory's QUILO.INI.
PopupSettings ReadPopupSettings(const std::string& program);

// Runs the pop-up. 0, or 1 with failure saying what went wrong; the pop-up's run waits for
// another quilo-edit's (another window of the mail reader) with a line saying so.
int RunPopupOnReply(const PopupRequest& request, PopupAnswer& answer, std::string& failure);
