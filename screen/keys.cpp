#include "screen/keys.h"

KeyPress WaitKey() {
    do {
        DosIdle();
    } while (!BiosKeyWaiting());
    return BiosReadKey();
}
