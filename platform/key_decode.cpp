#include "platform/key_decode.h"

#include <array>
#include <cstdint>
#include <string>

#include "platform/codepage.h"

namespace {

constexpr int kEscape = 0x1B;

struct EscapeKey {
    std::string_view sequence;  // the bytes after ESC
    std::uint8_t scan;          // an extended key: ASCII 0
};

// Both xterm forms of each key (CSI and SS3), the VT220 forms of the editing keys, the
// rxvt forms of the control keys and the Linux console's function keys.
constexpr EscapeKey kEscapeKeys[] = {
    {"[A", ScanCode::kUp},          {"OA", ScanCode::kUp},
    {"[B", ScanCode::kDown},        {"OB", ScanCode::kDown},
    {"[C", ScanCode::kRight},       {"OC", ScanCode::kRight},
    {"[D", ScanCode::kLeft},        {"OD", ScanCode::kLeft},
    {"[H", ScanCode::kHome},        {"OH", ScanCode::kHome},
    {"[1~", ScanCode::kHome},       {"[7~", ScanCode::kHome},
    {"[F", ScanCode::kEnd},         {"OF", ScanCode::kEnd},
    {"[4~", ScanCode::kEnd},        {"[8~", ScanCode::kEnd},
    {"[5~", ScanCode::kPgUp},       {"[6~", ScanCode::kPgDn},
    {"[2~", ScanCode::kIns},        {"[3~", ScanCode::kDel},
    {"OP", ScanCode::kF1},          {"[11~", ScanCode::kF1},       {"[[A", ScanCode::kF1},
    {"OQ", ScanCode::kF2},          {"[12~", ScanCode::kF2},       {"[[B", ScanCode::kF2},
    {"OR", ScanCode::kF3},          {"[13~", ScanCode::kF3},       {"[[C", ScanCode::kF3},
    {"OS", ScanCode::kF4},          {"[14~", ScanCode::kF4},       {"[[D", ScanCode::kF4},
    {"[15~", ScanCode::kF5},        {"[[E", ScanCode::kF5},
    {"[17~", ScanCode::kF6},        {"[18~", ScanCode::kF7},       {"[19~", ScanCode::kF8},
    {"[20~", ScanCode::kF9},        {"[21~", ScanCode::kF10},      {"[23~", ScanCode::kF11},
    {"[24~", ScanCode::kF12},
    {"[1;5H", ScanCode::kCtrlHome}, {"[7^", ScanCode::kCtrlHome},
    {"[1;5F", ScanCode::kCtrlEnd},  {"[8^", ScanCode::kCtrlEnd},
    {"[1;5D", ScanCode::kCtrlLeft}, {"Od", ScanCode::kCtrlLeft},
    {"[1;5C", ScanCode::kCtrlRight}, {"Oc", ScanCode::kCtrlRight},
    {"[1;5A", ScanCode::kCtrlUp},   {"[1;5B", ScanCode::kCtrlDown},
    {"[5;5~", ScanCode::kCtrlPgUp}, {"[5^", ScanCode::kCtrlPgUp},
    {"[6;5~", ScanCode::kCtrlPgDn}, {"[6^", ScanCode::kCtrlPgDn},
    {"[Z", ScanCode::kTab},
};

// Scan codes of the US keyboard for the printable characters 20h..7Eh.
constexpr std::array<std::uint8_t, 95> kPrintableScan{{
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //  !"#$%&'
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 01234567
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 89:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ABCDEFG
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // HIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // PQRSTUVW
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // XYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // `abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // hijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // pqrstuvw
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // xyz{|}~
}};

KeyPress Extended(std::uint8_t scan) { return KeyPress{0, scan}; }

// A control character: Enter, Tab, Backspace and Esc have keys of their own; Ctrl with a
// letter gives the letter's scan code. LF is Enter, as CR is.
KeyPress Control(int byte) {
    switch (byte) {
        case 0x0D:
        case 0x0A: return KeyPress{0x0D, ScanCode::kEnter};
        case 0x09: return KeyPress{0x09, ScanCode::kTab};
        case 0x08: return KeyPress{0x08, ScanCode::kBackspace};
        case kEscape: return KeyPress{kEscape, ScanCode::kEsc};
        case 0x1C: return KeyPress{0x1C, 0x2B};
        case 0x1D: return KeyPress{0x1D, 0x1B};
        case 0x1E: return KeyPress{0x1E, 0x07};
        case 0x1F: return KeyPress{0x1F, 0x0C};
        default: {
            // Ctrl with a letter: 01h is Ctrl-A.
            int letter = 'a' + byte - 1;
            return KeyPress{static_cast<std::uint8_t>(byte), kPrintableScan[letter - 0x20]};
        }
    }
}

bool LookUp(std::string_view sequence, KeyPress& key) {
    for (const EscapeKey& entry : kEscapeKeys) {
        if (entry.sequence == sequence) {
            key = Extended(entry.scan);
            return true;
        }
    }
    return false;
}

// A key with Shift or Alt (ESC [ 1 ; 2 A ...) counts as the key itself; Ctrl forms that the
// table does not name are not keys.
bool LookUpModified(const std::string& sequence, KeyPress& key) {
    std::size_t semicolon = sequence.find(';');
    if (semicolon == std::string::npos || semicolon + 1 >= sequence.size()) return false;
    std::size_t end = sequence.find_first_not_of("0123456789", semicolon + 1);
    if (end == std::string::npos) return false;
    std::string modifier = sequence.substr(semicolon + 1, end - semicolon - 1);
    if (modifier == "5") return false;
    std::string plain = sequence.substr(0, semicolon) + sequence.substr(end);
    if (plain == "[1A" || plain == "[1B" || plain == "[1C" || plain == "[1D" || plain == "[1H" ||
        plain == "[1F")
        plain.erase(1, 1);
    return LookUp(plain, key);
}

// The rest of a CSI sequence: parameters and intermediates up to the final byte.
DecodeResult ControlSequence(const KeyByteSource& source, KeyPress& key) {
    std::string sequence = "[";
    for (;;) {
        int byte = source.next(source.context);
        if (byte < 0) return DecodeResult::kNoKey;
        if (byte >= 0x20 && byte <= 0x3F) {
            sequence += static_cast<char>(byte);
            continue;
        }
        if (byte < 0x40 || byte > 0x7E) {
            // Not a sequence after all: the byte starts the next key.
            source.put_back(source.context, byte);
            return DecodeResult::kNoKey;
        }
        sequence += static_cast<char>(byte);
        // The Linux console's function keys: ESC [ [ and one letter.
        if (sequence == "[[") {
            int letter = source.next(source.context);
            if (letter < 0) return DecodeResult::kNoKey;
            sequence += static_cast<char>(letter);
        }
        if (LookUp(sequence, key) || LookUpModified(sequence, key)) return DecodeResult::kKey;
        return DecodeResult::kNoKey;
    }
}

DecodeResult AfterEscape(const KeyByteSource& source, KeyPress& key) {
    int byte = source.next(source.context);
    if (byte == '[') return ControlSequence(source, key);
    if (byte == 'O') {
        int final_byte = source.next(source.context);
        if (final_byte < 0) {
            // ESC and a plain "O" typed quickly: Esc, then the letter.
            source.put_back(source.context, byte);
            key = Control(kEscape);
            return DecodeResult::kKey;
        }
        std::string sequence = "O";
        sequence += static_cast<char>(final_byte);
        return LookUp(sequence, key) ? DecodeResult::kKey : DecodeResult::kNoKey;
    }
    // A lone ESC: the byte after it, if any, is the next key.
    if (byte >= 0) source.put_back(source.context, byte);
    key = Control(kEscape);
    return DecodeResult::kKey;
}

// A UTF-8 character, lead byte given, as its code page 437 byte ("?" when it has none).
KeyPress Utf8Character(const KeyByteSource& source, int lead) {
    int count = 0;
    char32_t code_point = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 1;
        code_point = static_cast<char32_t>(lead & 0x1F);
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 2;
        code_point = static_cast<char32_t>(lead & 0x0F);
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 3;
        code_point = static_cast<char32_t>(lead & 0x07);
    } else {
        return KeyPress{'?', 0};
    }
    for (int i = 0; i < count; ++i) {
        int byte = source.next(source.context);
        if (byte < 0x80 || byte > 0xBF) {
            if (byte >= 0) source.put_back(source.context, byte);
            return KeyPress{'?', 0};
        }
        code_point = (code_point << 6) | static_cast<char32_t>(byte & 0x3F);
    }
    // Characters beyond ASCII come as the BIOS gives an Alt-keypad code: scan code 0.
    return KeyPress{UnicodeToCp437(code_point), 0};
}

