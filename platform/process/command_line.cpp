/*
 * Walks the arguments once, answering or refusing options as they come and collecting the rest.
 * Help, version and unknown options end the run inside the loop, so the host gets its arguments
 * only after all of them have passed.
 */
#include "platform/process/command_line.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/process/error_line.h"
#include "platform/process/host.h"
#include "platform/process/runtime.h"
#include "platform/terminal/console.h"

namespace {

bool IsOption(std::string_view argument) { return argument.size() > 1 && argument[0] == '-'; }

[[noreturn]] void Answer(const std::string& text) {
    ConsoleWriteLine(text);
    ProgramExit(0);
}

}  // namespace

std::string VersionLine(const char* name) { return std::string(name) + " (quilo) " + QUILO_VERSION; }

std::vector<std::string> ReadCommandLine(int argc, char** argv, const CommandLineForm& form) {
    SetProgramName(form.name);
    // The host keeps these pointers for the whole run.
    static std::vector<char*> kept;
    // Slot 0 holds argv[0], which is why the returned copy starts one entry later.
    kept.assign(argv, argv + 1);
    bool options_ended = false;
    for (int position = 1; position < argc; ++position) {
        const std::string_view argument = argv[position];
        if (argument == "--" && form.operands == OperandForm::kFileNames && !options_ended) {
            options_ended = true;
            continue;
        }
        // Kept before it is classified, so an option that own_argument accepts is passed on too.
        kept.push_back(argv[position]);
        // A "--" that gets here is a plain argument: any under kWords, or a later one under
        // kFileNames.
        if (options_ended || !IsOption(argument) || argument == "--") continue;
        if (argument == "-h" || argument == "--help") Answer(std::string(form.usage) + "\n" + form.help);
        if (argument == "--version") Answer(VersionLine(form.name));
        if (form.own_argument != nullptr && form.own_argument(position, argument)) continue;
        ErrorLine(argument, "unknown option");
        std::fputs((std::string(form.usage) + "\n").c_str(), stderr);
        ProgramExit(2);
    }
    // Counted and copied before the closing null pointer is added, so neither includes it.
    const int count = static_cast<int>(kept.size());
    std::vector<std::string> arguments(kept.begin() + 1, kept.end());
    kept.push_back(nullptr);
    SetProgramArguments(count, kept.data());
    return arguments;
}
