#include "picker/picker.h"

#include "picker/picker_state.h"
#include "picker/tagline_filter.h"
#include "picker/tagline_file.h"
#include "picker/tagline_shuffle.h"
#include "picker/tagline_store.h"
#include "screen/bar.h"
#include "screen/frames.h"
#include "screen/keys.h"
#include "screen/regions.h"
#include "settings/settings.h"
#include "util/paths.h"
#include "util/version.h"

PickerState Picker;

namespace {

// "F1", the four arrows, then the other keys.
constexpr const char* kKeyBar =
    "F1 \x18  \x19  \x1B  \x1A  Home  End  Ctrl-Home  Ctrl-End  Space  Tab  Esc  Enter";

}  // namespace

ListBounds PickerListBounds() {
    ListBounds bounds;
    bounds.first_row = Picker.y1;
    bounds.page = Picker.page;
    bounds.count = ListedCount();
    return bounds;
}

void ResetPickerPosition() {
    ClearTaglineFilter();
    ResetTaglineShuffle();
    Picker.list = ListStart(PickerListBounds());
    Picker.ColumnOffset = 1;
    Picker.last_drawn_top = 0;
    Picker.CurrentIndex = 0;
    Picker.current_text.Clear();
    Picker.done = false;
}

Text RunPicker(const Text& path, int X1, int Y1, int X2, int Y2, std::uint8_t attr,
               std::uint8_t barAttr, const Text& area, IniStore& settings_file) {
    // The main window saves its corners moved outwards by 1: it casts no shadow.
    SavedRegion saved = SaveRegion(X1 - 1, Y1 - 1, X2 + 1, Y2 + 1);
    DrawFramedWindow(kVersionText, 15, kCaptionTop, X1, Y1, X2, Y2, attr, 1);
    ShowFileName(path, X2 - 14, Y1, attr);
    FrameCaption(kKeyBar, attr, kCaptionBottom, X1, Y1, X2, Y2, attr, 1);
    CreateTaglineStore(Settings.MaxTagLines);
    std::int32_t index = PickerLoop(path, X1 + 1, Y1 + 1, X2 - 1, Y2 - 1, attr, barAttr, area, settings_file);
    Text result;
    if (index != -1) ReadTagline(index, result);
    RestoreRegion(X1 - 1, Y1 - 1, X2 + 1, Y2 + 1, saved);
    return result;
}

void StartPicker(const Text& path, int x1, int y1, int x2, int y2, std::uint8_t attr,
                 std::uint8_t barAttr) {
    Picker = PickerState();
    Picker.x1 = x1;
    Picker.y1 = y1;
    Picker.x2 = x2;
    Picker.y2 = y2;
    Picker.page = y2 - y1;
    Picker.width = x2 - x1;
    Picker.attr = attr;
    Picker.bar_attr = barAttr;
    Picker.path = path;
    ResetPickerPosition();
    Picker.result = -1;
    LoadTaglineFile(path, Picker.base);
}

void BeginPickerPass() {
    if (Picker.list.TopIndex != Picker.last_drawn_top) DrawPickerPage();
    Picker.last_drawn_top = Picker.list.TopIndex;
    Picker.CurrentIndex = ListedEntry(ListCurrentIndex(Picker.list, PickerListBounds()));
    Picker.current_text.Clear();
    ReadTagline(Picker.CurrentIndex, Picker.current_text);
    DrawCounterAndFlags();
}

std::int32_t PickerLoop(const Text& path, int x1, int y1, int x2, int y2, std::uint8_t attr,
                        std::uint8_t barAttr, const Text& area, IniStore& settings_file) {
    StartPicker(path, x1, y1, x2, y2, attr, barAttr);
    while (!Picker.done) {
        BeginPickerPass();
        BarSave bar;
        BarOn(x1, Picker.list.BarRow, Picker.width, barAttr, bar);
        const KeyPress key = WaitKey();
        BarOff(bar);
        PickerKey(key);
    }
    // Learn mode remembers the file shown last for the area, for Enter and Esc alike; never the
    // default that stood in for a file of the area's that could not be used.
    if (Settings.LearnMode && !Settings.AreaFileRefused)
        WriteEchoEntry(Settings, settings_file, area, NameExtOf(Picker.path));
    return Picker.result;
}
