#include "settings/ini_store.h"

char IniUpperCase(char c) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 'a' && byte <= 'z') return static_cast<char>(byte - 'a' + 'A');
    // The Scandinavian letters of code page 865: ae, o with stroke, a with ring.
    switch (byte) {
        case 0x91: return static_cast<char>(0x92);
        case 0x9B: return static_cast<char>(0x9D);
        case 0x86: return static_cast<char>(0x8F);
        default: return c;
    }
}

Text IniUpperCase(const Text& s) {
    Text folded(s);
    for (std::size_t i = 0; i < folded.size(); ++i) folded[i] = IniUpperCase(folded[i]);
    return folded;
}
