/*
 * Builds the text of a TM.CFG from a MailerConfig and writes it into a directory.
 * TermailConfigLines lays out the lines, TermailConfigText joins them with CR LF, and
 * WriteMailerDirectory puts the result on disk through the helpers of program_run.
 * SampleMailerConfig supplies a filled configuration that a test can change before it is written.
 */
#include "tests/support/mailer_fixture.h"

#include "tests/support/program_run.h"

namespace {

// TerMail's value lines: an indented label padded so that the value starts in column 13.
std::string ValueLine(const std::string& label, const std::string& value) {
    // Three blanks and the label are padded to 12 characters: "   Name" has 7 and gets 5 more. The
    // resize would also cut, so a label may have at most 9 characters; "Signature" just fits.
    std::string line = "   " + label;
    line.resize(12, ' ');
    return line + value;
}

}  // namespace

std::vector<std::string> TermailConfigLines(const MailerConfig& config) {
    std::vector<std::string> lines = {"% TerMail configuration", ""};
    if (!config.colors.empty()) lines.push_back("COLORS      " + config.colors);
    lines.push_back("EDITOR      C:\\TM\\TMED.EXE");
    if (!config.after_edit.empty()) lines.push_back("AFTEREDIT   " + config.after_edit);
    lines.push_back("");
    for (const MailerUser& user : config.users) {
        lines.push_back("USER " + user.id);
        lines.push_back(ValueLine("Name", user.name));
        lines.push_back(ValueLine("Address", user.address));
        // The seven lines between the address and the e-mail address.
        lines.push_back(ValueLine("Aka", ""));
        lines.push_back(ValueLine("Origin", "The Quiet Corner BBS"));
        lines.push_back(ValueLine("Alias", ""));
        lines.push_back(ValueLine("Netmail", "NETMAIL"));
        lines.push_back(ValueLine("Sent", "SENT"));
        lines.push_back(ValueLine("Signature", ""));
        lines.push_back(ValueLine("Quote", " > "));
        lines.push_back(ValueLine("Email", user.email));
        lines.push_back("");
    }
    // The numbers run on over all groups in the order of config.areas: in the sample, FIDONET gets
    // 1 to 11, LOCAL 12 to 17, INTERNET 18 to 25 and NETMAIL 26 to 30.
    int number = 1;
    for (const MailerArea& area : config.areas)
        lines.push_back("DESC " + area.area + " " + std::to_string(number++) + " " + area.group);
    for (const std::string& line : config.extra_lines) lines.push_back(line);
    return lines;
}

std::string TermailConfigText(const MailerConfig& config) {
    return CrLfLines(TermailConfigLines(config));
}

void WriteMailerDirectory(const std::string& dir, const MailerConfig& config) {
    if (!PathExists(dir)) MakeDirectory(dir);
    WriteFileBytes(dir + "/TM.CFG", TermailConfigText(config));
}

MailerConfig SampleMailerConfig() {
    MailerConfig config;
    config.users = {
        {"1", "Jan van der Berg", "2:512/100.1", "jan@berg.example.nl"},
        {"2", "Petra Smit", "2:512/100.2", "petra@smit.example.nl"},
        {"3", "John Doe", "1:234/56", "john@doe.example.com"},
    };
    const char* fido[] = {"NL.GARDEN", "NL.COOKING", "NL.CHAT", "NL.PASCAL", "NL.DOS",
                          "DUTCH.GENERAL", "DUTCH.SYSOP", "GARDEN_INT", "COOKING_INT", "FIDO.NEWS",
                          "FIDOTEST"};
    const char* local[] = {"LOCAL.GENERAL", "LOCAL.SYSOP", "LOCAL.FILES", "LOCAL.BUGS",
                           "LOCAL.GARDEN", "LOCAL.TEST"};
    const char* internet[] = {"COMP.LANG.PASCAL", "COMP.OS.MSDOS", "REC.GARDENS", "REC.FOOD",
                              "ALT.FOLKLORE", "NL.COMP.OS", "NL.GENERAL", "NL.MARKT"};
    const char* netmail[] = {"NETMAIL", "NETMAIL.PRIVATE", "NETMAIL.SENT", "NETMAIL.BAD",
                             "NETMAIL.HOLD"};
    for (const char* area : fido) config.areas.push_back({area, "FIDONET"});
    for (const char* area : local) config.areas.push_back({area, "LOCAL"});
    for (const char* area : internet) config.areas.push_back({area, "INTERNET"});
    for (const char* area : netmail) config.areas.push_back({area, "NETMAIL"});
    return config;
}
