#include "picker/picker_draw.h"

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

// The help window's rows for the keys of search, filter and taking from the message, below
// the rows of the other keys and in their layout.
void ShowMoreKeysHelp(int x1, int y1, std::uint8_t attr) {
    static constexpr const char* kLeftColumn[] = {
        " ~/~         Search tagline",
        " ~N~         Search again",
    };
    static constexpr const char* kRightColumn[] = {
        " ~|~  Filter taglines",
        " ~G~  Get tagline from msg",
    };
    for (int i = 0; i < 2; ++i) {
        WriteHighlighted(kLeftColumn[i], x1 + 1, y1 + 11 + i, attr);
        WriteHighlighted(kRightColumn[i], x1 + 38, y1 + 11 + i, attr);
    }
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
        // The tildes of the mark count among the W characters but take no cells.
        WriteHighlighted(FitWidth(Copy(tagline, picker.ColumnOffset, picker.width), picker.width),
                         picker.x1, row, picker.attr);
    }
}

void DrawCounterAndFlags(PickerState& picker) {
    // A filtered list counts its own positions, with "/" in place of "-".
    Text counter = picker.filter.on
                       ? ZeroPad(ListCurrentIndex(picker.list, PickerListBounds(picker)), 4) + "/" +
                             ZeroPad(ListedCount(picker.filter, picker.store), 4)
                       : ZeroPad(picker.CurrentIndex, 4) + "-" + ZeroPad(picker.store.count, 4);
    WriteAt(counter, picker.x1, picker.y1 - 1, picker.attr);
    const int row = picker.y2 + 1;
    const PickerToggles& toggles = picker.toggles;
    DrawFlag('L', toggles.AllowLongTaglines, picker.x2 - 3, row, picker.attr);
    DrawFlag('M', toggles.LearnMode, picker.x2 - 2, row, picker.attr);
    DrawFlag('T', toggles.Tearline, picker.x2 - 1, row, picker.attr);
    DrawFlag('S', toggles.MsgScan, picker.x2, row, picker.attr);
}

void ShowHelp(int x1, int y1, int x2, int y2, std::uint8_t attr) {
    static constexpr const char* kLeftColumn[] = {
        " ~Enter~     Select tagline", " ~Esc~       Cancel",       " ~TAB~       Load File",
        " ~HOME~      To Begin",       " ~END~       To End",       " ~SPACE~     Random tagline",
        " ~DEL~       Delete tagline", " ~INS~       Add tagline",  " ~Ctrl-END~  End tagline",
        " ~Ctrl-HOME~ Begin tagline",
    };
    // Row 6 of the right column stays empty.
    static constexpr const char* kRightColumn[] = {
        " ~E~  Edit tagline",       " ~A~  Edit tearline Msg",     " ~D~  Edit {DEF} Msg",
        " ~R~  Encrypt tagline",    " ~H~  Higher ascii tagline",  "",
        " ~L~  Long taglines on/off", " ~M~  Learnmode on/off",    " ~T~  Tearline on/off",
        " ~S~  Message scan on/off",
    };
    SavedRegion saved = SaveRegion(x1 - 2, y1 - 2, x2 + 2, y2 + 2);
    DrawFramedWindow("Help", kWhite, kCaptionTop, x1, y1, x2, y2, attr, 1);
    FrameCaption("Press any key", attr, kCaptionBottom, x1, y1, x2, y2, attr, 1);
    DrawShadow(x1, y1, x2, y2, ShadowWidth::kNarrow);
    for (int i = 0; i < 10; ++i) {
        WriteHighlighted(kLeftColumn[i], x1 + 1, y1 + 1 + i, attr);
        WriteHighlighted(kRightColumn[i], x1 + 38, y1 + 1 + i, attr);
    }
    ShowMoreKeysHelp(x1, y1, attr);
    WaitKey();
    RestoreRegion(x1 - 2, y1 - 2, x2 + 2, y2 + 2, saved);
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

void ShowListedFileName(const PickerState& picker) {
    Text path = picker.file.path;
    // "NAME.TAG *": the mark stays in the 13 columns whatever the name's length.
    if (picker.filter.on) path = SplitPath(path).directory + Copy(NameExtOf(path), 1, 11) + " *";
    ShowFileName(path, picker.x2 - 13, picker.y1 - 1, picker.attr);
}
