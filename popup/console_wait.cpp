/*
 * Drops the line's text; a failed read goes to EndOfKeyInput.
 */
#include "popup/console_wait.h"

#include "platform/console.h"
#include "platform/keyboard.h"

void WaitForEnter() {
    Text line;
    if (!ConsoleReadLine(line)) EndOfKeyInput();
}
