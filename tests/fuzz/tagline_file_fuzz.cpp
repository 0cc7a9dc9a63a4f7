// The tagline-file loader on fuzzed files, against the plain line rule: the store holds the
// first MaxTagLines lines, tildes removed; the limit's box comes when the limit is reached;
// a shorter second file leaves no entry of the first behind; a save writes the entries that
// are not deleted, and a file loaded in part or with a line cut is never written.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "picker/tagline_file.h"
#include "picker/tagline_store.h"
#include "platform/pc/video.h"
#include "platform/terminal/keyboard.h"
#include "settings/settings.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::vector<std::string> ExpectedTaglines(const std::string& bytes,
                                          std::vector<std::size_t>& whole_lengths) {
    std::vector<std::string> lines = TaglineRuleLines(bytes, &whole_lengths);
    for (std::string& line : lines) std::erase(line, '~');
    return lines;
}

// The box waits for one key: the key is gone afterwards exactly when a box was shown.
bool KeyWasTaken() { return !BiosKeyWaiting(); }

std::string EntryText(TaglineStore& store, std::int32_t index) {
    Text text = "unread";
    ReadTagline(store, index, text);
    return text.Str();
}

// Loads the file and checks the store; returns the number of lines the file holds.
std::size_t LoadAndCheck(TaglineStore& store, const SettingsRecord& settings, const std::string& path,
                         const std::string* bytes, TaglineFileLoad& file) {
    const std::int32_t limit = settings.MaxTagLines;
    UseMemoryKeys("\r");
    file = LoadTaglineFile(store, Text(path), settings, CursorRecord{});
    bool box = KeyWasTaken();
    FUZZ_CHECK(!store.modified, "a load clears the modified flag");
    if (bytes == nullptr) {
        FUZZ_CHECK(box, "a file that cannot be opened is reported");
        FUZZ_CHECK(store.count == 0 && !file.unreadable, "a missing file loads as empty");
        FUZZ_CHECK(store.capacity == limit, "the store is made anew");
        return 0;
    }
    std::vector<std::size_t> whole_lengths;
    std::vector<std::string> expected = ExpectedTaglines(*bytes, whole_lengths);
    std::size_t loaded = std::min<std::size_t>(expected.size(), static_cast<std::size_t>(limit));
    bool cut = false;
    for (std::size_t i = 0; i < loaded; ++i) cut = cut || whole_lengths[i] > Text::kMax;
    FUZZ_CHECK(file.cut == cut, "the cut flag");
    FUZZ_CHECK(store.count == static_cast<std::int16_t>(loaded),
               "count " + std::to_string(store.count) + " for " + std::to_string(loaded) +
                   " in [" + Readable(*bytes) + "]");
    for (std::size_t i = 1; i <= loaded; ++i) {
        std::string entry = EntryText(store, static_cast<std::int32_t>(i));
        FUZZ_CHECK(entry == expected[i - 1], "entry " + std::to_string(i) + " [" + Readable(entry) +
                                                 "] for [" + Readable(expected[i - 1]) + "]");
    }
    FUZZ_CHECK(file.incomplete == (expected.size() > loaded), "the incomplete flag");
    FUZZ_CHECK(box == (loaded + 1 > static_cast<std::size_t>(limit)), "the limit's box");
    return expected.size();
}

void SaveAndCheck(TaglineStore& store, const SettingsRecord& settings, const std::string& path,
                  const std::string* before, TaglineFileLoad& file) {
    UseMemoryKeys("\r");
    bool refused = file.incomplete || file.cut || (before != nullptr && GoesOnAfterMark(*before));
    // The lines end as the file's did.
    const std::string end = before != nullptr ? PlainLineEnd(*before) : "\r\n";
    std::string expected;
    for (std::int32_t i = 1; i <= store.count; ++i) {
        std::string entry = EntryText(store, i);
        if (!PlainDeleted(entry)) expected += entry + end;
    }
    std::vector<std::string> names_before = FuzzDirectoryNames(FuzzDirectory());
    bool saved = SaveTaglineFile(store, file, settings);
    std::string after;
    bool there = ReadFuzzFile(path, after);
    if (refused) {
        FUZZ_CHECK(!saved && KeyWasTaken(), "a file loaded in part is not saved, and a box says so");
        FUZZ_CHECK(there && before != nullptr && after == *before, "the file stays whole");
    } else {
        FUZZ_CHECK(saved, "the save succeeds");
        FUZZ_CHECK(there && after == expected,
                   "saved [" + Readable(after) + "]\nexpected [" + Readable(expected) + "]");
    }
    std::vector<std::string> names_after = FuzzDirectoryNames(FuzzDirectory());
    if (before != nullptr || !saved) FUZZ_CHECK(names_after == names_before, "no file is left over");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const std::string& directory = FuzzDirectory();
    ClearFuzzDirectory();
    SettingsRecord settings;
    BiosSetVideoMode(3);
    // Small limits reach the limit's rules; now and then the usual one.
    settings.MaxTagLines = data.ConsumeIntegralInRange(0, 15) == 0 ? 2000 : data.ConsumeIntegralInRange(0, 40);
    bool second_missing = data.ConsumeIntegralInRange(0, 7) == 0;
    bool save_first = data.ConsumeBool();
    bool save_second = data.ConsumeBool();
    std::string first = data.ConsumeRandomLengthString(8192);
    std::string second = data.ConsumeRemainingBytesAsString();

    std::string first_path = directory + "FIRST.TAG";
    std::string second_path = directory + (second_missing ? "MISSING.TAG" : "SECOND.TAG");
    WriteFuzzFile(first_path, first);
    if (!second_missing) WriteFuzzFile(second_path, second);

    TaglineStore store;
    CreateTaglineStore(store, settings.MaxTagLines, static_cast<std::uint8_t>(settings.RevHigh), CursorRecord{});
    TaglineFileLoad file;
    LoadAndCheck(store, settings, first_path, &first, file);
    std::int16_t first_count = store.count;
    if (save_first) SaveAndCheck(store, settings, first_path, &first, file);

    LoadAndCheck(store, settings, second_path, second_missing ? nullptr : &second, file);
    // Nothing of the first file shows beyond the second's lines.
    for (std::int32_t i = store.count + 1; i <= first_count && i <= store.capacity; ++i)
        FUZZ_CHECK(EntryText(store, i).empty(), "entry " + std::to_string(i) + " of the first file is left");
    if (save_second) SaveAndCheck(store, settings, second_path, second_missing ? nullptr : &second, file);

    ReleaseTaglineStore(store);
    return 0;
}
