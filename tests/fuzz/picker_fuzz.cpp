// The picker fed fuzzed key streams over fuzzed tagline files, with every command in reach
// (edits, adds, deletes with their saves, the file chooser, the help, the four switches):
// it never chooses a deleted or blank tagline, the store's count stays within it, a file
// loaded only in part (beyond MaxTagLines, or with a line cut) is never written, no save
// writes a deleted tagline, no work file is left beside the tagline files, and a picker that
// ends gives the screen back as it was; the message that G takes taglines from is only read.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "picker/picker.h"
#include "picker/tagline_file.h"
#include "picker/tagline_store.h"
#include "picker/tagline_history.h"
#include "platform/pc/crt_window.h"
#include "platform/pc/video.h"
#include "settings/ini_store.h"
#include "settings/settings.h"
#include "tests/fuzz/fuzz_support.h"
#include "util/strings.h"

namespace {

const char* const kTaglineFiles[] = {"MAIN.TAG", "OTHER.TAG", "EMPTY.TAG"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const std::string& directory = FuzzDirectory();
    ClearFuzzDirectory();
    IniStore settings_file;
    CursorRecord cursor;
    SettingsRecord settings;
    settings.SettingsFile = Text(directory + "QUILO");
    BiosSetVideoMode(3);
    Window(1, 1, kScreenColumns, kScreenRows);
    TextAttr = 0x07;
    std::srand(1);

    settings.MaxTagLines = data.ConsumeIntegralInRange(0, 7) == 0 ? 2000 : data.ConsumeIntegralInRange(0, 30);
    settings.AllowLongTaglines = data.ConsumeBool();
    settings.LearnMode = data.ConsumeBool();
    settings.MsgScan = data.ConsumeBool();
    settings.Tearline = data.ConsumeBool();
    settings.TagWrap = data.ConsumeIntegralInRange(1, 255);
    settings.Rev = data.ConsumeIntegral<std::uint8_t>();
    settings.RevBar = data.ConsumeIntegral<std::uint8_t>();
    settings.RevHigh = data.ConsumeIntegral<std::uint8_t>();
    std::string files[3];
    files[0] = data.ConsumeRandomLengthString(3000);
    files[1] = data.ConsumeRandomLengthString(1000);
    std::string message = data.ConsumeRandomLengthString(1000);
    std::string keys = data.ConsumeRemainingBytesAsString();

    for (int i = 0; i < 3; ++i) WriteFuzzFile(directory + kTaglineFiles[i], files[i]);
    WriteFuzzFile(directory + "MSG.TXT", message);
    // A directory among the names the chooser lists: it is no tagline file.
    MakeFuzzSubdirectory(directory + "SUB.TAG");
    std::vector<std::string> names = FuzzDirectoryNames(directory);

    FillScreenWithPattern(static_cast<unsigned>(size));
    std::string screen_before = ScreenBytes();
    UseMemoryKeys(keys);
    TaglineStore store;
    TaglineHistory history = HistoryBeside(settings.SettingsFile);
    Text chosen;
    bool ended = false;
    try {
        chosen = RunPicker({store, history, settings, settings_file, cursor, Text(directory + "MSG.TXT")},
                           Text(directory + "MAIN.TAG"), 1, 5, 80, 18,
                           static_cast<std::uint8_t>(settings.Rev),
                           static_cast<std::uint8_t>(settings.RevBar), "AREA")
                     .tagline;
    } catch (const KeysEnded&) {
        ended = true;
    }
    std::string where = "keys [" + Readable(keys) + "]";

    FUZZ_CHECK(store.count >= 0 && store.count <= store.capacity, "the store's count " + where);
    if (!ended) {
        FUZZ_CHECK(chosen.empty() || (!Trim(chosen).empty() && !PlainDeleted(chosen.Str())),
                   "chose [" + Readable(chosen.Str()) + "] " + where);
        FUZZ_CHECK(ScreenBytes() == screen_before, "the screen is given back " + where);
    }
    // The filter's earlier queries are a file of the run's own beside the settings file.
    std::vector<std::string> names_after = FuzzDirectoryNames(directory);
    std::erase(names_after, std::string("QUILO.QRY"));
    FUZZ_CHECK(names_after == names, "no file is left beside the taglines " + where);
    std::string message_after;
    FUZZ_CHECK(ReadFuzzFile(directory + "MSG.TXT", message_after) && message_after == message,
               "the message is only read " + where);
    std::int32_t limit = TaglineCapacity(settings.MaxTagLines);
    for (int i = 0; i < 3; ++i) {
        std::string after;
        FUZZ_CHECK(ReadFuzzFile(directory + kTaglineFiles[i], after), "the file is there " + where);
        if (after == files[i]) continue;
        std::vector<std::size_t> whole_lengths;
        std::vector<std::string> lines = TaglineRuleLines(files[i], &whole_lengths);
        bool in_part = lines.size() > static_cast<std::size_t>(limit);
        for (std::size_t line = 0; line < lines.size() && !in_part; ++line)
            in_part = whole_lengths[line] > Text::kMax;
        FUZZ_CHECK(!in_part, std::string(kTaglineFiles[i]) + " was loaded in part and written " + where);
        for (const std::string& line : TaglineRuleLines(after))
            FUZZ_CHECK(!PlainDeleted(line), "a deleted tagline saved " + where);
    }
    ReleaseTaglineStore(store);
    return 0;
}
