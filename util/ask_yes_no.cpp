#include "util/ask_yes_no.h"

#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"
#include "util/strings.h"

namespace {

// Controls (Enter, Backspace, Tab, Esc, Ctrl with a letter) would steer the terminal or
// garble the question's line; they are keys like any other but show nothing.
bool Printable(char key) {
    auto code = static_cast<unsigned char>(key);
    return code >= 0x20 && code != 0x7F;
}

}  // namespace

bool AskYesNo(const Text& question) {
    ConsoleWrite(question.View());
    ConsoleWrite("(y/n) ");
    Text key;
    do {
        ConsoleFlush();
        char pressed = ConsoleReadKey();
        // An extended key comes as 0 and then its scan code, which is no character: both
        // halves are taken, neither is shown, and neither answers.
        if (pressed == 0) {
            ConsoleReadKey();
            key.Clear();
            continue;
        }
        key = UpperCase(Text(std::string_view(&pressed, 1)));
        // Every key is shown, also those that do not end the question.
        if (Printable(pressed)) ConsoleWrite(key.View());
    } while (!(key == "Y") && !(key == "N") && !(key == "J"));
    ConsoleWriteLine("");
    return key == "Y";
}
