// DRASKO <CFGFile> <Filename to convert>: converts tagline files by a table of keywords and
// their replacements, each into a file of the same name with the extension NEW.
#include <string>
#include <string_view>

#include "converter/file_conversion.h"
#include "converter/keyword_file.h"
#include "converter/keyword_search.h"
#include "platform/process/command_line.h"
#include "platform/process/host.h"
#include "platform/process/runtime.h"
#include "platform/terminal/console.h"
#include "util/paths.h"
#include "util/strings.h"

namespace {

constexpr const char* kVersion = "Drasko V1.00";
constexpr CommandLineForm kCommandLine = {
    "drasko",
    "Usage: drasko [--] CFGFILE FILE",
    "Converts every file that FILE matches (wildcards allowed) by the keywords of CFGFILE\n"
    "(extension CFG) into a file of the same name with the extension NEW.\n"
    "\n"
    "  -h, --help   show this text\n"
    "  --version    show the version\n"
    "  --           the names that follow begin with \"-\"\n"
    "\n"
    "See drasko(1).",
    OperandForm::kFileNames,
};

}  // namespace

int main(int argc, char** argv) {
    ReadCommandLine(argc, argv, kCommandLine);
    ConsoleWrite("\xFE ");
    ConsoleWriteLine(kVersion);
    if (ArgumentCount() != 2) {
        ConsoleWriteLine("");
        ConsoleWriteLine("SYNTAX: DRASKO <CFGFile> <Filename to convert>");
        ConsoleWriteLine("");
        ConsoleWriteLine("                          Wildcards allowed");
        ProgramExit(0);
    }

    // A name cut to 255 characters would be another file's: such a name is refused whole.
    for (int index = 1; index <= 2; ++index) {
        const std::string given = ArgumentWhole(index);
        if (given.size() > Text::kMax) RefuseLongName(given);
    }
    Text keyword_file;
    if (!ChangeExtWhole(Argument(1), "CFG", keyword_file)) {
        PathParts parts = SplitPath(Argument(1));
        RefuseLongName(parts.directory.Str() + parts.name.Str() + ".CFG");
    }
    // Names are found without regard to case: one that ends in ".cfg" already is told as given.
    if (UpperCase(SplitPath(Argument(1)).extension) == ".CFG") keyword_file = Argument(1);
    LoadKeywordFile(keyword_file);
    PrepareKeywordSearch();
    ConsoleWriteLine(("\xFE Total keyWords defined: " + IntToStr(KeywordCount)).View());

    ConvertMatches(Argument(2), keyword_file);
    ProgramExit(0);
}
