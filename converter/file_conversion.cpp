#include "converter/file_conversion.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "converter/input_segments.h"
#include "converter/segment_conversion.h"
#include "platform/console.h"
#include "platform/file_identity.h"
#include "platform/files.h"
#include "platform/replace_file.h"
#include "platform/runtime.h"
#include "util/paths.h"
#include "util/strings.h"

namespace {

constexpr int kConversionThreads = 1;

// What the console tells of a file after its conversion.
struct FileTotals {
    long lines = 0;
    long cut_lines = 0;
    long stopped_lines = 0;
    long first_stopped = 0;
};

std::uint8_t BitOf(LineEnds ends) {
    switch (ends) {
        case LineEnds::kLf: return kLfBit;
        case LineEnds::kCr: return kCrBit;
        case LineEnds::kCrLf: break;
    }
    return kCrLfBit;
}

// A NEW file this run has written, and the match it was made from.
struct WrittenNew {
    Text output;
    Text input;
};

// A file that no NEW file of the run may replace: the keyword file and every match.
struct KeptFile {
    Text name;
    FileIdentity identity;
};

// The NEW file being written, under its temporary name beside its place until it is whole:
// an end of the program before that erases it, and the previous NEW file stays.
std::string UnfinishedNew;

void EraseUnfinishedNew() {
    if (!UnfinishedNew.empty()) DosErase(UnfinishedNew);
    UnfinishedNew.clear();
}

// One console line from its parts: host names may be long enough for the joined line to
// pass 255 characters, and every name is shown whole.
void ReportLine(std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) ConsoleWrite(part);
    ConsoleWriteLine("");
}

// The NEW file a match would be converted to, or false after the line that tells why the
// match is skipped.
bool ChooseOutput(const Text& name, const std::vector<WrittenNew>& written, const std::vector<KeptFile>& kept,
                  Text& output) {
    if (!ChangeExtWhole(name, "NEW", output)) {
        ReportLine({"\xFE Skipping: ", name, " (its NEW name would be longer than 255 characters)"});
        return false;
    }
    // Names are matched without regard to case, so foo.new is its own output FOO.NEW too.
    Text output_upper = UpperCase(output);
    if (output_upper == UpperCase(name)) {
        ReportLine({"\xFE Skipping: ", name, " (its extension is NEW already)"});
        return false;
    }
    for (const WrittenNew& earlier : written) {
        if (UpperCase(earlier.output) == output_upper) {
            ReportLine({"\xFE Skipping: ", name, " (", earlier.input, " was converted to ", earlier.output,
                        " in this run)"});
            return false;
        }
    }
    // An existing NEW file that is the input or the keyword file under another name or
    // through a link: replacing it would replace them.
    FileIdentity identity;
    if (DosFileIdentity(output.View(), identity) != kDosOk) return true;
    for (const KeptFile& file : kept) {
        if (file.identity == identity) {
            ReportLine({"\xFE Skipping: ", name, " (", output, " is the same file as ", file.name, ")"});
            return false;
        }
    }
    return true;
}

// The lines of the input converted into the output, with line_end after each. False when
// a line of the input ends otherwise and line_end is no CR LF: a file of mixed line ends
// is written with CR LF, so the caller begins again with those.
bool ConvertLines(InputSegments& input, DosFile& output, LineEnds& ends, bool ends_known, FileTotals& totals) {
    std::string_view line_end = LineEndText(ends);
    SegmentResult segment;
    std::string_view lines;
    for (CheckIo(NextSegment(input, lines)); !lines.empty(); CheckIo(NextSegment(input, lines))) {
        if (!ends_known) {
            ends = FirstLineEnds(lines);
            line_end = LineEndText(ends);
            ends_known = true;
        }
        ConvertSegment(lines, line_end, kConversionThreads, segment);
        if (ends != LineEnds::kCrLf && (segment.ends_met & ~BitOf(ends)) != 0) return false;
        if (segment.stopped_lines > 0 && totals.stopped_lines == 0)
            totals.first_stopped = totals.lines + segment.first_stopped;
        totals.stopped_lines += segment.stopped_lines;
        totals.cut_lines += segment.cut_lines;
        totals.lines += segment.lines;
        for (const std::string& converted : segment.converted)
            CheckIo(DosWrite(output, converted.data(), static_cast<std::uint32_t>(converted.size())));
    }
    return true;
}

void ConvertFile(const Text& name, const Text& output) {
    ReportLine({"\xFE Processing: ", name, " to ", output});

    InputSegments input;
    DosFile converted;
    CheckIo(OpenSegments(name.View(), input));
    std::string temporary;
    CheckIo(CreateFileBeside(output.View(), temporary));
    UnfinishedNew = temporary;
    CheckIo(DosOpen(temporary, FileMode::kWrite, converted));

    // The NEW file takes the line ends of its input, known from its first line end on.
    LineEnds ends = LineEnds::kCrLf;
    FileTotals totals;
    if (!ConvertLines(input, converted, ends, false, totals)) {
        ends = LineEnds::kCrLf;
        totals = FileTotals();
        CheckIo(RewindSegments(input));
        CheckIo(DosSeek(converted, 0));
        CheckIo(DosTruncate(converted));
        ConvertLines(input, converted, ends, true, totals);
    }
    CheckIo(CloseSegments(input));
    CheckIo(DosClose(converted));
    // The whole NEW file takes its name in one step (ReplaceFile erases it when it cannot).
    UnfinishedNew.clear();
    CheckIo(ReplaceFile(temporary, output.View()));

    if (totals.stopped_lines > 0) {
        ConsoleWriteLine(("\xFE Warning: the keywords bring each other back in " + IntToStr(totals.stopped_lines) +
                          " line(s), the first is line " + IntToStr(totals.first_stopped) +
                          "; they were written as they stood when the conversion was stopped")
                             .View());
    }
    // Told in the words of the sorter, which cuts such lines alike.
    if (totals.cut_lines > 0) {
        ReportLine({"\xFE ", name, ": ", IntToStr(totals.cut_lines),
                    totals.cut_lines == 1 ? " line longer than 255 characters, cut to its first 255"
                                          : " lines longer than 255 characters, cut to their first 255"});
    }
}

}  // namespace

void ConvertMatches(const Text& pattern, const Text& keyword_file) {
    AddExitHook(EraseUnfinishedNew);
    std::vector<Text> matches;
    SearchRec search;
    for (int result = FindFirst(pattern.View(), kAttrArchive, search); result == 0;
         result = FindNext(search)) {
        matches.push_back(search.name);
    }
    std::vector<KeptFile> kept;
    std::vector<Text> names = matches;
    names.push_back(keyword_file);
    for (const Text& name : names) {
        KeptFile file{name, {}};
        // A file gone since the search has nothing to keep; its conversion tells.
        if (DosFileIdentity(name.View(), file.identity) == kDosOk) kept.push_back(file);
    }

    std::vector<WrittenNew> written;
    for (const Text& name : matches) {
        Text output;
        if (!ChooseOutput(name, written, kept, output)) continue;
        ConvertFile(name, output);
        written.push_back({output, name});
    }
}
