// DRASKO <CFGFile> <Filename to convert>: converts tagline files by a table of keywords and
// their replacements, each into a file of the same name with the extension NEW.
#include "converter/file_conversion.h"
#include "converter/keyword_file.h"
#include "converter/keyword_search.h"
#include "platform/console.h"
#include "platform/host.h"
#include "platform/runtime.h"
#include "util/paths.h"
#include "util/strings.h"

int main(int argc, char** argv) {
    SetProgramArguments(argc, argv);
    ConsoleWriteLine("\xFE Drasko V1.00");
    if (ArgumentCount() != 2) {
        ConsoleWriteLine("");
        ConsoleWriteLine("SYNTAX: DRASKO <CFGFile> <Filename to convert>");
        ConsoleWriteLine("");
        ConsoleWriteLine("                          Wildcards allowed");
        ProgramExit(0);
    }

    Text keyword_file = ChangeExt(Argument(1), "CFG");
    LoadKeywordFile(keyword_file);
    PrepareKeywordSearch();
    ConsoleWriteLine(("\xFE Total keyWords defined: " + IntToStr(KeywordCount)).View());

    ConvertMatches(Argument(2));
    ProgramExit(0);
}
