#include "screen/frames.h"

#include "screen/attributes.h"
#include "screen/cells.h"

const std::array<FrameCharacters, 5> FrameStyles{{
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},  // blank
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xB4, 0xC3},  // single line
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xB9, 0xCC},  // double line
    {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3, 0xB5, 0xC6},  // double horizontal, single vertical
    {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA, 0xB6, 0xC7},  // single horizontal, double vertical
}};

namespace {

// The order must match the columns of FrameStyles, since a part is used directly as the index.
enum FramePart { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kHorizontal, kVertical,
                 kLeftBracket, kRightBracket };

// A style outside 0 to 4 falls back to the single line, which keeps the index inside the table.
const FrameCharacters& StyleCharacters(int style) {
    if (style < 0 || style > 4) style = 1;
    return FrameStyles[static_cast<std::size_t>(style)];
}

Text Character(const FrameCharacters& characters, FramePart part) {
    char character = static_cast<char>(characters[part]);
    return Text(std::string_view(&character, 1));
}

}  // namespace

void DrawFrame(int x1, int y1, int x2, int y2, std::uint8_t attr, int style) {
    const FrameCharacters& characters = StyleCharacters(style);
    ClearRect(x1, y1, x2, y2, attr);
    WriteAt(Character(characters, kTopLeft), x1, y1, attr);
    WriteAt(Character(characters, kTopRight), x2, y1, attr);
    WriteAt(Character(characters, kBottomLeft), x1, y2, attr);
    WriteAt(Character(characters, kBottomRight), x2, y2, attr);
    // The run fills the cells between the corners: x1 = 10 and x2 = 40 give 29 characters, from
    // column 11 to 39.
    Text horizontal = RepeatChar(static_cast<char>(characters[kHorizontal]), x2 - x1 - 1);
    WriteAt(horizontal, x1 + 1, y1, attr);
    WriteAt(horizontal, x1 + 1, y2, attr);
    Text vertical = RepeatChar(static_cast<char>(characters[kVertical]), y2 - y1 - 1);
    WriteVertical(vertical, x1, y1 + 1, attr);
    WriteVertical(vertical, x2, y1 + 1, attr);
}

void FrameCaption(const Text& text, std::uint8_t fg, int where, int x1, int y1, int x2, int y2,
                  std::uint8_t attr, int style) {
    if (where != kCaptionTop && where != kCaptionBottom) return;
    const FrameCharacters& characters = StyleCharacters(style);
    Text caption = "~" + Character(characters, kLeftBracket) + "~" + text + "~" +
                   Character(characters, kRightBracket) + "~";
    // The brackets are the highlighted parts: in the frame's own colour.
    WriteCentred(caption, x1, x2, where == kCaptionTop ? y1 : y2, MakeAttr(FgOf(fg), BgOf(attr)), attr);
}

void DrawFramedWindow(const Text& title, std::uint8_t fg, int where, int x1, int y1, int x2,
                      int y2, std::uint8_t attr, int style) {
    DrawFrame(x1, y1, x2, y2, attr, style);
    FrameCaption(title, fg, where, x1, y1, x2, y2, attr, style);
}

void DrawShadow(int x1, int y1, int x2, int y2, ShadowWidth wide, ShadowForm form) {
    // Where the row run, the column run and the wide shadow's extra column begin.
    struct Runs {
        int row_x, row_y, column_x, column_y, extra_x;
    } runs{};
    switch (form.style) {
        case 1: runs = {x1 - 1, y2 + 1, x1 - 1, y1 + 1, x1 - 2}; break;  // lower left
        case 2: runs = {x1 + 2, y2 + 1, x2 + 1, y1 + 1, x2 + 2}; break;  // lower right
        case 3: runs = {x1 - 1, y1 - 1, x1 - 1, y1 - 1, x1 - 2}; break;  // upper left
        case 4: runs = {x1 + 2, y1 - 1, x2 + 1, y1 - 1, x2 + 2}; break;  // upper right
        default: return;
    }
    int height = y2 - y1 + 1;
    PaintAttr(form.attr, runs.row_x, runs.row_y, x2 - x1, kStepAlongRow);
    PaintAttr(form.attr, runs.column_x, runs.column_y, height, StepDownColumn());
    if (wide == ShadowWidth::kWide)
        PaintAttr(form.attr, runs.extra_x, runs.column_y, height, StepDownColumn());
}
