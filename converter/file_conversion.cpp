#include "converter/file_conversion.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "converter/input_segments.h"
#include "platform/files/file_identity.h"
#include "platform/files/files.h"
#include "platform/files/find.h"
#include "platform/files/replace_file.h"
#include "platform/files/text_file.h"
#include "platform/files/untyped_file.h"
#include "platform/process/runtime.h"
#include "platform/terminal/console.h"
#include "util/file_refusal.h"
#include "util/paths.h"
#include "util/strings.h"

namespace {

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
            // Under its own name it is a match (the keyword file's extension is never NEW);
            // under another, a second name or a link leads to that file.
            if (UpperCase(file.name) == output_upper)
                ReportLine({"\xFE Skipping: ", name, " (", output, " is one of the files to convert)"});
            else
                ReportLine({"\xFE Skipping: ", name, " (", output, " is the same file as ", file.name, ")"});
            return false;
        }
    }
    return true;
}

// The files of one conversion, as a failure names them.
struct ConversionNames {
    const Text& input;
    const Text& output;
};

int WriteConverted(DosFile& output, const SegmentBatch& batch) {
    for (std::size_t i = 0; i < batch.part_count; ++i) {
        const std::string& converted = batch.parts[i].converted;
        int result = DosWrite(output, converted.data(), static_cast<std::uint32_t>(converted.size()));
        if (result != kDosOk) return result;
    }
    return kDosOk;
}

// The lines of the input converted into the output, with the line end of ends after each
// (of the first line end when ends_known is not set). False when a line of the input ends
// otherwise and ends is no CR LF: a file of mixed line ends is written with CR LF, so the
// caller begins again with those. A failed read or write ends the program only once the
// threads are done with the segment at hand.
bool ConvertLines(ConverterRun& run, InputSegments& input, DosFile& output, const ConversionNames& names, LineEnds& ends,
                  bool ends_known, LineCounts& totals) {
    SegmentBatch* converted = &run.batches[0];
    SegmentBatch* waiting = &run.batches[1];
    CheckFile(NextSegment(input, converted->lines), "cannot read ", names.input.View());
    if (converted->lines.empty()) return true;
    if (!ends_known) ends = FirstLineEnds(converted->lines);
    const std::string_view line_end = LineEndText(ends);
    StartConversion(run.workers, run.search, *converted, line_end);
    int read = NextSegment(input, waiting->lines);
    FinishConversion(run.workers, *converted);
    CheckFile(read, "cannot read ", names.input.View());

    while (true) {
        SegmentBatch& done = *converted;
        SegmentBatch& next = *waiting;
        const bool more = !next.lines.empty();
        if (more) StartConversion(run.workers, run.search, next, line_end);
        const bool mixed = ends != LineEnds::kCrLf && (done.ends_met & ~BitOf(ends)) != 0;
        int written = kDosOk;
        if (!mixed) {
            AddLineCounts(totals, done.counts);
            written = WriteConverted(output, done);
            if (written == kDosOk && more) read = NextSegment(input, done.lines);
        }
        if (more) FinishConversion(run.workers, next);
        CheckFile(written, "cannot write ", names.output.View());
        CheckFile(read, "cannot read ", names.input.View());
        if (mixed) return false;
        if (!more) return true;
        std::swap(converted, waiting);
    }
}

void ConvertFile(ConverterRun& run, const Text& name, const Text& output) {
    ReportLine({"\xFE Processing: ", name, " to ", output});

    InputSegments input;
    const ConversionNames names{name, output};
    CheckFile(OpenSegments(name.View(), input), "cannot open ", name.View());
    // The NEW file is written under a name of its own beside its place until it is whole: an
    // end of the program before that erases it, and the previous NEW file stays.
    FileBeside unfinished;
    CheckFile(CreateFileBeside(output.View(), unfinished), "cannot create ", output.View());
    DosFile& converted = unfinished.file;

    // The NEW file takes the line ends of its input, known from its first line end on.
    LineEnds ends = LineEnds::kCrLf;
    // What the console tells of the file after its conversion.
    LineCounts totals;
    if (!ConvertLines(run, input, converted, names, ends, false, totals)) {
        ends = LineEnds::kCrLf;
        totals = LineCounts();
        CheckFile(RewindSegments(input), "cannot read ", name.View());
        CheckFile(DosSeek(converted, 0), "cannot write ", output.View());
        CheckFile(DosTruncate(converted), "cannot write ", output.View());
        ConvertLines(run, input, converted, names, ends, true, totals);
    }
    CheckFile(CloseSegments(input), "cannot read ", name.View());
    // The whole NEW file takes its name in one step (the commit erases it when it cannot).
    CheckFile(CommitFileBeside(unfinished), "cannot write ", output.View());

    if (totals.stopped_lines > 0) {
        ConsoleWriteLine(("\xFE Warning: the keywords bring each other back in " + IntToStr(totals.stopped_lines) +
                          " line(s), the first is line " + IntToStr(totals.first_stopped) +
                          "; they were written as they stood when the conversion was stopped")
                             .View());
    }
    if (input.more_after_mark)
        ReportLine({"\xFE ", name, ": bytes follow its end-of-file mark (1Ah); the conversion stopped at the mark"});
    // Told in the words of the sorter, which cuts such lines alike.
    if (totals.cut_lines > 0) {
        ReportLine({"\xFE ", name, ": ", IntToStr(totals.cut_lines),
                    totals.cut_lines == 1 ? " line longer than 255 characters, cut to its first 255"
                                          : " lines longer than 255 characters, cut to their first 255"});
    }
}

}  // namespace

void ConvertMatches(ConverterRun& run, const Text& pattern, const Text& keyword_file) {
    // A name without wildcards is the file the user means: what is no file to read is refused.
    if (pattern.View().find_first_of("*?") == std::string_view::npos)
        if (const Text why = RefusalOf(pattern.View()); !why.empty()) ConverterError(pattern.View(), why.View());
    std::vector<Text> matches;
    // A search gives bare names: each is named with the pattern's directory, so that the file
    // converted, and its NEW file beside it, are the ones found there.
    Text directory = SplitPath(pattern).directory;
    SearchRec search;
    for (int result = FindFirst(pattern.View(), kAttrArchive, search); result == 0;
         result = FindNext(search)) {
        Text match;
        if (JoinPathWhole(directory.View(), search.name.View(), match)) {
            matches.push_back(match);
        } else {
            ReportLine({"\xFE Skipping: ", directory.View(), search.name.View(),
                        " (its path would be longer than 255 characters)"});
        }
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
        ConvertFile(run, name, output);
        written.push_back({output, name});
    }
}
