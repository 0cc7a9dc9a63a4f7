// The picker driven by key scripts on real tagline files, with the screen it left.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/picker/golden_screen.h"
#include "tests/picker/picker_run.h"
#include "tests/support/scoped_mode.h"

namespace {

// Tests here write a tagline file, and some a QUILO.INI, play a key script through the whole
// picker, and check what it left. A script that runs out while the picker waits leaves a screen to
// compare, cell by cell or with a golden one; a script that closes the picker leaves an exit code,
// printed values and the files on disk. One Picker call is one run from the start, so a later
// state is reached by repeating the keys before it. Files carry over between the runs of a test,
// which is why some tests write them anew halfway.
TEST_F(PickerTest, TheWindowShowsTitleCounterFileNameKeysAndFlags) {
    WriteTags("QUILO.TAG", {"First", "Second", "Third"});
    DriverOutcome result = Picker("");
    EXPECT_TRUE(KeysRanOut(result.run));  // while the picker waited
    // The title and the flags in white; the bar covers W columns on the first row, and the
    // list's last column stays in the window's colour.
    ExpectGoldenScreen(result.screen, "picker_window");
}

// The four flags start on, so one press for each, in either letter case, turns them all off and
// the frame line fills their cells. The second run starts with them on again: L twice is back on,
// M and T are off, S is untouched, which prints L--S.
TEST_F(PickerTest, TheFlagKeysToggleTheSettingsAndTheFrame) {
    WriteTags("QUILO.TAG", {"One"});
    DriverOutcome result = Picker("lMtS");
    EXPECT_EQ(result.screen.Cells(76, 18, 4), "\xC4\xC4\xC4\xC4");
    EXPECT_EQ(result.screen.Attr(76, 18), kWindowAttr);
    result = Picker("LlmT" + Key::kEsc);
    EXPECT_EQ(result.run.exit_code, 0);
    EXPECT_EQ(OutputValue(result.run.out, "flags="), "L--S");
}

TEST_F(PickerTest, AnEmptyFileCountsNothingAndItsFirstRowCanBeTyped) {
    WriteTags("QUILO.TAG", {});
    DriverOutcome result = Picker(Key::kUp + Key::kDown + Key::kEnd + Key::kEnter);
    // The counter is the bar's position, then the number of entries. The position stays at 1 even
    // when there is nothing to count.
    EXPECT_EQ(Counter(result.screen), "0001-0000");
    EXPECT_EQ(BarRow(result.screen), 6);
    EXPECT_TRUE(KeysRanOut(result.run));  // Enter chose nothing

    // E types into entry 1, which Enter returns after the save question (Yes); the entry is
    // not counted, so the file stays empty.
    result = Picker("Ehello" + Key::kEnter + Key::kEnter + Key::kEnter);
    // The first Enter ends the edit, the second chooses the entry, the third answers the save
    // question.
    EXPECT_EQ(result.run.exit_code, 0);
    EXPECT_EQ(OutputValue(result.run.out, "result="), "[hello]");
    EXPECT_EQ(Bytes("QUILO.TAG"), "");
}

TEST_F(PickerTest, EndAndInsOnFiveEntries) {
    WriteTags("QUILO.TAG", NumberedTaglines(5));
    DriverOutcome result = Picker(Key::kEnd);
    // Entry 5 stands on row 6 + 5 - 1 = 10; the entry that Ins adds below it takes row 11 and the
    // bar with it.
    EXPECT_EQ(BarRow(result.screen), 10);
    EXPECT_EQ(Counter(result.screen), "0005-0005");
    result = Picker(Key::kEnd + Key::kIns);
    EXPECT_EQ(BarRow(result.screen), 11);
    EXPECT_EQ(Counter(result.screen), "0006-0006");
    EXPECT_EQ(result.screen.Cells(2, 11, 77), kBlankWidth);
}

// The list shows 12 rows, so the last page of 100 entries starts at 89, and a page key moves by
// 11, which keeps one row of the old page in view.
TEST_F(PickerTest, MovingOverAHundredEntries) {
    WriteTags("QUILO.TAG", NumberedTaglines(100));
    struct Case {
        const char* name;
        std::string keys;
        int first_shown;
        int bar_row;
        const char* counter;
    };
    // PgDn takes the first row shown from 1 to 12, 23 and on to 89 at the eighth press; the last
    // two of the ten change nothing, and the bar keeps its row. Thirteen Downs reach entry 14:
    // eleven bring the bar to row 17, two more scroll the list, so it starts at 3. After PgDn and
    // Up the bar was already on the top row, so the list moves back from 12 to 11 instead.
    const Case cases[] = {
        {"End", Key::kEnd, 89, 17, "0100-0100"},
        {"PgDn from the top", Key::kPgDn, 12, 6, "0012-0100"},
        {"PgDn to the end", Times(Key::kPgDn, 10), 89, 6, "0089-0100"},
        {"PgUp from the top", Key::kPgUp, 1, 6, "0001-0100"},
        {"Down past the page", Times(Key::kDown, 13), 3, 17, "0014-0100"},
        {"Down stops at the last", Key::kEnd + Key::kDown, 89, 17, "0100-0100"},
        {"Up stops at the first", Key::kUp + Key::kDown + Key::kUp + Key::kUp, 1, 6, "0001-0100"},
        {"Up scrolls at the top row", Key::kPgDn + Key::kUp, 11, 6, "0011-0100"},
        {"Home", Key::kEnd + Key::kHome, 1, 6, "0001-0100"},
    };
    for (const Case& c : cases) {
        DriverOutcome result = Picker(c.keys);
        EXPECT_EQ(result.screen.Cells(2, 6, 77), Shown("Tagline " + std::to_string(c.first_shown)))
            << c.name;
        EXPECT_EQ(BarRow(result.screen), c.bar_row) << c.name;
        EXPECT_EQ(Counter(result.screen), c.counter) << c.name;
    }
}

// The counter pads its numbers to four digits but grows with larger ones, so its width changes
// during a run. Columns it no longer covers must show the frame line again and not its old last
// characters.
TEST_F(PickerTest, AShorterCounterGivesTheFrameLineBackBehindIt) {
    // The limit has to lie above 10000, or the box of too many lines would come up after the load
    // and take the first key of the script.
    WriteIni({"MaxTagLines=20000"});
    WriteTags("QUILO.TAG", NumberedTaglines(10000));
    struct Case {
        const char* name;
        std::string keys;
        const char* counter;
    };
    // After End the counter is 10000-10000, 11 characters, and after Home 10, so one cell goes
    // back to the frame. The filter's counter has 18 characters; Esc drops the filter, keeps the
    // bar on entry 9999 and gives back eight cells.
    const Case cases[] = {
        {"End, then Home", Key::kEnd + Key::kHome, "0001-10000"},
        {"End, then a filter of one", Key::kEnd + "|Tagline 9999\r", "0001/0001 of 10000"},
        {"a filter of one, then Esc", "|Tagline 9999\r" + Key::kEsc, "9999-10000"},
    };
    for (const Case& c : cases) {
        DriverOutcome result = Picker(c.keys);
        const std::string counter = c.counter;
        EXPECT_EQ(result.screen.Cells(2, 5, 20), counter + std::string(20 - counter.size(), '\xC4'))
            << c.name;
    }
}

// With TagWrap=75 a tagline of 76 characters is too long and one of 75 is not. The mark stands
// before the text and takes 9 columns, so 66 characters of the tagline follow it, 75 cells
// together.
TEST_F(PickerTest, LongTaglinesGetTheWarningMarkAndLTogglesIt) {
    WriteIni({"AllowLongTaglines=FALSE", "TagWrap=75"});
    std::string seventy_six(76, 'a');
    for (std::size_t i = 0; i < seventy_six.size(); ++i) seventy_six[i] = static_cast<char>('a' + i % 26);
    WriteTags("QUILO.TAG", {seventy_six, std::string(75, 'b')});
    // Down moves the bar to the second row, because on the first it would cover the colours that
    // are checked there.
    DriverOutcome result = Picker(Key::kDown);
    EXPECT_EQ(result.screen.Cells(2, 6, 75), "*Warning*" + seventy_six.substr(0, 66));
    EXPECT_EQ(result.screen.Attr(2, 6), 0x1E);   // the highlight's yellow on the window's blue
    EXPECT_EQ(result.screen.Attr(10, 6), 0x1E);
    EXPECT_EQ(result.screen.Attr(11, 6), kWindowAttr);
    EXPECT_EQ(result.screen.Cells(2, 7, 75), std::string(75, 'b'));  // 75 is not too long
    EXPECT_EQ(result.screen.Cells(76, 18, 1), "\xC4");

    // With L on, the long tagline is shown whole and without the mark, in the window's colour.
    result = Picker(Key::kDown + "L");
    EXPECT_EQ(result.screen.Cells(2, 6, 76), seventy_six);
    EXPECT_EQ(result.screen.Attr(2, 6), kWindowAttr);
    EXPECT_EQ(result.screen.Cells(76, 18, 1), "L");
    result = Picker(Key::kDown + "LL");
    EXPECT_EQ(result.screen.Cells(2, 6, 9), "*Warning*");
    // The mark's tildes take no cells: the row drawn whole before keeps nothing at its end.
    EXPECT_EQ(result.screen.Cells(2, 6, 77), "*Warning*" + seventy_six.substr(0, 66) + "  ");
}

// The tagline has 80 characters for 77 columns, and its digits repeat only after ten, so the row
// read back tells which character stands in column 2.
TEST_F(PickerTest, ColumnOffsetMovesAllRowsSideways) {
    std::string eighty;
    for (int i = 1; i <= 80; ++i) eighty += static_cast<char>('0' + i % 10);
    WriteTags("QUILO.TAG", {eighty, "short line"});
    struct Case {
        const char* name;
        std::string keys;
        int first_character;  // of the tagline, in column 2
    };
    // Right is limited by the length of the tagline under the bar, not by the longest in the list:
    // on the short line it does nothing, yet an offset made earlier on the long one stays when the
    // bar moves. Ctrl-End starts the row at character 80 - 77 = 3, and one Right from there at 4,
    // which brings character 80 into the last column.
    const Case cases[] = {
        {"Right", Key::kRight, 2},
        {"Right three times", Times(Key::kRight, 3), 4},
        {"Ctrl-End", Key::kCtrlEnd, 3},
        {"Ctrl-End then Right", Key::kCtrlEnd + Key::kRight, 4},
        {"Left stops at 1", Key::kRight + Key::kLeft + Key::kLeft, 1},
        {"Ctrl-Home", Times(Key::kRight, 3) + Key::kCtrlHome, 1},
        {"Right on a short current line", Key::kDown + Key::kRight, 1},
        {"Right, then Right on a short line", Key::kRight + Key::kDown + Key::kRight, 2},
    };
    for (const Case& c : cases) {
        DriverOutcome result = Picker(c.keys);
        EXPECT_EQ(result.screen.Cells(2, 6, 77),
                  Shown(eighty.substr(static_cast<std::size_t>(c.first_character - 1))))
            << c.name;
    }
    // The offset is shared by all rows.
    DriverOutcome result = Picker(Times(Key::kRight, 3));
    // Three Rights put character 4 in column 2, so the short line loses its "sho".
    EXPECT_EQ(result.screen.Cells(2, 7, 77), Shown("rt line"));
}

TEST_F(PickerTest, TheMarkerTogglesWorkThreeWaysAndReachTheFileWithASave) {
    WriteTags("QUILO.TAG", {"abc", "one /r two", "x/Hy"});
    // The key puts its marker at the start of a tagline that has none. Where one is found, in
    // either letter case and also inside the text, the key takes it out and leaves the blanks
    // around it, hence the two in "one  two".
    DriverOutcome result = Picker("R");
    EXPECT_EQ(result.screen.Cells(2, 6, 77), Shown("/Rabc"));
    result = Picker("RR" + Key::kDown + "r" + Key::kDown + "h");
    EXPECT_EQ(result.screen.Cells(2, 6, 77), Shown("abc"));
    EXPECT_EQ(result.screen.Cells(2, 7, 77), Shown("one  two"));
    EXPECT_EQ(result.screen.Cells(2, 8, 77), Shown("xy"));
    EXPECT_EQ(Bytes("QUILO.TAG"), "abc\r\none /r two\r\nx/Hy\r\n");  // not saved by itself

    // An edit (E, Enter) sets the flag; Esc, Yes writes the markers too.
    result = Picker("R" + Key::kDown + "R" + std::string("E") + Key::kEnter + Key::kEsc + Key::kEnter);
    EXPECT_EQ(result.run.exit_code, 0);
    EXPECT_EQ(Bytes("QUILO.TAG"), "/Rabc\r\none  two\r\nx/Hy\r\n");
}

// Esc at the question means neither Yes nor No: it goes back to the list with the edited text and
// the change still unsaved, so the next Esc asks again.
TEST_F(PickerTest, EscAtTheSaveQuestionKeepsThePickerAndTheChange) {
    WriteTags("QUILO.TAG", {"old"});
    const std::string edit = "E" + Key::kEnd + "er" + Key::kEnter;
    DriverOutcome result = Picker(edit + Key::kEsc);
    ExpectGoldenScreen(result.screen, "save_question");
    result = Picker(edit + Key::kEsc + Key::kEsc);
    EXPECT_TRUE(KeysRanOut(result.run));
    EXPECT_EQ(result.screen.Cells(2, 6, 77), Shown("older"));
    EXPECT_EQ(result.screen.Row(6).find("Save current file?"), std::string::npos);
    // No: the picker closes without writing.
    result = Picker(edit + Key::kEsc + Key::kEsc + Key::kEsc + Key::kDown + Key::kEnter);
    EXPECT_EQ(result.run.exit_code, 0);
    EXPECT_EQ(OutputValue(result.run.out, "result="), "[]");
    EXPECT_EQ(Bytes("QUILO.TAG"), "old\r\n");
    // Yes: written, then chosen.
    result = Picker(edit + Key::kEnter + Key::kEnter);
    EXPECT_EQ(OutputValue(result.run.out, "result="), "[older]");
    EXPECT_EQ(Bytes("QUILO.TAG"), "older\r\n");
}

TEST_F(PickerTest, EnterSkipsDeletedAndBlankTaglines) {
    WriteTags("QUILO.TAG", {"*deleted* once", "   ", "good"});
    // Enter on an entry that can't be used does nothing, so the same script goes on with Down to
    // the next one. The mark counts in lower case as well.
    DriverOutcome result = Picker(Key::kEnter + Key::kDown + Key::kEnter);
    EXPECT_TRUE(KeysRanOut(result.run));
    EXPECT_EQ(Counter(result.screen), "0002-0003");
    result = Picker(Key::kEnter + Key::kDown + Key::kEnter + Key::kDown + Key::kEnter);
    EXPECT_EQ(result.run.exit_code, 0);
    EXPECT_EQ(OutputValue(result.run.out, "result="), "[good]");
}

TEST_F(PickerTest, DelMarksTheEntryAndWritesTheFileAtOnce) {
    WriteTags("QUILO.TAG", {"keep 1", "drop", "", "keep 2"});
    DriverOutcome result = Picker(Key::kDown + Key::kDel + Key::kEnter);
    // The deleted entry stays in the list as a mark and is still counted, so positions don't
    // shift, while the line is gone from the file. The empty third line is kept, as it is a
    // tagline and not a deleted one.
    EXPECT_EQ(result.screen.Cells(2, 7, 77), Shown("*Deleted*"));
    EXPECT_EQ(Counter(result.screen), "0002-0004");
    EXPECT_EQ(Bytes("QUILO.TAG"), "keep 1\r\n\r\nkeep 2\r\n");
    // No and Esc leave it.
    WriteTags("QUILO.TAG", {"keep 1", "drop"});
    result = Picker(Key::kDown + Key::kDel + Key::kDown + Key::kEnter + Key::kDel + Key::kEsc);
    EXPECT_EQ(result.screen.Cells(2, 7, 77), Shown("drop"));
    EXPECT_EQ(Bytes("QUILO.TAG"), "keep 1\r\ndrop\r\n");
    // No temporary file is left beside it.
    EXPECT_EQ(RunTemporaryFiles(dir.path), std::vector<std::string>{});
}

// Only three of the five taglines are in the store, so a save from it would cut off the last two.
// The file must stay as it is, both after Del, which writes at once, and after Yes at the save
// question.
TEST_F(PickerTest, AnIncompletelyLoadedFileIsNeverWritten) {
    WriteIni({"MaxTagLines=3"});
    WriteTags("QUILO.TAG", NumberedTaglines(5));
    const std::string original = Bytes("QUILO.TAG");
    // The key after the load dismisses the box of too many lines.
    DriverOutcome result = Picker("");
    EXPECT_NE(result.screen.Row(11).find("Too many taglines in this file!"), std::string::npos);
    result = Picker(" " + Key::kDel + Key::kEnter);
    ExpectGoldenScreen(result.screen, "not_saved_box", GoldenLayers::kText);
    EXPECT_EQ(Bytes("QUILO.TAG"), original);
    // The entry is marked in the store; the save question's Yes writes nothing either.
    result = Picker(" " + Key::kDel + Key::kEnter + " " + "E" + Key::kEnter + Key::kEsc +
                    Key::kEnter + " ");
    // The blanks in the script answer the three boxes: too many lines after the load, not saved
    // after Del, and not saved after Yes. The edit in between is there to bring up the save
    // question.
    EXPECT_EQ(result.run.exit_code, 0);
    EXPECT_EQ(Bytes("QUILO.TAG"), original);
}

// The box comes as soon as the count reaches the limit, but saving depends on whether lines were
// left unread. Here all three were read, so Del may write; with two lines there is no box at all.
TEST_F(PickerTest, AFileOfExactlyMaxTagLinesShowsTheBoxButSaves) {
    WriteIni({"MaxTagLines=3"});
    WriteTags("QUILO.TAG", {"a", "b", "c"});
    DriverOutcome result = Picker("");
    ExpectGoldenScreen(result.screen, "too_many_taglines_box", GoldenLayers::kText);
    result = Picker(" " + Key::kDel + Key::kEnter);
    EXPECT_EQ(Bytes("QUILO.TAG"), "b\r\nc\r\n");
    WriteTags("QUILO.TAG", {"a", "b"});
    result = Picker("");
    EXPECT_EQ(result.screen.Row(11).find("Too many"), std::string::npos);
}

TEST_F(PickerTest, InsBeyondMaxTagLinesDoesNothing) {
    WriteIni({"MaxTagLines=3"});
    WriteTags("QUILO.TAG", {"a", "b"});
    // The first Ins adds entry 3 at the end, although the bar was on entry 1, and moves the bar to
    // row 8. The store is then full and the other two presses change nothing.
    DriverOutcome result = Picker(Key::kIns + Key::kIns + Key::kIns);
    EXPECT_EQ(Counter(result.screen), "0003-0003");
    EXPECT_EQ(BarRow(result.screen), 8);
}

TEST_F(PickerTest, SpaceKeepsTheBarOnAnEntry) {
    struct Case {
        int entries;
        int presses;
    };
    // Small lists get more presses than they have entries, so the pick has to begin further
    // rounds. The empty list must keep position 1, which is why the upper bound is never below 1.
    const Case cases[] = {{0, 3}, {1, 3}, {2, 7}, {5, 9}, {12, 9}, {100, 9}};
    for (const Case& c : cases) {
        WriteTags("QUILO.TAG", NumberedTaglines(c.entries));
        for (int presses = 1; presses <= c.presses; ++presses) {
            DriverOutcome result = Picker(Times(" ", presses));
            std::string counter = Counter(result.screen);
            int index = std::stoi(counter.substr(0, 4));
            EXPECT_GE(index, 1) << c.entries << " entries, " << presses << " presses";
            EXPECT_LE(index, std::max(c.entries, 1)) << c.entries << " entries, " << presses;
        }
    }
}

TEST_F(PickerTest, TabThenEscInTheChooserLeavesEverythingAsItWas) {
    WriteTags("QUILO.TAG", NumberedTaglines(30));
    WriteTags("OTHER.TAG", {"other"});
    // PgDn and two Downs put the bar on entry 14 in row 8 with the list starting at 12, so a
    // redraw from the top of the list would show up in the comparison. A second Tab closes the
    // chooser just as Esc does.
    DriverOutcome before = Picker(Key::kPgDn + Key::kDown + Key::kDown);
    DriverOutcome after = Picker(Key::kPgDn + Key::kDown + Key::kDown + Key::kTab + Key::kEsc);
    EXPECT_EQ(after.screen, before.screen);
    after = Picker(Key::kPgDn + Key::kDown + Key::kDown + Key::kTab + Key::kTab);
    EXPECT_EQ(after.screen, before.screen);
}

TEST_F(PickerTest, TabLoadsTheChosenFileAndLearnModeStoresIt) {
    WriteTags("QUILO.TAG", NumberedTaglines(30));
    WriteTags("other.tag", {"from the other file"});
    // The chooser lists OTHER before QUILO; Enter takes it.
    DriverOutcome result = Picker(Key::kEnd + Key::kTab);
    ExpectGoldenScreen(result.screen, "chooser_over_picker");
    // End leaves the old list scrolled to its last page with the bar on row 17; the load must take
    // both back to the start for a file of one line.
    result = Picker(Key::kEnd + Key::kTab + Key::kEnter);
    EXPECT_EQ(Counter(result.screen), "0001-0001");
    // The name is shown in upper case and centred in 13 columns: 9 characters with 2 blanks on
    // both sides. QUILO.INI below gets it as it is on disk.
    EXPECT_EQ(result.screen.Cells(66, 5, 13), "  OTHER.TAG  ");
    EXPECT_EQ(result.screen.Cells(2, 6, 77), Shown("from the other file"));
    EXPECT_EQ(result.screen.Cells(2, 7, 77), kBlankWidth);  // the old list is cleared
    result = Picker(Key::kTab + Key::kEnter + Key::kEnter);
    EXPECT_EQ(result.run.exit_code, 0);
    EXPECT_EQ(OutputValue(result.run.out, "result="), "[from the other file]");
    std::string ini = Bytes("QUILO.INI");
    EXPECT_NE(ini.find("[Echo]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("FIDO.AREA=other.tag"), std::string::npos) << ini;
}

TEST_F(PickerTest, TheFileNameFieldKeepsNothingOfALongerName) {
    // A host name that fills the 13 columns, then a shorter one.
    WriteTags("ABCDEFGHI.TAG", {"long name"});
    WriteTags("LONG.TAG", {"short name"});
    DriverOutcome result = Picker(Key::kTab + Key::kDown + Key::kEnter, "ABCDEFGHI.TAG");
    EXPECT_EQ(result.screen.Cells(2, 6, 77), Shown("short name"));
    // Of the 5 free columns 2 go to the left and 3 to the right, and these blanks are what wipes
    // out the longer name.
    EXPECT_EQ(result.screen.Cells(66, 5, 13), "  LONG.TAG   ");
}

TEST_F(PickerTest, LearnModeWritesTheAreaOnEscAndNotWhenSwitchedOff) {
    WriteTags("QUILO.TAG", {"a"});
    DriverOutcome result = Picker(Key::kEsc);
    EXPECT_NE(Bytes("QUILO.INI").find("FIDO.AREA=QUILO.TAG"), std::string::npos);
    // The first run has stored the area in QUILO.INI; it is emptied here, or the check after the
    // second run would find that entry.
    WriteIni({});
    result = Picker("M" + Key::kEsc);
    EXPECT_EQ(Bytes("QUILO.INI").find("[Echo]"), std::string::npos);
}

TEST_F(PickerTest, TheTearlineAndDefPromptsEditTheSettings) {
    WriteIni({"AddToTearline=old tear", "Def=old def"});
    WriteTags("QUILO.TAG", {"a"});
    // Together these two keys empty the prompt's field, so the typed text replaces the old one.
    const std::string clear = Key::kEnd + Key::kCtrlHome;
    struct Case {
        const char* name;
        std::string keys;
        const char* tearline;
        const char* def;
    };
    // The tearline may be emptied, but an empty Def is not taken and the old one stays. Later
    // cases expect the old texts again after an earlier one changed them: a prompt changes the
    // settings of its run, not those in QUILO.INI.
    const Case cases[] = {
        {"A, typed", "A" + clear + "new tear" + Key::kEnter, "[new tear]", "[old def]"},
        {"A, emptied", "a" + clear + Key::kEnter, "[]", "[old def]"},
        {"A, Esc", "A" + clear + "x" + Key::kEsc, "[old tear]", "[old def]"},
        {"D, typed", "d" + clear + "new def" + Key::kEnter, "[old tear]", "[new def]"},
        {"D, emptied keeps it", "D" + clear + Key::kEnter, "[old tear]", "[old def]"},
    };
    for (const Case& c : cases) {
        // The added Esc closes the picker, which then prints the settings.
        DriverOutcome result = Picker(c.keys + Key::kEsc);
        EXPECT_EQ(OutputValue(result.run.out, "tearline="), c.tearline) << c.name;
        EXPECT_EQ(OutputValue(result.run.out, "def="), c.def) << c.name;
    }
    // The prompt's box and field.
    DriverOutcome result = Picker("A");
    ExpectGoldenScreen(result.screen, "tearline_prompt");
}

TEST_F(PickerTest, F1ShowsTheHelpUntilAKey) {
    WriteTags("QUILO.TAG", {"a"});
    DriverOutcome result = Picker(Key::kF1);
    // The keys in yellow, their meanings in the window's colour.
    ExpectGoldenScreen(result.screen, "help_window");
    // The key that closes the help must bring back the whole screen as it was before F1.
    DriverOutcome closed = Picker(Key::kF1 + "x");
    DriverOutcome plain = Picker("");
    EXPECT_EQ(closed.screen, plain.screen);
}

TEST_F(PickerTest, AMissingFileIsReportedAndTheListIsEmpty) {
    DriverOutcome result = Picker("", "NOFILE.TAG");
    ExpectGoldenScreen(result.screen, "cannot_open_box", GoldenLayers::kText);
    // Once the box is answered, the picker goes on as with an empty file.
    result = Picker(" ", "NOFILE.TAG");
    EXPECT_EQ(Counter(result.screen), "0001-0000");
}

}  // namespace

namespace {

TEST_F(PickerTest, AFileThatCannotBeOpenedIsNeverReplaced) {
    WriteTags("QUILO.TAG", {"the only copy"});
    // The owner may write the file but not read it, so the load fails while a save could still go
    // through. That would leave only "new" in place of the tagline.
    ScopedMode unreadable(dir / "QUILO.TAG", 0200);
    if (!unreadable.Bites()) GTEST_SKIP() << "root opens every file";
    // Past the box, type a tagline into entry 1, and answer Yes at the save question.
    DriverOutcome result = Picker(" Enew" + Key::kEnter + Key::kEnter + Key::kEnter);
    EXPECT_NE(result.screen.Row(12).find("so the file is not saved."), std::string::npos);
    // The test has to read the file itself, so the mode is put back first.
    unreadable.Restore();
    EXPECT_EQ(Bytes("QUILO.TAG"), "the only copy\r\n");
}

}  // namespace
