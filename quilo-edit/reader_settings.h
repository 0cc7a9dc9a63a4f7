// What the mail reader's own settings say about its replies: which reader wrote the reply,
// the charset it writes replies in, and the user's name.
#pragma once

#include <string>

enum class MailReader { kMultiMail, kMutt };  // neomutt writes its replies as mutt does

// mutt and neomutt name the file of a reply "mutt-..." and "neomutt-..."; any other file is
// taken as MultiMail's.
MailReader ReaderOfReplyFile(const std::string& path);

// The reader's charset for replies, as its settings give it: MultiMail's Charset in .mmailrc
// ($MMAIL, else the home directory; Latin-1 when no line says), mutt's and neomutt's
// "set charset" in their configuration files, else the locale's.
std::string ReaderCharset(MailReader reader);

// The user's name: QUILO_USER, else MultiMail's UserName, mutt's and neomutt's realname (or
// the name of their "from"); empty when none says.
std::string ReaderUser(MailReader reader);
