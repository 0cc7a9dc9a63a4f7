#include "popup/message_scan.h"

#include "platform/files/text_file.h"
#include "platform/process/runtime.h"
#include "popup/run_state.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/transforms.h"

bool ScanMessage(const Text& path) {
    TextFile file;
    CheckIo(TextOpenRead(path.View(), file));
    QuotedLineCount = 0;
    TextLineCount = 0;
    bool origin_line = false;
    while (!TextEof(file)) {
        Text line;
        CheckIo(TextReadLine(file, line));
        if (Pos('>', Copy(line, 1, 10)) > 0) ++QuotedLineCount;
        Text trimmed = Trim(line, ' ');
        if (!trimmed.empty()) ++TextLineCount;
        // Set anew for every line: only the last line of the file decides.
        origin_line = UpperCase(Copy(trimmed, 1, 4)) == "* OR";
    }
    CheckIo(TextClose(file));
    // A message without text lines has no quoted share.
    QuotePercent = TextLineCount == 0 ? 0 : Percentage(QuotedLineCount, TextLineCount);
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

void LoadRandomLines(const Text& path) {
    RandomLineCount = 0;
    for (auto& entry : RandomLines) entry.Clear();
    if (!FileExists(path)) return;
    TextFile file;
    CheckIo(TextOpenRead(path.View(), file));
    while (!TextEof(file) && RandomLineCount < kRandomLineSlots) {
        Text line;
        CheckIo(TextReadLine(file, line));
        // Only the first 40 characters of a line are read.
        line = Copy(line, 1, 40);
        if (IsUsableRandomLine(line)) RandomLines[RandomLineCount++] = TrimLeft(line, ' ');
    }
    CheckIo(TextClose(file));
}
