#include "converter/file_conversion.h"

#include <initializer_list>
#include <string_view>
#include <vector>

#include "converter/line_conversion.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "util/paths.h"
#include "util/strings.h"

namespace {

// Tagline files are read and written in large blocks; the lines themselves are short.
constexpr std::size_t kFileBufferSize = 1 << 16;

// A NEW file this run has written, and the match it was made from.
struct WrittenNew {
    Text output;
    Text input;
};

// One console line from its parts: host names may be long enough for the joined line to
// pass 255 characters, and every name is shown whole.
void ReportLine(std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) ConsoleWrite(part);
    ConsoleWriteLine("");
}

// The NEW file a match would be converted to, or false after the line that tells why the
// match is skipped.
bool ChooseOutput(const Text& name, const std::vector<WrittenNew>& written, Text& output) {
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
    return true;
}

void ConvertFile(const Text& name, const Text& output) {
    ReportLine({"\xFE Processing: ", name, " to ", output});

    TextFile input;
    TextFile converted;
    CheckIo(TextOpenRead(name.View(), input, kFileBufferSize));
    CheckIo(TextCreate(output.View(), converted, kFileBufferSize));

    Text line;
    long line_number = 0;
    long stopped_lines = 0;
    long first_stopped = 0;
    while (!TextEof(input)) {
        CheckIo(TextReadLine(input, line));
        ++line_number;
        LineOutcome outcome;
        Text result = ConvertLine(line, outcome);
        if (outcome == LineOutcome::kStopped) {
            if (stopped_lines == 0) first_stopped = line_number;
            ++stopped_lines;
        }
        CheckIo(TextWriteLine(converted, result.View()));
    }
    CheckIo(TextClose(input));
    CheckIo(TextClose(converted));

    if (stopped_lines > 0) {
        ConsoleWriteLine(("\xFE Warning: the keywords bring each other back in " + IntToStr(stopped_lines) +
                          " line(s), the first is line " + IntToStr(first_stopped) +
                          "; they were written as they stood when the conversion was stopped")
                             .View());
    }
}

}  // namespace

void ConvertMatches(const Text& pattern) {
    std::vector<Text> matches;
    SearchRec search;
    for (int result = FindFirst(pattern.View(), kAttrArchive, search); result == 0;
         result = FindNext(search)) {
        matches.push_back(search.name);
    }
    std::vector<WrittenNew> written;
    for (const Text& name : matches) {
        Text output;
        if (!ChooseOutput(name, written, output)) continue;
        ConvertFile(name, output);
        written.push_back({output, name});
    }
}
