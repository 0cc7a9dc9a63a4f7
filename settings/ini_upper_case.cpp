#include "settings/ini_upper_case.h"

char IniUpperCase(char c) {
    // Besides a..z, the Scandinavian letters of code page 865: ae, o with stroke, a with ring.
    switch (static_cast<unsigned char>(c)) {
        case 0x91: return static_cast<char>(0x92);
        case 0x9B: return static_cast<char>(0x9D);
        case 0x86: return static_cast<char>(0x8F);
        default: return UpperAscii(c);
    }
}

Text IniUpperCase(const Text& s) {
    Text folded(s);
    for (std::size_t i = 0; i < folded.size(); ++i) folded[i] = IniUpperCase(folded[i]);
    return folded;
}
