#include "popup/message_scan.h"

#include "platform/files/text_file.h"
#include "platform/process/runtime.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/transforms.h"

bool ScanMessage(const Text& path, MessageScanRecord& scan) {
    TextFile file;
    CheckIo(TextOpenRead(path.View(), file));
    scan.QuotedLineCount = 0;
    scan.TextLineCount = 0;
    bool origin_line = false;
    while (!TextEof(file)) {
        Text line;
        CheckIo(TextReadLine(file, line));
        if (Pos('>', Copy(line, 1, 10)) > 0) ++scan.QuotedLineCount;
        Text trimmed = Trim(line, ' ');
        if (!trimmed.empty()) ++scan.TextLineCount;
        // Set anew for every line: only the last line of the file decides.
        origin_line = UpperCase(Copy(trimmed, 1, 4)) == "* OR";
    }
    CheckIo(TextClose(file));
    // A message without text lines has no quoted share.
    scan.QuotePercent = scan.TextLineCount == 0 ? 0 : Percentage(scan.QuotedLineCount, scan.TextLineCount);
    return origin_line;
}

namespace {

// A usable line is no comment and has no blank as its second character. Lines shorter than
// two characters are skipped: they hold no saying.
bool IsUsableRandomLine(const Text& line) {
    if (line.size() < 2) return false;
    if (line[0] == '%' || line[0] == ';') return false;
    return line[1] != ' ';
}

}  // namespace

void LoadRandomLines(const Text& path, RandomLinesRecord& lines) {
    lines = RandomLinesRecord{};
    if (!FileExists(path)) return;
    TextFile file;
    CheckIo(TextOpenRead(path.View(), file));
    while (!TextEof(file) && lines.Count < kRandomLineSlots) {
        Text line;
        CheckIo(TextReadLine(file, line));
        // Only the first 40 characters of a line are read.
        line = Copy(line, 1, 40);
        if (IsUsableRandomLine(line)) lines.Lines[lines.Count++] = TrimLeft(line, ' ');
    }
    CheckIo(TextClose(file));
}
