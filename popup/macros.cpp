#include "popup/macros.h"

#include "platform/process/host.h"
#include "util/calendar.h"
#include "util/strings.h"
#include "util/transforms.h"
#include "util/version.h"

const char* const MacroNames[kMacroCount + 1] = {
    kVersionText,     "{FIRSTNAME}",   "{LASTNAME}",     "{FULLNAME}",      "{SUBJECT}",
    "{CURRENTTIME}",  "{CURRENTDATE}", "{INITIAL}",      "{QUOTE}",         "{DEF}",
    "{YOURTOWN}",     "{YOURCOUNTRY}", "{YOU}",          "{YOURADDRESS}",   "{YOUREMAIL}",
    "{YOURINITIAL}",  "{YOURHOMEPAGE}", "{RANDOM}",      "{YEAR}",          "{MONTH}",
    "{DAY}",          "{YOURFIRSTNAME}", "{YOURLASTNAME}", "{MILLENIUM}",   "{ZONE}",
    "{YOURZONE}",     "{FULLDATE}",    "{ADDRESS}",
};

namespace {

constexpr int kRandomEntry = 17;


bool Contains(const Text& upper_text, int entry) {
    return Pos(std::string_view(MacroNames[entry]), upper_text) > 0;
}

// Entries whose values lead back to themselves through the names in the values ({DEF} in Def,
// or two values naming each other). Such an entry is expanded once per text; a name of it
// that a value brings back stays as literal text, so that every expansion ends.
struct CycleSet {
    bool member[kMacroCount + 1] = {};
};

CycleSet FindCycles(const PopupRunRecord& run, const SettingsRecord& settings) {
    bool leads_to[kMacroCount + 1][kMacroCount + 1] = {};
    for (int from = 1; from <= kMacroCount; ++from) {
        if (from == kRandomEntry) {
            // The random value changes from one expansion to the next: any line it can be
            // counts, that is every loaded line but the first.
            for (int line = 1; line < run.RandomLines.Count; ++line) {
                Text upper = UpperCase(Text(run.RandomLines.Lines[line]));
                for (int to = 1; to <= kMacroCount; ++to)
                    if (Contains(upper, to)) leads_to[from][to] = true;
            }
            continue;
        }
        // The clock's values hold no braces; no need to read the clock here.
        if (from == 5) continue;
        Text upper = UpperCase(MacroValue(from, run, settings));
        for (int to = 1; to <= kMacroCount; ++to)
            if (Contains(upper, to)) leads_to[from][to] = true;
    }
    // Transitive closure over 27 entries.
    for (int via = 1; via <= kMacroCount; ++via)
        for (int from = 1; from <= kMacroCount; ++from)
            if (leads_to[from][via])
                for (int to = 1; to <= kMacroCount; ++to)
                    if (leads_to[via][to]) leads_to[from][to] = true;
    CycleSet cycles;
    for (int entry = 1; entry <= kMacroCount; ++entry) cycles.member[entry] = leads_to[entry][entry];
    return cycles;
}

int FindMacroExcept(const Text& text, const bool skipped[kMacroCount + 1]) {
    if (Pos('{', text) == 0 || Pos('}', text) == 0) return -1;
    Text upper = UpperCase(text);
    for (int entry = 1; entry <= kMacroCount; ++entry)
        if (!skipped[entry] && Contains(upper, entry)) return entry;
    return -1;
}

}  // namespace

Text MacroValue(int entry, const PopupRunRecord& run, const SettingsRecord& settings) {
    const MessageInfoRecord& message = run.MessageInfo;
    const RandomLinesRecord& random = run.RandomLines;
    const CalendarRecord& calendar = run.Calendar;
    const DayNumber today = calendar.Today;
    switch (entry) {
        case 1: return FirstWord(Text(message.Receiver));
        case 2: return LastName(Text(message.Receiver));
        case 3: return Text(message.Receiver);
        case 4: return Text(message.Subject);
        case 5: return TimeText(calendar.CountryInfo.time_separator);
        case 6: return DateText(today, false, calendar);
        case 7: return Initials(Text(message.Receiver));
        case 8: return IntToStr(run.Scan.QuotePercent) + "%";
        case 9: return settings.Def;
        case 10: return settings.YourTown;
        case 11: return settings.YourCountry;
        case 12: return settings.Name;
        case 13: return settings.Address;
        case 14: return settings.Email;
        case 15: return Initials(settings.Name);
        case 16: return settings.HomePage;
        case kRandomEntry:
            // One of the lines from the second to the last; with no lines loaded, nothing.
            if (random.Count <= 0) return Text();
            return Text(random.Lines[Random(random.Count - 1) + 1]);
        case 18: return IntToStr(YearOf(today));
        case 19: return Trim(MonthName(today, calendar.NameLanguage), ' ');
        case 20: return Trim(DayName(today, calendar.NameLanguage), ' ');
        case 21: return FirstWord(settings.Name);
        case 22: return LastName(settings.Name);
        case 23: return IntToStr(DaysToMillennium(today));
        case 24: return settings.ToZone;
        case 25: return settings.FromZone;
        case 26: return DateText(today, true, calendar);
        case 27: return Text(message.ReceiverAddress);
    }
    return Text();
}

int FindMacro(const Text& text) {
    const bool none[kMacroCount + 1] = {};
    return FindMacroExcept(text, none);
}

Text ExpandMacros(const Text& text, const PopupRunRecord& run, const SettingsRecord& settings,
                  bool* cut, RandomMacro random) {
    Text result = text;
    bool skipped[kMacroCount + 1] = {};
    skipped[kRandomEntry] = random == RandomMacro::kNamed;
    int entry = FindMacroExcept(result, skipped);
    if (entry == -1) return result;
    CycleSet cycles = FindCycles(run, settings);
    // Names formed from the text around a replacement could in theory still feed each other;
    // a generous bound on the number of replacements keeps even those finite.
    constexpr int kMaxReplacements = 1000;
    for (int replacements = 0; entry != -1 && replacements < kMaxReplacements; ++replacements) {
        Text value = MacroValue(entry, run, settings);
        result = ReplaceAll(result, Text(MacroNames[entry]), value, cut);
        if (cycles.member[entry]) skipped[entry] = true;
        entry = FindMacroExcept(result, skipped);
    }
    return result;
}
