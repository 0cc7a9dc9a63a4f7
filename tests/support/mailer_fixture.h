// A TerMail directory for the end-to-end tests: TM.CFG with its colours, user blocks, area
// descriptions and after-edit line, laid out as TerMail writes it (values from column 13).
#pragma once

#include <string>
#include <vector>

struct MailerUser {
    std::string id;       // word 2 of the USER line: the section "User_" + id
    std::string name;     // the line after USER, from column 13
    std::string address;  // the second line after USER, from column 13
    std::string email;    // the tenth line after USER, from column 13
};

struct MailerArea {
    std::string area;   // word 2 of the DESC line
    std::string group;  // word 4 of the DESC line
};

struct MailerConfig {
    std::string colors = "31 30 23 112 7 15 14 27 7 79";  // the words after COLORS; empty: no line
    std::string after_edit = "C:\\TM\\SPELL.EXE";          // the command; empty: no line
    std::vector<MailerUser> users;
    std::vector<MailerArea> areas;
    std::vector<std::string> extra_lines;  // written last, as given
};

// The lines of TM.CFG, without line ends.
std::vector<std::string> TermailConfigLines(const MailerConfig& config);
// The whole file: every line followed by CR LF.
std::string TermailConfigText(const MailerConfig& config);
// Creates dir when it is missing and writes dir/TM.CFG.
void WriteMailerDirectory(const std::string& dir, const MailerConfig& config);

// Three users and 30 areas in the groups FIDONET, LOCAL, INTERNET and NETMAIL.
MailerConfig SampleMailerConfig();
