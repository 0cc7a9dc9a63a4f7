// The INI store on fuzzed files and fuzzed operations, against the store's rules carried out
// literally on a list of lines (the settings tests' linear model): every read answers as
// the linear one does (first section and first key win), every commit writes the
// linear store's text and keeps the previous file as the .BAK file, and the committed file
// loads again to the same answers; another file's name drops the cache unwritten. A file
// that is there but cannot be read is never replaced; the run's changes still answer from
// the cache. A file that another run committed meanwhile gets this run's own writes over
// its lines, and a commit that would not change the bytes writes nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "settings/ini_store.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/settings/ini_linear_model.h"

namespace {

const char* const kSections[] = {"Settings", "settings", "Echo", "ECHO", "Group", "User_1",
                                 "Zones", "NILL", "nill", "", "a]b", "x y", "\x91sk", "\x92SK"};
const char* const kKeys[] = {"MaxTagLines", "maxtaglines", "Key", "key ", "NILL", "nill", "",
                             "[new", "[Echo]", ";c", "a=b", "1", "\x86le", "\x8FLE"};
const char* const kValues[] = {"NILL", "nill", "", "v", "12", " 12", "$1F", "-12", "40000",
                               "12x", "a=b", "TRUE", "[x]", ";y"};

template <std::size_t N>
std::string Pick(FuzzedDataProvider& data, const char* const (&words)[N]) {
    if (data.ConsumeBool()) return words[data.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
    return data.ConsumeRandomLengthString(300);
}

// A write of the run as the store keeps it: only one that changed the text counts.
struct RunWrite {
    Text section, key, value;
};

struct Run {
    std::string directory;
    std::string ini, bak;
    Text file;  // the name the operations give
    LinearIni plain;
    bool unreadable = false;
    std::vector<RunWrite> since_commit;  // the run's writes since its load or last commit
    bool other_committed = false;        // another run wrote the file since then
    LinearIni other;                     // what that run wrote
    IniStore store;                      // the store under test
};

// At a commit over a file another run wrote meanwhile, the run's own writes go over that one;
// a file without a line end keeps the form of line end known before.
void TakeOtherRunsFile(Run& run) {
    if (!run.other_committed) return;
    const std::string line_end = run.plain.line_end;
    run.plain = run.other;
    if (!run.other.line_end_met) run.plain.line_end = line_end;
    for (const RunWrite& write : run.since_commit) run.plain.Write(write.section, write.key, write.value);
    run.other_committed = false;
}

void CheckRead(Run& run, const std::string& section, const std::string& key,
               const std::string& default_value) {
    Text value;
    int length = ReadIniString(run.store, run.file, Text(section), Text(key), value, Text(default_value));
    std::string expected = run.plain.Read(Text(section), Text(key), Text(default_value)).Str();
    FUZZ_CHECK(value.Str() == expected, "[" + Readable(section) + "] " + Readable(key) +
                                            " gave [" + Readable(value.Str()) + "] for [" +
                                            Readable(expected) + "]\nplain [" +
                                            Readable(run.plain.FileText().substr(0, 3000)) + "]");
    FUZZ_CHECK(length == static_cast<int>(value.size()), "length of the read");
}

void CheckInteger(Run& run, const std::string& section, const std::string& key,
                  std::int32_t default_value) {
    std::int32_t value = 0;
    ReadIniInteger(run.store, run.file, Text(section), Text(key), value, default_value);
    // A number is taken as 16 bits; a text that is no number gives the default as it is.
    FUZZ_CHECK((value >= -32768 && value <= 32767) || value == default_value,
               "an integer is read as a 16-bit number");
}

// The names inside the brackets of the headers, and the keys of the entry lines: what the
// lookups below ask for.
// Whether a commit left its temporary file (".quilo-" PID "-" N ".tmp") in the directory.
bool TemporaryFileLeft(const std::string& directory) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(".quilo-", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0)
            return true;
    }
    return false;
}

std::vector<std::string> SectionNames(const LinearIni& ini) {
    std::vector<std::string> names;
    for (const std::string& line : ini.lines) {
        if (!LinearIni::IsHeader(line)) continue;
        std::string_view meaning = LinearIni::Meaning(line);
        std::size_t bracket = meaning.find(']');
        if (bracket != std::string_view::npos) names.emplace_back(meaning.substr(1, bracket - 1));
    }
    return names;
}

std::vector<std::string> EntryKeys(const LinearIni& ini) {
    std::vector<std::string> keys;
    for (const std::string& line : ini.lines) {
        if (LinearIni::IsHeader(line) || line[0] == ';') continue;
        std::string_view meaning = LinearIni::Meaning(line);
        std::size_t equals = meaning.find('=');
        keys.emplace_back(equals == std::string_view::npos ? std::string_view() : meaning.substr(0, equals));
    }
    return keys;
}

// A long file is asked for its first and last names only, or the runs would crawl.
std::vector<std::string> FirstAndLast(std::vector<std::string> names) {
    constexpr std::size_t kEachEnd = 24;
    if (names.size() <= 2 * kEachEnd) return names;
    names.erase(names.begin() + kEachEnd, names.end() - kEachEnd);
    return names;
}

// Every section and key the linear store holds, and some it does not, answer alike.
void CheckAllReads(Run& run) {
    std::vector<std::string> sections = FirstAndLast(SectionNames(run.plain));
    std::vector<std::string> keys = FirstAndLast(EntryKeys(run.plain));
    sections.push_back("Settings");
    keys.push_back("Missing");
    for (const std::string& section : sections)
        for (const std::string& key : keys) CheckRead(run, section, key, "default");
}

