#include "screen/boxes.h"

#include "screen/bar.h"
#include "screen/cells.h"
#include "screen/frames.h"
#include "screen/keys.h"
#include "screen/regions.h"
#include "util/strings.h"

namespace {

constexpr std::uint8_t kTitleColour = 15;
constexpr int kBoxStyle = 1;
// Windows save their corners moved outwards by 2: the window, its frame and its shadow.
constexpr int kWindowMargin = 2;

// A row of the box: centred, and cut to the width when it is wider (a long file name), so
// that it never runs over the frame and out of the region the box restores.
Text BoxRow(const Text& text, int width) { return Copy(Center(text, ' ', width), 1, width); }

}  // namespace

void MessageBox(const Text& text, int x1, int y1, int x2, int y2, std::uint8_t attr) {
    const int centring = (ScreenColumns() - kScreenColumns) / 2;
    x1 += centring;
    x2 += centring;
    SavedRegion saved =
        SaveRegion(x1 - kWindowMargin, y1 - kWindowMargin, x2 + kWindowMargin, y2 + kWindowMargin);
    DrawFramedWindow("Error", kTitleColour, kCaptionTop, x1, y1, x2, y2, attr, kBoxStyle);
    // The footer in the box's own foreground.
    FrameCaption("Press any key", attr, kCaptionBottom, x1, y1, x2, y2, attr, kBoxStyle);
    DrawShadow(x1, y1, x2, y2, ShadowWidth::kNarrow);
    int width = x2 - x1 - 1;
    int bar = Pos('|', text);
    if (bar > 0) {
        // Only the first "|" splits; further ones show in the second part.
        WriteAt(BoxRow(Copy(text, 1, bar - 1), width), x1 + 1, y1 + 1, attr);
        WriteAt(BoxRow(Copy(text, bar + 1, Text::kMax), width), x1 + 1, y1 + 2, attr);
    } else {
        WriteAt(BoxRow(text, width), x1 + 1, y1 + 1, attr);
    }
    WaitKey();
    RestoreRegion(x1 - kWindowMargin, y1 - kWindowMargin, x2 + kWindowMargin, y2 + kWindowMargin,
                  saved);
}

int YesNoBox(const Text& question, int x1, int y1, int x2, int y2, std::uint8_t attr,
             std::uint8_t barAttr) {
    SavedRegion saved =
        SaveRegion(x1 - kWindowMargin, y1 - kWindowMargin, x2 + kWindowMargin, y2 + kWindowMargin);
    DrawFramedWindow(question, kTitleColour, kCaptionTop, x1, y1, x2, y2, attr, kBoxStyle);
    DrawShadow(x1, y1, x2, y2, ShadowWidth::kNarrow);
    int width = x2 - x1 - 1;
    WriteCentred(Center("Yes", ' ', width), x1, x2, y1 + 1, attr);
    WriteCentred(Center("No", ' ', width), x1, x2, y1 + 2, attr);
    int result = VerticalMenu(x1 + 1, y1 + 1, x2, y2 - 1, barAttr);
    RestoreRegion(x1 - kWindowMargin, y1 - kWindowMargin, x2 + kWindowMargin, y2 + kWindowMargin,
                  saved);
    return result;
}
