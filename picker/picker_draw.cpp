// Drawing the picker: the list rows, the counter and flags in the frame, the help window and
// the file name.
#include "picker/picker.h"
#include "picker/picker_commands.h"
#include "picker/picker_state.h"
#include "picker/tagline_filter.h"
#include "picker/tagline_store.h"
#include "screen/attributes.h"
#include "screen/cells.h"
#include "screen/frames.h"
#include "screen/keys.h"
#include "screen/regions.h"
#include "settings/settings.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/transforms.h"

namespace {

constexpr int kFileNameColumns = 13;
constexpr std::uint8_t kWhite = 15;
constexpr char kFlagOff = '\xC4';  // the frame's horizontal line
constexpr const char* kWarningMark = "~*Warning*~";

void DrawFlag(char letter, bool on, int column, int row) {
    if (on)
        WriteAt(Text(std::string_view(&letter, 1)), column, row,
                MakeAttr(kWhite, BgOf(Picker.attr)));
    else
        WriteAt(Text(std::string_view(&kFlagOff, 1)), column, row, Picker.attr);
}

}  // namespace

void DrawPickerPage() {
    const std::int32_t top = Picker.list.TopIndex;
    int row = Picker.y1;
    for (std::int32_t i = top; i <= top + Picker.page; ++i, ++row) {
        // Rows below the last entry are left as they are.
        if (i > ListedCount()) continue;
        Text tagline;
        ReadTagline(ListedEntry(i), tagline);
        if (!Settings.AllowLongTaglines && static_cast<std::int32_t>(tagline.size()) > Settings.TagWrap)
            tagline = kWarningMark + tagline;
        // The tildes of the mark count among the W characters but take no cells.
        WriteHighlighted(FitWidth(Copy(tagline, Picker.ColumnOffset, Picker.width), Picker.width),
                         Picker.x1, row, Picker.attr);
    }
}

void DrawCounterAndFlags() {
    // A filtered list counts its own positions, with "/" in place of "-".
    Text counter = TaglineFilter.on
                       ? ZeroPad(ListCurrentIndex(Picker.list, PickerListBounds()), 4) + "/" +
                             ZeroPad(ListedCount(), 4)
                       : ZeroPad(Picker.CurrentIndex, 4) + "-" + ZeroPad(TaglineCount, 4);
    WriteAt(counter, Picker.x1, Picker.y1 - 1, Picker.attr);
    int row = Picker.y2 + 1;
    DrawFlag('L', Settings.AllowLongTaglines, Picker.x2 - 3, row);
    DrawFlag('M', Settings.LearnMode, Picker.x2 - 2, row);
    DrawFlag('T', Settings.Tearline, Picker.x2 - 1, row);
    DrawFlag('S', Settings.MsgScan, Picker.x2, row);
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
