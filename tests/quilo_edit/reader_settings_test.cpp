// The user's name as the mail reader's settings give it: QUILO_USER, else MultiMail's
// UserName in the first .mmailrc there is ($MMAIL's, else the home directory's), else mutt's
// realname.
#include "quilo-edit/reader_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

// Sets (or, with no value, removes) an environment variable for the lifetime of the value.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedVariable() {
        if (saved_) setenv(name_, saved_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(ReaderSettingsTest, TheUserIsTheFirstThatTheSettingsName) {
    struct Case {
        const char* what;
        MailReader reader;
        std::optional<std::string> quilo_user;
        std::optional<std::string> mmail_rc;  // the .mmailrc in $MMAIL, $MMAIL unset when none
        std::string home_file;                // a file in the home directory
        std::string home_text;
        std::string user;
    };
    const MailReader kMultiMail = MailReader::kMultiMail;
    const std::vector<Case> cases = {
        {"in $MMAIL", kMultiMail, std::nullopt, "Version: 0.52\nUserName: Piet Jansen\nInetAddr: \n", "", "",
         "Piet Jansen"},
        {"CR LF lines, any letter case, blanks around", kMultiMail, std::nullopt, "username :  Piet Jansen \r\n", "",
         "", "Piet Jansen"},
        {"the first line of the key, not one of a longer key", kMultiMail, std::nullopt,
         "UserNames: no\nUserName: Jan\nUserName: Kees\n", "", "", "Jan"},
        {"in the home directory", kMultiMail, std::nullopt, std::nullopt, ".mmailrc", "UserName: Jan de Vries\n",
         "Jan de Vries"},
        {"$MMAIL's before the home directory's", kMultiMail, std::nullopt, "UserName: Piet\n", ".mmailrc",
         "UserName: Jan\n", "Piet"},
        {"QUILO_USER first", kMultiMail, "Kees", "UserName: Piet\n", "", "", "Kees"},
        {"none", kMultiMail, std::nullopt, "Version: 0.52\n", "", "", ""},
        {"mutt's realname", MailReader::kMutt, std::nullopt, std::nullopt, ".muttrc", "set realname=\"Piet Jansen\"\n",
         "Piet Jansen"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        MakeDirectory(dir / "mmail");
        MakeDirectory(dir / "home");
        if (c.mmail_rc) WriteFileBytes(dir / "mmail/.mmailrc", *c.mmail_rc);
        if (!c.home_file.empty()) WriteFileBytes(dir / ("home/" + c.home_file), c.home_text);
        ScopedVariable user("QUILO_USER", c.quilo_user);
        ScopedVariable mmail("MMAIL", c.mmail_rc ? std::optional<std::string>(dir / "mmail") : std::nullopt);
        ScopedVariable home("HOME", dir / "home");
        EXPECT_EQ(ReaderUser(c.reader), c.user) << c.what;
    }
}

}  // namespace