void Commit(Run& run) {
    if (!run.unreadable) TakeOtherRunsFile(run);
    std::string before, backup_before;
    bool had_file = ReadFuzzFile(run.ini, before);
    bool had_backup = ReadFuzzFile(run.bak, backup_before);
    int result = WriteIniString(run.store, run.file, "nill", "Nill", "NILL");
    if (run.unreadable) {
        FUZZ_CHECK(result == -1, "a file that could not be read is never committed");
        FUZZ_CHECK(!FuzzPathExists(run.bak) && !TemporaryFileLeft(run.directory), "nothing written");
        return;
    }
    FUZZ_CHECK(result == 0, "the commit succeeds");
    std::string written;
    FUZZ_CHECK(ReadFuzzFile(run.ini, written), "the committed file is there");
    FUZZ_CHECK(written == run.plain.FileText(),
               "committed [" + Readable(written) + "]\nexpected [" + Readable(run.plain.FileText()) + "]");
    FUZZ_CHECK(!TemporaryFileLeft(run.directory), "no temporary file is left");
    std::string backup;
    bool has_backup = ReadFuzzFile(run.bak, backup);
    run.since_commit.clear();
    if (had_file && before == written) {
        // Bytes that would not change are not written: the backup stays as it was.
        FUZZ_CHECK(has_backup == had_backup && backup == backup_before, "an unchanged file is left alone");
    } else if (had_file) {
        FUZZ_CHECK(has_backup && backup == before, "the .BAK file holds the previous file");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    Run run;
    run.directory = FuzzDirectory();
    ClearFuzzDirectory();
    run.ini = run.directory + "FUZZ.INI";
    run.bak = run.directory + "FUZZ.BAK";
    // The name in any letter case and with any extension selects the same file.
    run.file = Text(run.directory + (data.ConsumeBool() ? "fuzz.cfg" : "Fuzz"));

    std::string contents = data.ConsumeRandomLengthString(4096);
    int kind = data.ConsumeIntegralInRange(0, 7);
    if (kind == 0) {
        // No file: the first commit makes it.
    } else if (kind == 1) {
        // A directory under the file's name: it is there, but it cannot be read as a file.
        MakeFuzzSubdirectory(run.ini);
        run.unreadable = true;
    } else {
        WriteFuzzFile(run.ini, contents);
        run.plain.Load(contents);
    }

    while (data.remaining_bytes() > 0) {
        int operation = data.ConsumeIntegralInRange(0, 7);
        if (operation == 7) {
            // Another run commits its own file meanwhile: the cache answers as before until
            // this run's commit carries its writes over to that file.
            if (run.unreadable) continue;
            // This run holds the file first: a read loads it when nothing has yet.
            CheckRead(run, "Settings", "MaxTagLines", "default");
            std::string others = data.ConsumeRandomLengthString(2048);
            WriteFuzzFile(run.ini, others);
            run.other = LinearIni();
            run.other.Load(others);
            run.other_committed = true;
            continue;
        }
        std::string section = Pick(data, kSections);
        std::string key = Pick(data, kKeys);
        std::string value = Pick(data, kValues);
        if (operation == 0) {
            CheckRead(run, section, key, value);
            continue;
        }
        if (operation == 1) {
            CheckInteger(run, section, key, data.ConsumeIntegral<std::int32_t>());
            continue;
        }
        if (operation == 2) {
            Commit(run);
            continue;
        }
        if (operation == 6) {
            // Another file's name drops the cache unwritten; the next operation loads the
            // file as it is on the disk.
            Text ignored;
            ReadIniString(run.store, Text(run.directory + "OTHER"), Text(section), Text(key), ignored, "");
            std::string on_disk;
            run.plain = LinearIni();
            if (!run.unreadable && ReadFuzzFile(run.ini, on_disk)) run.plain.Load(on_disk);
            run.since_commit.clear();
            run.other_committed = false;
            continue;
        }
        if (operation == 3) value = "NILL";  // deletes the entry
        if (operation == 4) key = value = "NILL";  // deletes the section
        if (IniUpperCase(Text(section)) == "NILL" && IniUpperCase(Text(key)) == "NILL" &&
            IniUpperCase(Text(value)) == "NILL") {
            Commit(run);
            continue;
        }
        int result = WriteIniString(run.store, run.file, Text(section), Text(key), Text(value));
        FUZZ_CHECK(result == -1, "a change is no commit");
        if (IniFileCannotHold(Text(section)) || IniFileCannotHold(Text(key)) ||
            IniFileCannotHold(Text(value)))
            continue;  // refused: nothing changes
        const std::string text_before = run.plain.FileText();
        run.plain.Write(Text(section), Text(key), Text(value));
        if (run.plain.FileText() != text_before) run.since_commit.push_back({Text(section), Text(key), Text(value)});
    }
    CheckAllReads(run);
    Commit(run);

    // The committed file, loaded again, answers as before; an unreadable one is still
    // unreadable, and the changes of the run are gone with its cache.
    ReleaseIniCache(run.store);
    if (run.unreadable) run.plain = LinearIni();
    CheckAllReads(run);
    if (!run.unreadable) {
        LinearIni reloaded;
        std::string written;
        ReadFuzzFile(run.ini, written);
        reloaded.Load(written);
        FUZZ_CHECK(reloaded.lines == run.plain.lines, "the committed file holds the same lines");
    }
    return 0;
}
