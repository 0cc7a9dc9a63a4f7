/*
 * Reads one console line and discards it; a failed read calls EndOfKeyInput.
 */
#include "popup/console_wait.h"

#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"

void WaitForEnter() {
    Text line;
    if (!ConsoleReadLine(line)) EndOfKeyInput();
}
