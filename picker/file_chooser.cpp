#include "picker/file_chooser.h"

#include <array>

#include "picker/tagline_path.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "screen/bar.h"
#include "screen/cells.h"
#include "screen/frames.h"
#include "screen/keys.h"
#include "screen/regions.h"
#include "util/strings.h"

namespace {

constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEsc = 27;
// The search stops at the 400th match, which is not kept.
constexpr int kSearchSteps = kMaxChooserNames + 1;

// The names in the order the directory search gives them, from index 1. Host names may be
// longer than 8.3 and are kept whole.
struct ChooserNames {
    std::array<Text, kMaxChooserNames + 1> names;
    int count = 0;
};
ChooserNames Chooser;

struct ChooserPosition {
    int top_index = 1;
    int bar_row = 0;
    int current_index = 0;
};

Text NameAt(int index) {
    if (index < 1 || index > Chooser.count) return Text();
    return Chooser.names[static_cast<std::size_t>(index)];
}

void CollectNames(const Text& pattern) {
    Chooser.count = 0;
    SearchRec search;
    int status = FindFirst(pattern.View(), kAttrArchive, search);
    int steps = 0;
    while (status == kDosOk && steps < kSearchSteps) {
        ++steps;
        if (steps < kSearchSteps) {
            Chooser.names[static_cast<std::size_t>(steps)] = search.name;
            Chooser.count = steps;
        }
        status = FindNext(search);
    }
    if (status == kDosOk) FindClose(search);
}

}  // namespace

Text ChooseFile(const Text& pattern, int x1, int y1, int x2, int y2, std::uint8_t attr,
                std::uint8_t barAttr) {
    Text result;
    SavedRegion saved = SaveRegion(x1 - 2, y1 - 2, x2 + 2, y2 + 2);
    CollectNames(pattern);
    Text title = FileNamePart(UpperCase(pattern));
    DrawFramedWindow(title, 15, kCaptionTop, x1, y1, x2, y2, attr, 1);
    DrawShadow(x1, y1, x2, y2, ShadowWidth::kNarrow);
    int index = ChooserList(x1 + 1, y1 + 1, x2 - 1, y2 - 1, attr, barAttr);
    if (index != -1) result = NameAt(index);
    RestoreRegion(x1 - 2, y1 - 2, x2 + 2, y2 + 2, saved);
    return result;
}

int ChooserList(int x1, int y1, int x2, int y2, std::uint8_t attr, std::uint8_t barAttr) {
    const int page = y2 - y1;   // P: the list shows page + 1 rows
    const int width = x2 - x1;  // W: each row shows the first W characters of a name
    ChooserPosition position;
    position.bar_row = y1;
    int last_drawn_top = 0;
    int result = -1;
    bool done = false;
    while (!done) {
        if (position.top_index != last_drawn_top) {
            if (position.top_index > Chooser.count - page) position.top_index = Chooser.count - page;
            if (position.top_index < 1) position.top_index = 1;
            for (int i = position.top_index, row = y1; i <= position.top_index + page; ++i, ++row)
                if (i <= Chooser.count) WriteAt(FitWidth(NameAt(i), width), x1, row, attr);
        }
        last_drawn_top = position.top_index;

        BarSave bar;
        BarOn(x1, position.bar_row, width, barAttr, bar);
        WaitKey();
        BarOff(bar);
        position.current_index = position.top_index + position.bar_row - y1;
        Text name = NameAt(position.current_index);

        if (LastChar == 0) {
            switch (LastScan) {
                case ScanCode::kUp:
                    if (position.current_index == 1) break;
                    if (position.bar_row > y1) --position.bar_row;
                    else --position.top_index;
                    break;
                case ScanCode::kDown:
                    if (position.current_index >= Chooser.count) break;
                    if (position.bar_row == y2) ++position.top_index;
                    else ++position.bar_row;
                    break;
                case ScanCode::kPgUp: position.top_index -= page; break;
                case ScanCode::kPgDn: position.top_index += page; break;
                case ScanCode::kHome:
                    position.top_index = 1;
                    position.bar_row = y1;
                    break;
                case ScanCode::kEnd:
                    if (Chooser.count == 0 || position.current_index == Chooser.count) break;
                    if (Chooser.count <= page) {
                        position.top_index = 1;
                        position.bar_row = y1 + Chooser.count - 1;
                    } else {
                        position.top_index = Chooser.count - page;
                        position.bar_row = y2;
                    }
                    break;
                default: break;
            }
        } else if (LastChar == kTab || LastChar == kEsc) {
            result = -1;
            done = true;
        } else if (LastChar == kEnter) {
            result = position.current_index;
            done = !name.empty();
        }
    }
    return result;
}