struct StringSource {
    std::string_view bytes;
    std::size_t position = 0;
};

int StringNext(void* context) {
    auto* source = static_cast<StringSource*>(context);
    if (source->position >= source->bytes.size()) return -1;
    return static_cast<unsigned char>(source->bytes[source->position++]);
}

void StringPutBack(void* context, int) {
    auto* source = static_cast<StringSource*>(context);
    if (source->position > 0) --source->position;
}

}  // namespace

DecodeResult DecodeKey(const KeyByteSource& source, KeyPress& key) {
    int byte = source.next(source.context);
    if (byte < 0) return DecodeResult::kEnd;
    if (byte == kEscape) return AfterEscape(source, key);
    if (byte == 0x00) return DecodeResult::kNoKey;
    if (byte == 0x7F) {
        key = Control(0x08);
        return DecodeResult::kKey;
    }
    if (byte < 0x20) {
        key = Control(byte);
        return DecodeResult::kKey;
    }
    if (byte < 0x7F) {
        key = KeyPress{static_cast<std::uint8_t>(byte), kPrintableScan[byte - 0x20]};
        return DecodeResult::kKey;
    }
    key = Utf8Character(source, byte);
    return DecodeResult::kKey;
}

std::vector<KeyPress> DecodeKeys(std::string_view bytes) {
    StringSource state{bytes};
    KeyByteSource source{StringNext, StringPutBack, &state};
    std::vector<KeyPress> keys;
    for (;;) {
        KeyPress key;
        DecodeResult result = DecodeKey(source, key);
        if (result == DecodeResult::kEnd) break;
        if (result == DecodeResult::kKey) keys.push_back(key);
    }
    return keys;
}
