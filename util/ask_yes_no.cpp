#include "util/ask_yes_no.h"

#include "platform/console.h"
#include "platform/keyboard.h"
#include "util/strings.h"

bool AskYesNo(const Text& question) {
    ConsoleWrite(question.View());
    ConsoleWrite("(y/n) ");
    Text key;
    do {
        ConsoleFlush();
        char pressed = ConsoleReadKey();
        key = UpperCase(Text(std::string_view(&pressed, 1)));
        // Every key is shown, also those that do not end the question.
        ConsoleWrite(key.View());
    } while (!(key == "Y") && !(key == "N") && !(key == "J"));
    ConsoleWriteLine("");
    return key == "Y";
}
