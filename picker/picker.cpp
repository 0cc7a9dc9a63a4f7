#include "picker/picker.h"

#include <algorithm>

#include "picker/filter_frame.h"
#include "picker/filter_query.h"
#include "picker/picker_draw.h"
#include "picker/picker_keys.h"
#include "picker/picker_mouse.h"
#include "platform/pc/video.h"
#include "platform/terminal/mouse.h"
#include "screen/bar.h"
#include "screen/cells.h"
#include "screen/frames.h"
#include "screen/keys.h"
#include "screen/regions.h"
#include "util/paths.h"
#include "util/version.h"

namespace {

// "F1", the four arrows, then the other keys, "^" for Ctrl; short enough to leave the flags
// their four columns at the right.
constexpr const char* kKeyBar =
    "F1 \x18\x19\x1B\x1A PgUp/PgDn Home/End ^Home/^End Space Tab / | G ^L Esc Enter";

constexpr int kFrameColumns = 80;
constexpr int kFrameTop = 5;
constexpr int kRowsBelowFrame = 7;
constexpr int kLeastListRows = 12;    // the list of the 80 x 25 screen
constexpr int kMostPreviewRows = 4;   // a tagline of 255 characters wrapped at 75

// The preview's rows in the frame Y1..Y2, under a line of their own below a list that keeps
// at least its rows of the 80 x 25 screen: none there.
int PreviewRowsIn(const PickerSurroundings& around, int Y1, int Y2) {
    if (!around.preview) return 0;
    const int spare = (Y2 - Y1 - 1) - kLeastListRows - 1;
    return std::clamp(spare, 0, kMostPreviewRows);
}

// What a key's step asks to be drawn, drawn.
void DrawPickerStep(PickerState& picker, PickerStep step) {
    if (step != PickerStep::kRedraw && step != PickerStep::kNewList) return;
    if (step == PickerStep::kNewList) ClearRect(picker.x1, picker.y1, picker.x2, picker.y2, picker.attr);
    DrawPickerPage(picker);
    picker.last_drawn_top = picker.list.TopIndex;
}

// The passes of the window until a tagline is chosen or the picker left: the index of the
// chosen entry, or -1.
std::int32_t PickerLoop(PickerState& picker) {
    for (;;) {
        BeginPickerPass(picker);
        BarSave bar;
        BarOn(picker.x1, picker.list.BarRow, picker.width, picker.bar_attr, bar);
        const KeyPress key = WaitKey();
        BarOff(bar);
        const PickerStep step = PickerKey(picker, key);
        if (step == PickerStep::kChosen) return picker.CurrentIndex;
        if (step == PickerStep::kLeft) return -1;
        DrawPickerStep(picker, step);
    }
}

}  // namespace

PickerFrame PickerFrameOnScreen() {
    PickerFrame frame;
    frame.X1 = (ScreenColumns() - kFrameColumns) / 2 + 1;
    frame.X2 = frame.X1 + kFrameColumns - 1;
    frame.Y1 = kFrameTop;
    frame.Y2 = ScreenRows() - kRowsBelowFrame;
    return frame;
}

PickerOutcome RunPicker(const PickerSurroundings& around, const Text& path, int X1, int Y1,
                        int X2, int Y2, std::uint8_t attr, std::uint8_t barAttr, const Text& area) {
    // The main window saves its corners moved outwards by 1: it casts no shadow.
    SavedRegion saved = SaveRegion(X1 - 1, Y1 - 1, X2 + 1, Y2 + 1);
    DrawFramedWindow(kVersionText, 15, kCaptionTop, X1, Y1, X2, Y2, attr, 1);
    ShowFileName(path, X2 - 14, Y1, attr);
    FrameCaption(kKeyBar, attr, kCaptionBottom, X1, Y1, X2, Y2, attr, 1);
    const SettingsRecord& settings = around.settings;
    CreateTaglineStore(around.store, settings.MaxTagLines, static_cast<std::uint8_t>(settings.RevHigh),
                       around.cursor);
    const int preview_rows = PreviewRowsIn(around, Y1, Y2);
    const int list_bottom = preview_rows > 0 ? Y2 - 2 - preview_rows : Y2 - 1;
    PickerState picker = StartPicker(around.store, around.history, settings, around.cursor, path,
                                     PickerListArea{X1 + 1, Y1 + 1, X2 - 1, list_bottom, attr, barAttr});
    picker.message_file = around.message_file;
    if (preview_rows > 0) {
        picker.preview = around.preview;
        picker.preview_rows = preview_rows;
        DrawPreviewLine(picker);
    }
    // The list's mouse, for the picker's time.
    WantMouseReports(true);
    std::int32_t index = PickerLoop(picker);
    WantMouseReports(false);
    SaveQueriesOfRun(picker);
    // Learn mode remembers the file shown last for the area, for Enter and Esc alike; never the
    // default that stood in for a file of the area's that could not be used.
    if (picker.toggles.LearnMode && !settings.AreaFileRefused)
        WriteEchoEntry(settings, around.settings_file, area, NameExtOf(picker.file.path));
    PickerOutcome outcome;
    outcome.toggles = picker.toggles;
    if (index != -1) ReadTagline(around.store, index, outcome.tagline);
    RestoreRegion(X1 - 1, Y1 - 1, X2 + 1, Y2 + 1, saved);
    return outcome;
}

void BeginPickerPass(PickerState& picker) {
    if (picker.list.TopIndex != picker.last_drawn_top) DrawPickerPage(picker);
    picker.last_drawn_top = picker.list.TopIndex;
    ReadEntryUnderBar(picker);
    DrawFilterCaption(picker);
    DrawCounterAndFlags(picker);
    DrawTaglinePreview(picker);
}
