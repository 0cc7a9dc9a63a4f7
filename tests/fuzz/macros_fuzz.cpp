// ExpandMacros with fuzzed texts, settings, message fields, random lines, calendar day and
// country: it always ends, the result is a text, and it is what the plain expansion gives step
// by step (the lowest macro present replaced by its value with ReplaceAll, then the search
// from the start again) wherever those steps end without expanding a macro twice, or no value
// holds a brace at all. The values themselves are the macro table's, checked case by case in
// the unit tests.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "popup/macros.h"
#include "popup/run_record.h"
#include "settings/settings.h"
#include "tests/fuzz/fuzz_support.h"
#include "util/calendar.h"
#include "util/country.h"
#include "util/strings.h"
#include "util/transforms.h"

namespace {

int PlainFind(const Text& text) {
    if (Pos('{', text) == 0 || Pos('}', text) == 0) return -1;
    Text upper = UpperCase(text);
    for (int entry = 1; entry <= kMacroCount; ++entry)
        if (Pos(UpperCase(Text(MacroNames[entry])), upper) > 0) return entry;
    return -1;
}

struct PlainExpansion {
    Text text;
    bool ended = false;
    bool expanded_twice = false;
};

// The plain steps, given up where their result would not be compared: at a second
// expansion of a macro when values hold braces, and after a bound that brace-free values
// (each step takes two braces away for good) never reach.
PlainExpansion PlainExpand(const Text& start, bool values_have_braces, const PopupRunRecord& run,
                           const SettingsRecord& settings) {
    PlainExpansion result;
    result.text = start;
    int count[kMacroCount + 1] = {};
    for (int step = 0; step < 200; ++step) {
        int entry = PlainFind(result.text);
        if (entry == -1) {
            result.ended = true;
            return result;
        }
        if (++count[entry] > 1) result.expanded_twice = true;
        if (result.expanded_twice && values_have_braces) return result;
        result.text = ReplaceAll(result.text, Text(MacroNames[entry]), MacroValue(entry, run, settings));
    }
    return result;
}

bool HasBrace(std::string_view text) {
    return text.find('{') != std::string_view::npos || text.find('}') != std::string_view::npos;
}

bool AnyValueHasBrace(const PopupRunRecord& run, const SettingsRecord& settings) {
    const MessageInfoRecord& message = run.MessageInfo;
    const std::string_view fields[] = {message.Receiver, message.Subject,
                                       message.ReceiverAddress, settings.Def,
                                       settings.YourTown, settings.YourCountry, settings.Name,
                                       settings.Address, settings.Email, settings.HomePage,
                                       settings.ToZone, settings.FromZone};
    for (std::string_view field : fields)
        if (HasBrace(field)) return true;
    for (int line = 0; line < run.RandomLines.Count; ++line)
        if (HasBrace(run.RandomLines.Lines[line])) return true;
    const CountryRecord& country = run.Calendar.CountryInfo;
    const char separators[] = {country.date_separator, country.time_separator};
    return HasBrace(std::string_view(separators, 2));
}

// Texts full of macro names, so that the fuzzer does not have to find every name itself.
std::string FieldText(FuzzedDataProvider& data, std::size_t longest) {
    std::string text;
    int parts = data.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < parts; ++i) {
        if (data.ConsumeBool()) text += MacroNames[data.ConsumeIntegralInRange(1, kMacroCount)];
        else text += data.ConsumeRandomLengthString(longest);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    SettingsRecord settings;
    PopupRunRecord run;
    CalendarRecord& calendar = run.Calendar;
    calendar.Today = data.ConsumeIntegralInRange(DateToDay(1, 1, 1980), DateToDay(31, 12, 2107));
    calendar.NameLanguage = data.ConsumeIntegralInRange(1, 6);
    calendar.CountryInfo.date_order = data.ConsumeIntegralInRange(0, 2);
    calendar.CountryInfo.date_separator = data.ConsumeIntegral<char>();
    calendar.CountryInfo.time_separator = data.ConsumeIntegral<char>();
    const char time_separator = calendar.CountryInfo.time_separator;
    run.Scan.QuotePercent = data.ConsumeIntegral<std::int16_t>();
    run.RandomLines.Count = data.ConsumeIntegralInRange<std::int16_t>(0, kRandomLineSlots);
    unsigned seed = data.ConsumeIntegral<unsigned>();

    Text text(FieldText(data, 255));
    run.MessageInfo.Receiver = FieldText(data, 40);
    run.MessageInfo.Subject = FieldText(data, 70);
    run.MessageInfo.ReceiverAddress = FieldText(data, 20);
    settings.Def = FieldText(data, 80);
    settings.YourTown = FieldText(data, 40);
    settings.YourCountry = FieldText(data, 40);
    settings.Name = FieldText(data, 40);
    settings.Address = FieldText(data, 40);
    settings.Email = FieldText(data, 40);
    settings.HomePage = FieldText(data, 40);
    settings.ToZone = FieldText(data, 20);
    settings.FromZone = FieldText(data, 20);
    for (int line = 0; line < kRandomLineSlots; ++line) run.RandomLines.Lines[line] = FieldText(data, 40);

    Text time_before = TimeText(time_separator);
    std::srand(seed);
    Text result = ExpandMacros(text, run, settings);
    Text time_after = TimeText(time_separator);
    FUZZ_CHECK(result.size() <= Text::kMax, "a text");

    bool braces = AnyValueHasBrace(run, settings);
    std::srand(seed);
    PlainExpansion plain = PlainExpand(text, braces, run, settings);
    Text time_model = TimeText(time_separator);
    if (!plain.ended || (braces && plain.expanded_twice)) return 0;
    // The clock went on during either expansion: their times differ, nothing to compare.
    if (!(time_before == time_after) || !(time_after == time_model)) return 0;
    FUZZ_CHECK(plain.text == result, "[" + Readable(text.Str()) + "] gave [" +
                                         Readable(result.Str()) + "] for [" +
                                         Readable(plain.text.Str()) + "]");
    return 0;
}
