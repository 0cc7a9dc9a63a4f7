/*
 * Polls the BIOS for a key, idling at least once even when one already waits.
 */
#include "screen/keys.h"

std::uint8_t LastChar = 0;
std::uint8_t LastScan = 0;

void WaitKey() {
    do {
        DosIdle();
    } while (!BiosKeyWaiting());
    KeyPress key = BiosReadKey();
    LastScan = key.scan;
    LastChar = key.ascii;
}
