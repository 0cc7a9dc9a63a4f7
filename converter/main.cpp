// DRASKO <CFGFile> <Filename to convert>: converts tagline files by a table of keywords and
// their replacements, each into a file of the same name with the extension NEW.
#include <string>
#include <string_view>
#include <vector>

#include "converter/converter_run.h"
#include "converter/file_conversion.h"
#include "platform/process/command_line.h"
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
    const std::vector<std::string> arguments = ReadCommandLine(argc, argv, kCommandLine);
    ConsoleWrite("\xFE ");
    ConsoleWriteLine(kVersion);
    if (arguments.size() != 2) {
        ConsoleWriteLine("");
        ConsoleWriteLine("SYNTAX: DRASKO <CFGFile> <Filename to convert>");
        ConsoleWriteLine("");
        ConsoleWriteLine("                          Wildcards allowed");
        ProgramExit(0);
    }

    // A name cut to 255 characters would be another file's: such a name is refused whole.
    for (const std::string& given : arguments)
        if (given.size() > Text::kMax) RefuseLongName(given);
    const Text keyword_name(arguments[0]);
    const Text pattern(arguments[1]);
    Text keyword_file;
    if (!ChangeExtWhole(keyword_name, "CFG", keyword_file)) {
        PathParts parts = SplitPath(keyword_name);
        RefuseLongName(parts.directory.Str() + parts.name.Str() + ".CFG");
    }
    // Names are found without regard to case: one that ends in ".cfg" already is told as given.
    if (UpperCase(SplitPath(keyword_name).extension) == ".CFG") keyword_file = keyword_name;
    ConverterRun run;
    LoadKeywordFile(keyword_file, run.keywords);
    PrepareKeywordSearch(run.keywords, run.search);
    ConsoleWriteLine(("\xFE Total keyWords defined: " + IntToStr(run.keywords.KeywordCount)).View());

    ConvertMatches(run, pattern, keyword_file);
    StopWorkers(run.workers);
    ProgramExit(0);
}
