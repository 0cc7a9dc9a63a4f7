#include "picker/picker.h"

#include "picker/filter_frame.h"
#include "picker/filter_query.h"
#include "picker/picker_draw.h"
#include "picker/picker_keys.h"
#include "picker/picker_mouse.h"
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
    PickerState picker = StartPicker(around.store, around.history, settings, around.cursor, path,
                                     PickerListArea{X1 + 1, Y1 + 1, X2 - 1, Y2 - 1, attr, barAttr});
    picker.message_file = around.message_file;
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
}
