#include "converter/file_conversion.h"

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

}  // namespace

void ConvertFile(const Text& name) {
    Text output = ChangeExt(name, "NEW");
    // Names are matched without regard to case, so foo.new is its own output FOO.NEW too.
    if (UpperCase(output) == UpperCase(name)) {
        ConsoleWriteLine(("\xFE Skipping: " + name + " (its extension is NEW already)").View());
        return;
    }
    // Written in parts: a host name may be long enough for the joined line to pass 255.
    ConsoleWrite("\xFE Processing: ");
    ConsoleWrite(name.View());
    ConsoleWrite(" to ");
    ConsoleWriteLine(output.View());

    TextFile input;
    TextFile converted;
    CheckIo(TextOpenRead(name.View(), input, kFileBufferSize));
    CheckIo(TextCreate(output.View(), converted, kFileBufferSize));

    Text line;
    long line_number = 0;
    long stopped_lines = 0;
    long first_stopped = 0;
    while (!TextEof(input)) {
        CheckIo(TextReadLine(input, line, LineRule::kTagline));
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

void ConvertMatches(const Text& pattern) {
    std::vector<Text> matches;
    SearchRec search;
    for (int result = FindFirst(pattern.View(), kAttrArchive, search); result == 0;
         result = FindNext(search)) {
        matches.push_back(search.name);
    }
    for (const Text& name : matches) ConvertFile(name);
}
