/*
 * Turns one key press into a change of the picker and a PickerStep that tells the caller what to
 * draw or whether the picker ends. PickerKey tries the mouse first, then an open filter query,
 * then splits on key.ascii: 0 goes to ExtendedKey by scan code, the rest to CharacterKey. The
 * handlers for the entry under the bar work on CurrentIndex and current_text, which must already
 * match the bar when a key arrives. Loading another file, choosing a tagline and leaving pass
 * through SaveQuestion first.
 */
#include "picker/picker_keys.h"

#include "picker/file_chooser.h"
#include "picker/filter_query.h"
#include "picker/line_editor.h"
#include "picker/picker_boxes.h"
#include "picker/picker_draw.h"
#include "picker/picker_find.h"
#include "picker/picker_mouse.h"
#include "picker/take_tagline.h"
#include "platform/process/host.h"
#include "platform/terminal/mouse.h"
#include "screen/attributes.h"
#include "screen/boxes.h"
#include "screen/cells.h"
#include "screen/keys.h"
#include "util/paths.h"
#include "util/strings.h"

namespace {

constexpr std::uint8_t kSpace = 32;
constexpr std::uint8_t kCtrlL = 12;

// The question before Tab, Enter and Esc carry on. False when the user dropped the key's
// whole action with Esc.
bool SaveQuestion(PickerState& picker) {
    if (!picker.store.modified) return true;
    int answer = AnswerInPickerBox(picker, "Save current file?");
    if (answer == kAnswerEsc) return false;
    // No falls through to true as well: the action goes on and the file stays as it was.
    if (answer == kAnswerYes) SaveTaglineFile(picker.store, picker.file, picker.settings);
    return true;
}

PickerStep DeleteTagline(PickerState& picker) {
    if (AnswerInPickerBox(picker, "Delete Tagline?") != kAnswerYes) return PickerStep::kStay;
    // The mark overwrites the entry's text and the entry keeps its slot, so the numbers of the
    // entries after it stay the same.
    WriteTagline(picker.store, picker.CurrentIndex, kDeletedMark);
    SaveTaglineFile(picker.store, picker.file, picker.settings);
    return PickerStep::kRedraw;
}

PickerStep ToggleMarker(PickerState& picker, const char* marker) {
    Text tagline;
    ReadTagline(picker.store, picker.CurrentIndex, tagline);
    // The search runs on an upper-cased copy so that a typed /h counts as the marker, while the
    // cut is made in the text as typed. Positions count from 1 and 0 means absent: "Hello" becomes
    // "/HHello", and the next press cuts those 2 characters again.
    int at = Pos(marker, UpperCase(tagline));
    if (at > 0) Delete(tagline, at, 2);
    else Insert(marker, tagline, 1);
    WriteTagline(picker.store, picker.CurrentIndex, tagline);
    return PickerStep::kRedraw;
}

PickerStep EditCurrentTagline(PickerState& picker) {
    Text edited = picker.current_text;
    if (EditLine(edited, picker.x1, picker.list.BarRow, picker.width, InverseAttr(picker.attr),
                 255, picker.cursor)) {
        WriteTagline(picker.store, picker.CurrentIndex, edited);
        picker.store.modified = true;
    }
    return PickerStep::kRedraw;
}

PickerStep LoadAnotherFile(PickerState& picker) {
    // Asked before the file list opens, since the load below puts other taglines into the same
    // store.
    if (!SaveQuestion(picker)) return PickerStep::kStay;
    Text directory = SplitPath(picker.file.path).directory;
    Text name = ChooseFile(directory + "*.TAG", picker.x2 - 15, picker.y1, picker.x2 - 1,
                           picker.y2, picker.attr, picker.bar_attr);
    if (name.empty()) return PickerStep::kStay;
    Text new_path;
    // Cut, the path would name another file: it is never loaded, nor saved to.
    if (!JoinPathWhole(directory, name, new_path)) {
        MessageBox("Path too long for the tagline file|" + name, 10, 10, 70, 13,
                   static_cast<std::uint8_t>(picker.settings.RevHigh));
        return PickerStep::kStay;
    }
    ShowFileName(new_path, picker.x2 - 13, picker.y1 - 1, picker.attr);
    ClearRect(picker.x1, picker.y1, picker.x2, picker.y2, picker.attr);
    picker.file = LoadTaglineFile(picker.store, new_path, picker.settings, picker.cursor);
    // After the load, because the start position is worked out from the number of entries now in
    // the store; the old filter and shuffle go with it.
    ResetPickerPosition(picker);
    picker.store.modified = false;
    return PickerStep::kRedraw;
}

PickerStep ChooseCurrent(PickerState& picker) {
    // Tested before the question, so Enter on a deleted entry neither asks nor saves.
    if (IsDeletedTagline(picker.current_text)) return PickerStep::kStay;
    if (!SaveQuestion(picker)) return PickerStep::kStay;
    // A blank tagline keeps the picker open.
    return Trim(picker.current_text).empty() ? PickerStep::kStay : PickerStep::kChosen;
}

PickerStep Leave(PickerState& picker) {
    return SaveQuestion(picker) ? PickerStep::kLeft : PickerStep::kStay;
}

// Space: the round's next tagline, with a neighbour above and below it where the list allows.
void ShowShuffledTagline(PickerState& picker) {
    std::int32_t position =
        ShuffledTagline(picker.shuffle, picker.filter, picker.store, picker.history);
    if (position == 0) return;
    // The rows between the window's first and last, as the pick has always used them.
    int row = picker.y1 + 1 + Random(picker.page - 1);
    // With y1 5 and y2 15, page is 10 and a draw of 0 to 8 gives rows 6 to 14. Where the list has
    // one row, y1 + 1 already lies below it, so the row comes back to y2.
    if (row > picker.y2) row = picker.y2;
    PlaceListEntry(picker.list, position, row, PickerListBounds(picker));
}

// Left and Right move the shown columns one way, Ctrl-Home and Ctrl-End to an end.
PickerStep ScrollSideways(PickerState& picker, std::uint8_t scan) {
    // Measured on the tagline under the bar alone, though ColumnOffset shifts the whole list; on a
    // tagline that fits, Right and Ctrl-End do nothing.
    const bool longer = static_cast<int>(picker.current_text.size()) > picker.width;
    switch (scan) {
        case ScanCode::kLeft:
            if (picker.ColumnOffset <= 1) break;
            --picker.ColumnOffset;
            return PickerStep::kRedraw;
        case ScanCode::kRight:
            if (!longer || picker.ColumnOffset >= 255) break;
            ++picker.ColumnOffset;
            return PickerStep::kRedraw;
        case ScanCode::kCtrlHome:
            picker.ColumnOffset = 1;
            return PickerStep::kRedraw;
        case ScanCode::kCtrlEnd:
            // Past this test, size minus width is at least 1, so the offset stays in its 1-based
            // range: 80 characters in a width of 70 give 10, which shows characters 10 to 79.
            if (!longer) break;
            // The last character then stands just beyond the shown ones; Right shows it.
            picker.ColumnOffset =
                static_cast<std::int16_t>(picker.current_text.size() - picker.width);
            return PickerStep::kRedraw;
        default: break;
    }
    return PickerStep::kStay;
}

PickerStep ExtendedKey(PickerState& picker, std::uint8_t scan) {
    ListMove move;
    // The list moves are tried first and return kStay: the caller's ordinary pass draws the moved
    // bar.
    if (ListMoveOfScan(scan, move)) {
        MoveInList(picker.list, move, PickerListBounds(picker));
        return PickerStep::kStay;
    }
    switch (scan) {
        case ScanCode::kF1:
            ShowHelp(picker.x1 - 1, picker.y1 - 1, picker.x2 + 1, picker.y2 + 1, picker.attr);
            return PickerStep::kStay;
        case ScanCode::kIns:
            return AddTaglineAtEnd(picker, Text()) ? PickerStep::kRedraw : PickerStep::kStay;
        case ScanCode::kDel: return DeleteTagline(picker);
        default: return ScrollSideways(picker, scan);
    }
}

// A, D, L, M, S and T: the settings the picker switches and edits.
PickerStep ToggleKey(PickerState& picker, std::uint8_t character) {
    PickerToggles& toggles = picker.toggles;
    switch (character) {
        case 'A':
            toggles.AddToTearline = PromptInPickerBox(picker, "TearLine Edit", toggles.AddToTearline);
            break;
        case 'D': {
            Text def = PromptInPickerBox(picker, "Defmacro Edit", toggles.Def);
            // An empty answer keeps the old macro text, whereas A above stores an empty answer
            // too.
            if (!def.empty()) toggles.Def = def;
            break;
        }
        case 'L':
            toggles.AllowLongTaglines = !toggles.AllowLongTaglines;
            return PickerStep::kRedraw;
        case 'M': toggles.LearnMode = !toggles.LearnMode; break;
        case 'S': toggles.MsgScan = !toggles.MsgScan; break;
        case 'T': toggles.Tearline = !toggles.Tearline; break;
        default: break;
    }
    return PickerStep::kStay;
}

PickerStep CharacterKey(PickerState& picker, std::uint8_t character) {
    // Letters act in either case: 'e' is 101 and becomes 69, 'E'. The range test keeps '|', 124,
    // out of the shift.
    if (character >= 'a' && character <= 'z') character = static_cast<std::uint8_t>(character - 32);
    switch (character) {
        case kTab: return LoadAnotherFile(picker);
        case kEnter: return ChooseCurrent(picker);
        // A filter goes before the picker does.
        case kEsc: return picker.filter.on ? ClearFilter(picker) : Leave(picker);
        case kSpace: ShowShuffledTagline(picker); break;
        case kCtrlL: RedrawScreen(); break;
        case 'E': return EditCurrentTagline(picker);
        case 'H': return ToggleMarker(picker, "/H");
        case 'R': return ToggleMarker(picker, "/R");
        case '/': SearchTaglines(picker); break;
        case 'N': SearchAgain(picker); break;
        case '|': return OpenFilterQuery(picker);
        case 'G': return TakeFromMessage(picker);
        default: return ToggleKey(picker, character);
    }
    return PickerStep::kStay;
}

// The mouse on the list: a double click is Enter on the row clicked.
PickerStep MouseKey(PickerState& picker, const KeyPress& key) {
    const PickerMouse mouse = MouseOnList(picker, MouseReportOfKey(key));
    if (mouse == PickerMouse::kNothing) return PickerStep::kStay;
    // The bar may have moved just now, so CurrentIndex and current_text are read again;
    // ChooseCurrent would otherwise act on the entry the bar stood on before.
    ReadEntryUnderBar(picker);
    if (mouse != PickerMouse::kPick || picker.CurrentIndex == 0) return PickerStep::kStay;
    KeepFilterQuery(picker);
    return ChooseCurrent(picker);
}

}  // namespace

PickerStep PickerKey(PickerState& picker, const KeyPress& key) {
    if (IsMouseKey(key)) return MouseKey(picker, key);
    if (picker.live.open) {
        PickerStep step = PickerStep::kStay;
        // A key that FilterQueryKey answers with false goes on below as an ordinary picker key.
        if (FilterQueryKey(picker, key, step)) return step;
    }
    // Only a filtered list without a match has no entry under the bar.
    if (picker.CurrentIndex == 0 && KeyActsOnEntry(key)) return PickerStep::kStay;
    if (key.ascii == 0) return ExtendedKey(picker, key.scan);
    return CharacterKey(picker, key.ascii);
}
