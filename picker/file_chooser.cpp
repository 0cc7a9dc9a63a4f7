#include "picker/file_chooser.h"

#include <array>

#include "picker/list_position.h"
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

Text NameAt(int index) {
    if (index < 1 || index > Chooser.count) return Text();
    return Chooser.names[static_cast<std::size_t>(index)];
}

// The names from TopIndex on, one a row; rows below the last name are left as they are.
void DrawNames(const ListPosition& position, const ListBounds& bounds, int x1, int width,
               std::uint8_t attr) {
    int row = bounds.first_row;
    for (std::int32_t i = position.TopIndex; i <= position.TopIndex + bounds.page; ++i, ++row)
        if (i <= bounds.count) WriteAt(FitWidth(NameAt(static_cast<int>(i)), width), x1, row, attr);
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
    ListBounds bounds;
    bounds.first_row = y1;
    bounds.page = y2 - y1;
    bounds.count = Chooser.count;
    const int width = x2 - x1;  // each row shows the first W characters of a name
    ListPosition position = ListStart(bounds);
    int last_drawn_top = 0;
    int result = -1;
    bool done = false;
    while (!done) {
        if (position.TopIndex != last_drawn_top) DrawNames(position, bounds, x1, width, attr);
        last_drawn_top = position.TopIndex;

        BarSave bar;
        BarOn(x1, position.BarRow, width, barAttr, bar);
        WaitKey();
        BarOff(bar);
        std::int32_t current = ListCurrentIndex(position, bounds);

        ListMove move;
        if (LastChar == 0) {
            if (ListMoveOfScan(LastScan, move)) MoveInList(position, move, bounds);
        } else if (LastChar == kTab || LastChar == kEsc) {
            result = -1;
            done = true;
        } else if (LastChar == kEnter) {
            result = static_cast<int>(current);
            done = !NameAt(result).empty();
        }
    }
    return result;
}
