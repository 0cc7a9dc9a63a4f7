#include "picker/file_chooser.h"

#include <array>
#include <memory>
#include <span>

#include "picker/list_choice.h"
#include "platform/files/files.h"
#include "platform/files/find.h"
#include "screen/cells.h"
#include "screen/frames.h"
#include "screen/keys.h"
#include "screen/regions.h"
#include "util/paths.h"
#include "util/strings.h"

namespace {

// The search stops at the 400th match, which is not kept.
constexpr int kSearchSteps = kMaxChooserNames + 1;

// The names in the order the directory search gives them, from index 1. Host names may be
// longer than 8.3 and are kept whole.
struct ChooserNames {
    std::array<Text, kMaxChooserNames + 1> names;
    int count = 0;
};

Text NameAt(const ChooserNames& chooser, int index) {
    if (index < 1 || index > chooser.count) return Text();
    return chooser.names[static_cast<std::size_t>(index)];
}

// A row shows the first W characters of a name.
Text ChooserRowText(const Text& name, int width) { return FitWidth(name, width); }

void CollectNames(const Text& pattern, ChooserNames& chooser) {
    chooser.count = 0;
    SearchRec search;
    int status = FindFirst(pattern.View(), kAttrArchive, search);
    int steps = 0;
    while (status == kDosOk && steps < kSearchSteps) {
        ++steps;
        if (steps < kSearchSteps) {
            chooser.names[static_cast<std::size_t>(steps)] = search.name;
            chooser.count = steps;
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
    // Some 100 KB of names: on the heap, not the stack.
    auto chooser = std::make_unique<ChooserNames>();
    CollectNames(pattern, *chooser);
    Text title = NameExtOf(UpperCase(pattern));
    DrawFramedWindow(title, 15, kCaptionTop, x1, y1, x2, y2, attr, 1);
    DrawShadow(x1, y1, x2, y2, ShadowWidth::kNarrow);
    std::span<const Text> names(chooser->names.data() + 1, static_cast<std::size_t>(chooser->count));
    int index = ChooseFromList(names, ChooserRowText, x1 + 1, y1 + 1, x2 - 1, y2 - 1, attr, barAttr);
    if (index != -1) result = NameAt(*chooser, index);
    RestoreRegion(x1 - 2, y1 - 2, x2 + 2, y2 + 2, saved);
    return result;
}
