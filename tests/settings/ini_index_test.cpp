// The indexed store against a store that scans the file's lines for every lookup: random
// files and random changes, every lookup and the committed bytes compared after each step.
#include <random>
#include <string>
#include <vector>

#include "tests/settings/ini_fixture.h"
#include "tests/settings/ini_linear_model.h"

namespace {

// Names chosen to collide: letter case, the folded code page letters, "]" inside a name,
// keys that form headers or comments, and the words of the commands.
const std::vector<std::string> kSections = {"Echo", "ECHO", "echo", "Group", "\x91x", "\x92X", "A]b", "A", "", "NILL"};
const std::vector<std::string> kKeys = {"a", "A", "b", "B ", "", "[A", "[A]b", ";c", "a=b", "NILL", "nill", "\x86", "\x8f"};
const std::vector<std::string> kValues = {"1", "two", " 3", "NILL", "nill", "", "x=y"};

std::string RandomLine(std::mt19937& random) {
    switch (random() % 8) {
        case 0: return "[" + kSections[random() % kSections.size()] + "]";
        case 1: return "[" + kSections[random() % kSections.size()] + "] ;note";
        case 2: return "[" + kSections[random() % kSections.size()];  // no closing bracket
        case 3: return ";" + kKeys[random() % kKeys.size()] + "=c";
        case 4: return "   ";
        case 5: return std::string(260, 'k') + "=" + kValues[random() % kValues.size()];
        default: return kKeys[random() % kKeys.size()] + "=" + kValues[random() % kValues.size()];
    }
}

using IniIndexTest = IniFileTest;

TEST_F(IniIndexTest, AnswersAsTheLinearScanDoes) {
    std::mt19937 random(20240615);
    for (int trial = 0; trial < 150; ++trial) {
        std::string bytes;
        int lines = static_cast<int>(random() % 25);
        for (int i = 0; i < lines; ++i) bytes += RandomLine(random) + (random() % 5 == 0 ? "\n\n" : "\r\n");
        WriteIni(bytes);
        ReleaseIniCache(store);
        LinearIni model;
        model.Load(bytes);

        std::string history = "file:\n" + bytes;
        for (int step = 0; step < 40; ++step) {
            const std::string& section = kSections[random() % kSections.size()];
            const std::string& key = kKeys[random() % kKeys.size()];
            const std::string& value = kValues[random() % kValues.size()];
            // The commit row is tested on its own; here every step is a change.
            if (IniUpperCase(Text(section)) == "NILL" && IniUpperCase(Text(key)) == "NILL" &&
                IniUpperCase(Text(value)) == "NILL")
                continue;
            history += "write [" + section + "] " + key + " = " + value + "\n";
            Write(Text(section), Text(key), Text(value));
            model.Write(Text(section), Text(key), Text(value));
            for (const std::string& s : kSections)
                for (const std::string& k : kKeys)
                    ASSERT_EQ(Read(Text(s), Text(k)).Str(), model.Read(Text(s), Text(k), "<none>").Str())
                        << history << "read [" << s << "] " << k;
        }
        ASSERT_EQ(Commit(), 0);
        ASSERT_EQ(ReadIni(), model.FileText()) << history;
    }
}

}  // namespace
