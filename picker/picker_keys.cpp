// The picker's keys: each changes the picker's state, the store or the settings.
#include "picker/file_chooser.h"
#include "picker/line_editor.h"
#include "picker/picker.h"
#include "picker/picker_commands.h"
#include "picker/picker_state.h"
#include "picker/tagline_file.h"
#include "picker/tagline_filter.h"
#include "picker/tagline_shuffle.h"
#include "picker/tagline_store.h"
#include "picker/take_tagline.h"
#include "platform/terminal/keyboard.h"
#include "screen/attributes.h"
#include "screen/boxes.h"
#include "screen/cells.h"
#include "screen/keys.h"
#include "settings/settings.h"
#include "util/paths.h"
#include "util/strings.h"

namespace {

constexpr std::uint8_t kSpace = 32;
constexpr std::uint8_t kCtrlL = 12;
constexpr int kQuestionHalfWidth = 15;
constexpr int kQuestionRows = 3;

int Answer(const Text& question) {
    int centre = Picker.x1 + Picker.width / 2;
    return YesNoBox(question, centre - kQuestionHalfWidth, Picker.y1, centre + kQuestionHalfWidth,
                    Picker.y1 + kQuestionRows, Picker.attr, Picker.bar_attr);
}

// The question before Tab, Enter and Esc carry on. False when the user dropped the key's
// whole action with Esc.
bool SaveQuestion() {
    if (!TaglinesModified) return true;
    int answer = Answer("Save current file?");
    if (answer == kAnswerEsc) return false;
    if (answer == kAnswerYes) SaveTaglineFile(Picker.path, Picker.base);
    return true;
}

void DeleteTagline() {
    if (Answer("Delete Tagline?") != kAnswerYes) return;
    WriteTagline(Picker.CurrentIndex, kDeletedMark);
    SaveTaglineFile(Picker.path, Picker.base);
    DrawPickerPage();
}

void ToggleMarker(const char* marker) {
    Text tagline;
    ReadTagline(Picker.CurrentIndex, tagline);
    int at = Pos(marker, UpperCase(tagline));
    if (at > 0) Delete(tagline, at, 2);
    else Insert(marker, tagline, 1);
    WriteTagline(Picker.CurrentIndex, tagline);
    DrawPickerPage();
}

void EditCurrentTagline() {
    Text edited = Picker.current_text;
    if (EditLine(edited, Picker.x1, Picker.list.BarRow, Picker.width, InverseAttr(Picker.attr),
                 255)) {
        WriteTagline(Picker.CurrentIndex, edited);
        TaglinesModified = true;
    }
    DrawPickerPage();
}

void LoadAnotherFile() {
    if (!SaveQuestion()) return;
    Text directory = SplitPath(Picker.path).directory;
    Text name = ChooseFile(directory + "*.TAG", Picker.x2 - 15, Picker.y1, Picker.x2 - 1,
                           Picker.y2, Picker.attr, Picker.bar_attr);
    if (name.empty()) return;
    Text new_path;
    // Cut, the path would name another file: it is never loaded, nor saved to.
    if (!JoinPathWhole(directory, name, new_path)) {
        MessageBox("Path too long for the tagline file|" + name, 10, 10, 70, 13,
                   static_cast<std::uint8_t>(Settings.RevHigh));
        return;
    }
    ShowFileName(new_path, Picker.x2 - 13, Picker.y1 - 1, Picker.attr);
    ClearRect(Picker.x1, Picker.y1, Picker.x2, Picker.y2, Picker.attr);
    LoadTaglineFile(new_path, Picker.base);
    ResetPickerPosition();
    DrawPickerPage();
    TaglinesModified = false;
    Picker.path = new_path;
}

void ChooseCurrent() {
    if (IsDeletedTagline(Picker.current_text)) return;
    if (!SaveQuestion()) return;
    Picker.result = Picker.CurrentIndex;
    // A blank tagline keeps the picker open.
    Picker.done = !Trim(Picker.current_text).empty();
}

void Leave() {
    if (!SaveQuestion()) return;
    Picker.result = -1;
    Picker.done = true;
}

void ExtendedKey(std::uint8_t scan) {
    ListMove move;
    if (ListMoveOfScan(scan, move)) {
        MoveInList(Picker.list, move, PickerListBounds());
        return;
    }
    switch (scan) {
        case ScanCode::kF1:
            ShowHelp(Picker.x1, Picker.y1 - 1, Picker.x2, Picker.y2 + 1, Picker.attr);
            break;
        case ScanCode::kLeft:
            if (Picker.ColumnOffset > 1) {
                --Picker.ColumnOffset;
                DrawPickerPage();
            } else {
                Picker.ColumnOffset = 1;
            }
            break;
        case ScanCode::kRight:
            if (static_cast<int>(Picker.current_text.size()) <= Picker.width) break;
            if (Picker.ColumnOffset < 255) {
                ++Picker.ColumnOffset;
                DrawPickerPage();
            } else {
                Picker.ColumnOffset = 255;
            }
            break;
        case ScanCode::kCtrlHome:
            Picker.ColumnOffset = 1;
            DrawPickerPage();
            break;
        case ScanCode::kCtrlEnd:
            // The last character then stands just beyond the shown ones; Right shows it.
            if (static_cast<int>(Picker.current_text.size()) <= Picker.width) break;
            Picker.ColumnOffset =
                static_cast<std::int16_t>(Picker.current_text.size() - Picker.width);
            DrawPickerPage();
            break;
        case ScanCode::kIns: AddTaglineAtEnd(Text()); break;
        case ScanCode::kDel: DeleteTagline(); break;
        default: break;
    }
}

void CharacterKey(std::uint8_t character) {
    if (character >= 'a' && character <= 'z') character = static_cast<std::uint8_t>(character - 32);
    switch (character) {
        case kTab: LoadAnotherFile(); break;
        case kEnter: ChooseCurrent(); break;
        case kEsc: Leave(); break;
        case kSpace: ShuffledTagline(); break;
        case kCtrlL: RedrawScreen(); break;
        case 'A':
            Settings.AddToTearline = PromptInPickerBox("TearLine Edit", Settings.AddToTearline);
            break;
        case 'D': {
            Text def = PromptInPickerBox("Defmacro Edit", Settings.Def);
            if (!def.empty()) Settings.Def = def;
            break;
        }
        case 'E': EditCurrentTagline(); break;
        case 'H': ToggleMarker("/H"); break;
        case 'L':
            Settings.AllowLongTaglines = !Settings.AllowLongTaglines;
            DrawPickerPage();
            break;
        case 'M': Settings.LearnMode = !Settings.LearnMode; break;
        case 'R': ToggleMarker("/R"); break;
        case 'S': Settings.MsgScan = !Settings.MsgScan; break;
        case 'T': Settings.Tearline = !Settings.Tearline; break;
        case '/': SearchTaglines(); break;
        case 'N': SearchAgain(); break;
        case '|': FilterTaglines(); break;
        case 'G': TakeFromMessage(); break;
        default: break;
    }
}

}  // namespace

bool AddTaglineAtEnd(const Text& tagline) {
    // The store has no slot beyond its capacity, and TaglineCount counts no further.
    if (TaglineCount >= TaglineStoreCapacity()) {
        Beep();
        return false;
    }
    ++TaglineCount;
    WriteTagline(TaglineCount, tagline);
    ListAddedEntry(TaglineCount);
    MoveInList(Picker.list, ListMove::kEnd, PickerListBounds());
    DrawPickerPage();
    return true;
}

Text PromptInPickerBox(const char* title, const Text& initial) {
    return EditPrompt(title, initial, Picker.x1 + 5, Picker.y1 + 5, Picker.x2 - 5, Picker.y1 + 7,
                      Picker.attr);
}

void PickerKey(const KeyPress& key) {
    // Only a filtered list without a match has no entry under the bar.
    if (Picker.CurrentIndex == 0 && KeyActsOnEntry(key)) return;
    if (key.ascii == 0) ExtendedKey(key.scan);
    else CharacterKey(key.ascii);
}
