#include "picker/picker_draw.h"

#include "picker/filter_frame.h"
#include "picker/tagline_text.h"
#include "screen/attributes.h"
#include "screen/cells.h"
#include "screen/frames.h"
#include "screen/keys.h"
#include "screen/regions.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/transforms.h"

namespace {

constexpr int kFileNameColumns = 13;
constexpr std::uint8_t kWhite = 15;
constexpr char kFlagOff = '\xC4';  // the frame's horizontal line
constexpr const char* kWarningMark = "~*Warning*~";

void DrawFlag(char letter, bool on, int column, int row, std::uint8_t attr) {
    if (on)
        WriteAt(Text(std::string_view(&letter, 1)), column, row, MakeAttr(kWhite, BgOf(attr)));
    else
        WriteAt(Text(std::string_view(&kFlagOff, 1)), column, row, attr);
}

}  // namespace

void DrawPickerPage(PickerState& picker) {
    const std::int32_t top = picker.list.TopIndex;
    const std::int32_t count = ListedCount(picker.filter, picker.store);
    int row = picker.y1;
    for (std::int32_t i = top; i <= top + picker.page; ++i, ++row) {
        // Rows below the last entry are left as they are.
        if (i > count) continue;
        Text tagline;
        ReadTagline(picker.store, ListedEntry(picker.filter, i), tagline);
        if (!picker.toggles.AllowLongTaglines &&
            static_cast<std::int32_t>(tagline.size()) > picker.settings.TagWrap)
            tagline = kWarningMark + tagline;
        // The tildes of the mark count among the W characters but take no cells: blanks fill
        // the cells they leave, so that nothing of the row drawn before stays at its end.
        const Text shown = FitWidth(Copy(tagline, picker.ColumnOffset, picker.width), picker.width);
        WriteHighlighted(shown + RepeatChar(' ', HighlightSwitches(shown)), picker.x1, row,
                         picker.attr);
    }
    MarkFilterMatches(picker);
}

void DrawCounterAndFlags(PickerState& picker) {
    // A filtered list counts its own positions, with "/" in place of "-", and the matches of
    // all taglines.
    Text counter = picker.filter.on
                       ? ZeroPad(ListCurrentIndex(picker.list, PickerListBounds(picker)), 4) + "/" +
                             ZeroPad(ListedCount(picker.filter, picker.store), 4) + " of " +
                             ZeroPad(picker.store.count, 4)
                       : ZeroPad(picker.CurrentIndex, 4) + "-" + ZeroPad(picker.store.count, 4);
    // A shorter counter than the last one gives the frame's line back behind it.
    const int cells = static_cast<int>(counter.size());
    if (cells < picker.counter_cells) counter += RepeatChar(kFlagOff, picker.counter_cells - cells);
    picker.counter_cells = cells;
    WriteAt(counter, picker.x1, picker.y1 - 1, picker.attr);
    const int row = picker.y2 + 1;
    const PickerToggles& toggles = picker.toggles;
    DrawFlag('L', toggles.AllowLongTaglines, picker.x2 - 3, row, picker.attr);
    DrawFlag('M', toggles.LearnMode, picker.x2 - 2, row, picker.attr);
    DrawFlag('T', toggles.Tearline, picker.x2 - 1, row, picker.attr);
    DrawFlag('S', toggles.MsgScan, picker.x2, row, picker.attr);
}

void DrawPreviewLine(const PickerState& picker) {
    const FrameCharacters& frame = FrameStyles[1];
    const int row = picker.y2 + 1;
    // The frame's own tees: the caption brackets of its style.
    WriteAt(RepeatChar(static_cast<char>(frame[7]), 1), picker.x1 - 1, row, picker.attr);
    WriteAt(RepeatChar(kFlagOff, picker.x2 - picker.x1 + 1), picker.x1, row, picker.attr);
    WriteAt(RepeatChar(static_cast<char>(frame[6]), 1), picker.x2 + 1, row, picker.attr);
    FrameCaption("Preview", kWhite, kCaptionTop, picker.x1 - 1, row, picker.x2 + 1, row,
                 picker.attr, 1);
}

void DrawTaglinePreview(const PickerState& picker) {
    if (picker.preview_rows == 0 || !picker.preview) return;
    std::vector<Text> lines;
    if (!IsDeletedTagline(picker.current_text) && !Trim(picker.current_text).empty())
        lines = picker.preview(picker.current_text, picker.toggles);
    // The whole interior, the list's last column too: a line is the marker and up to 75
    // characters by default.
    const int cells = picker.x2 - picker.x1 + 1;
    for (int i = 0; i < picker.preview_rows; ++i) {
        const Text line = i < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(i)] : Text();
        WriteAt(FitWidth(Copy(line, 1, cells), cells), picker.x1, picker.y2 + 2 + i, picker.attr);
    }
}

void ShowFileName(const Text& path, int x, int y, std::uint8_t attr) {
    // A host name longer than the 13 columns shows its first 13 characters, so that it never
    // runs over the frame.
    Text name = Copy(NameExtOf(path), 1, kFileNameColumns);
    // The centred name may be a column short of the field: nothing of a longer name stays.
    WriteAt(RepeatChar(' ', kFileNameColumns), x, y, attr);
    WriteCentred(UpperCase(Center(name, ' ', kFileNameColumns)), x, x + kFileNameColumns - 1, y,
                 attr);
}
