/*
 * Builds the text from the video cells row by row and opens the log anew for each entry, so the
 * entry is written out when the stream closes on return.
 */
#include "platform/terminal/screen_log.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/pc/video.h"
#include "platform/text/codepage.h"

namespace {

std::string ScreenText() {
    std::string text;
    for (int row = 1; row <= ScreenRows(); ++row) {
        std::string line;
        for (int column = 1; column <= ScreenColumns(); ++column) {
            unsigned char character = ScreenCell(column, row).character;
            line += static_cast<char>(character == 0 ? ' ' : character);
        }
        // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line
        // is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        text += Cp437ToUtf8(line);
        text += '\n';
    }
    return text;
}

}  // namespace

void AppendScreenLog() {
    const char* path = std::getenv("QUILO_SCREEN_LOG");
    if (path == nullptr || *path == '\0') return;
    std::ofstream log(path, std::ios::binary | std::ios::app);
    log << "--- screen\n" << ScreenText();
}
