// A program around the picker's parts for the key-script tests: it starts as the pop-up does
// (its own start-up: keyboard, cursor, settings from QUILO.INI beside it, the INI commit hook,
// video), runs one part on the arguments, and prints what came back. At every end, also at the end of key
// input, the screen is written to the file PICKER_SCREEN_DUMP names: a line with its columns
// and rows, the rows of code page 437 characters, then the rows of attributes in hex.
// PICKER_SCREEN_SIZE ("120x40") gives the screen the size of a larger terminal.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "picker/file_chooser.h"
#include "picker/line_editor.h"
#include "picker/picker.h"
#include "picker/tagline_file.h"
#include "picker/tagline_store.h"
#include "picker/tagline_history.h"
#include "platform/pc/crt_window.h"
#include "platform/pc/video.h"
#include "platform/process/host.h"
#include "platform/process/runtime.h"
#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"
#include "popup/start_up.h"
#include "popup/tagline_preview.h"
#include "settings/ini_store.h"
#include "settings/settings.h"

namespace {

void DumpScreen() {
    std::string path = GetEnvironment("PICKER_SCREEN_DUMP");
    if (path.empty()) return;
    std::FILE* dump = std::fopen(path.c_str(), "wb");
    if (dump == nullptr) return;
    std::fprintf(dump, "%d %d\n", ScreenColumns(), ScreenRows());
    for (int row = 1; row <= ScreenRows(); ++row) {
        for (int column = 1; column <= ScreenColumns(); ++column)
            std::fputc(ScreenCell(column, row).character, dump);
        std::fputc('\n', dump);
    }
    for (int row = 1; row <= ScreenRows(); ++row) {
        for (int column = 1; column <= ScreenColumns(); ++column)
            std::fprintf(dump, "%02X", ScreenCell(column, row).attribute);
        std::fputc('\n', dump);
    }
    std::fprintf(dump, "%d,%d %04X\n", Bios.cursor_column + 1, Bios.cursor_row + 1,
                 Bios.cursor_shape);
    std::fclose(dump);
}

std::string Quoted(const Text& text) { return "[" + text.Str() + "]"; }

int Number(int index) { return std::atoi(Argument(index).Str().c_str()); }

// The settings the picker switches, and the store after the run.
void PrintSettings(const PickerToggles& toggles, const TaglineStore& store) {
    ConsoleWriteLine(std::string("flags=") + (toggles.AllowLongTaglines ? "L" : "-") +
                     (toggles.LearnMode ? "M" : "-") + (toggles.Tearline ? "T" : "-") +
                     (toggles.MsgScan ? "S" : "-"));
    ConsoleWriteLine("def=" + Quoted(toggles.Def));
    ConsoleWriteLine("tearline=" + Quoted(toggles.AddToTearline));
    ConsoleWriteLine("count=" + std::to_string(store.count) +
                     " modified=" + (store.modified ? "1" : "0"));
}

}  // namespace

// The size PICKER_SCREEN_SIZE asks for, as a terminal of that size would give it.
void TakeScreenSize() {
    const std::string size = GetEnvironment("PICKER_SCREEN_SIZE");
    const std::size_t by = size.find('x');
    if (by == std::string::npos) return;
    SetScreenSize(std::atoi(size.substr(0, by).c_str()), std::atoi(size.substr(by + 1).c_str()));
}

int main(int argc, char** argv) {
    SetProgramArguments(argc, argv);
    TakeScreenSize();
    SettingsRecord settings;
    IniStore settings_file;
    CalendarRecord calendar;
    CursorRecord cursor;
    StartUp(settings, settings_file, calendar, cursor);
    AddExitHook(DumpScreen);
    // The random choices of a script are the same in every run.
    std::srand(1);

    const std::uint8_t box_attr = static_cast<std::uint8_t>(settings.RevHigh);
    TaglineStore store;
    Text mode = Argument(1);
    if (mode == "picker") {
        // picker <tagline file> <area> [<message file>]
        TaglineHistory history = HistoryBeside(settings.SettingsFile);
        // The pop-up's frame and preview, on a run record of no message.
        const PopupRunRecord run;
        const PickerFrame frame = PickerFrameOnScreen();
        PickerOutcome picked =
            RunPicker({store, history, settings, settings_file, cursor, Argument(4),
                       PreviewOfAppend(run, settings)},
                      Argument(2), frame.X1, frame.Y1, frame.X2, frame.Y2,
                      static_cast<std::uint8_t>(settings.Rev),
                      static_cast<std::uint8_t>(settings.RevBar), Argument(3));
        ConsoleWriteLine("result=" + Quoted(picked.tagline));
        PrintSettings(picked.toggles, store);
    } else if (mode == "edit") {
        // edit <text> <x> <y> <w> <max length>
        Text text = Argument(2);
        bool entered = EditLine(text, Number(3), Number(4), Number(5), 0x71, Number(6), cursor);
        ConsoleWriteLine(std::string("entered=") + (entered ? "1" : "0") + " text=" + Quoted(text));
        ConsoleWriteLine("insert=" + std::string(KeyboardInsertState() ? "1" : "0"));
    } else if (mode == "prompt") {
        // prompt <title> <initial>
        Text result = EditPrompt(Argument(2), Argument(3), 7, 11, 74, 13, 0x17, cursor);
        ConsoleWriteLine("result=" + Quoted(result));
    } else if (mode == "chooser") {
        // chooser <pattern> [<pattern>...]: the chooser once for each, one after another
        for (int pattern = 2; pattern <= ArgumentCount(); ++pattern) {
            Text name = ChooseFile(Argument(pattern), 64, 6, 78, 17, 0x17, 0x07);
            ConsoleWriteLine("result=" + Quoted(name));
        }
    } else if (mode == "store") {
        // store <capacity>: the creation of the store alone
        CreateTaglineStore(store, Number(2), box_attr, cursor);
        ConsoleWriteLine("capacity=" + std::to_string(store.capacity));
    } else if (mode == "load") {
        // load <tagline file> [save]: the loader, then optionally the save
        CreateTaglineStore(store, settings.MaxTagLines, box_attr, cursor);
        TaglineFileLoad file = LoadTaglineFile(store, Argument(2), settings, cursor);
        if (Argument(3) == "save")
            ConsoleWriteLine(std::string("saved=") +
                             (SaveTaglineFile(store, file, settings) ? "1" : "0"));
        PrintSettings(TogglesOf(settings), store);
    } else if (mode == "overflow") {
        // the report of a heap that ran out, on a store of 10 slots
        CreateTaglineStore(store, 10, box_attr, cursor);
        MemoryOverflowReport(store);
        ConsoleWriteLine(std::string("store=") + (store.exists ? "1" : "0"));
    } else if (mode == "fatal") {
        FatalError(Argument(2), Number(3));
    }
    return 0;
}
