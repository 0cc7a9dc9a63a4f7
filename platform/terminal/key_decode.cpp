#include "platform/terminal/key_decode.h"

#include <array>
#include <cstdint>
#include <string>

#include "platform/terminal/mouse.h"
#include "platform/text/codepage.h"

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

bool LookUpTerminal(const KeyByteSource& source, std::string_view sequence, KeyPress& key);

int NextByteOf(void* context) { return static_cast<KeyByteSource*>(context)->Next(); }

// The rest of a CSI sequence: parameters and intermediates up to the final byte.
DecodeResult ControlSequence(KeyByteSource& source, KeyPress& key) {
    std::string sequence = "[";
    for (;;) {
        int byte = source.Next();
        if (byte < 0) return DecodeResult::kNoKey;
        if (byte >= 0x20 && byte <= 0x3F) {
            sequence += static_cast<char>(byte);
            continue;
        }
        if (byte < 0x40 || byte > 0x7E) {
            // Not a sequence after all: the byte starts the next key.
            source.PutBack(byte);
            return DecodeResult::kNoKey;
        }
        sequence += static_cast<char>(byte);
        // The Linux console's function keys: ESC [ [ and one letter.
        if (sequence == "[[") {
            int letter = source.Next();
            if (letter < 0) return DecodeResult::kNoKey;
            sequence += static_cast<char>(letter);
        }
        bool mouse_key = false;
        if (DecodeMouseReport(sequence, NextByteOf, &source, key, mouse_key))
            return mouse_key ? DecodeResult::kKey : DecodeResult::kNoKey;
        if (LookUpTerminal(source, sequence, key) || LookUp(sequence, key) ||
            LookUpModified(sequence, key))
            return DecodeResult::kKey;
        return DecodeResult::kNoKey;
    }
}

bool AltAfterEscape(const KeyByteSource& source) {
    return source.Decoding() != nullptr && source.Decoding()->alt_after_escape;
}

// The sequence after ESC as the terminal's own description names it.
bool LookUpTerminal(const KeyByteSource& source, std::string_view sequence, KeyPress& key) {
    const KeyDecoding* decoding = source.Decoding();
    if (decoding == nullptr || decoding->terminal_keys == nullptr) return false;
    for (const TerminalKeySequence& entry : *decoding->terminal_keys) {
        if (entry.after_escape == sequence) {
            key = Extended(entry.scan);
            return true;
        }
    }
    return false;
}

// Whether a terminal sequence begins with these bytes and has more of them.
bool StartsTerminalSequence(const KeyByteSource& source, std::string_view start) {
    const KeyDecoding* decoding = source.Decoding();
    if (decoding == nullptr || decoding->terminal_keys == nullptr) return false;
    for (const TerminalKeySequence& entry : *decoding->terminal_keys)
        if (entry.after_escape.size() > start.size() && entry.after_escape.starts_with(start))
            return true;
    return false;
}

// The BIOS's Alt keys: ASCII 0 and a scan code, the letter's own for the letters.
constexpr std::uint8_t kAltDigitScan[10] = {0x81, 0x78, 0x79, 0x7A, 0x7B,
                                            0x7C, 0x7D, 0x7E, 0x7F, 0x80};  // Alt-0..Alt-9

struct AltExtendedKey {
    std::uint8_t scan, alt_scan;
};
constexpr AltExtendedKey kAltExtendedKeys[] = {
    {ScanCode::kUp, 0x98},   {ScanCode::kDown, 0xA0}, {ScanCode::kLeft, 0x9B},
    {ScanCode::kRight, 0x9D}, {ScanCode::kHome, 0x97}, {ScanCode::kEnd, 0x9F},
    {ScanCode::kPgUp, 0x99}, {ScanCode::kPgDn, 0xA1}, {ScanCode::kIns, 0xA2},
    {ScanCode::kDel, 0xA3},  {ScanCode::kTab, 0xA5},  {ScanCode::kF11, 0x8B},
    {ScanCode::kF12, 0x8C},
};

DecodeResult AltOfExtended(std::uint8_t scan, KeyPress& key) {
    if (scan >= ScanCode::kF1 && scan <= ScanCode::kF10) {
        key = Extended(static_cast<std::uint8_t>(scan - ScanCode::kF1 + 0x68));
        return DecodeResult::kKey;
    }
    for (const AltExtendedKey& entry : kAltExtendedKeys) {
        if (entry.scan == scan) {
            key = Extended(entry.alt_scan);
            return DecodeResult::kKey;
        }
    }
    return DecodeResult::kNoKey;
}

DecodeResult AfterEscape(KeyByteSource& source, KeyPress& key);
KeyPress Utf8Character(KeyByteSource& source, int lead);

// ESC and then the byte of a key typed with it: Alt with that key. Combinations the BIOS has
// no key for (Alt with Ctrl and a letter, or with a character beyond ASCII) are no keys.
DecodeResult AltKey(KeyByteSource& source, int byte, KeyPress& key) {
    if (byte >= '0' && byte <= '9') {
        key = Extended(kAltDigitScan[byte - '0']);
    } else if (byte == '-') {
        key = Extended(0x82);
    } else if (byte == '=') {
        key = Extended(0x83);
    } else if (byte >= 0x20 && byte < 0x7F) {
        key = Extended(kPrintableScan[byte - 0x20]);
    } else if (byte == 0x0D || byte == 0x0A) {
        key = Extended(ScanCode::kEnter);
    } else if (byte == 0x09) {
        key = Extended(0xA5);
    } else if (byte == 0x08 || byte == 0x7F) {
        key = Extended(ScanCode::kBackspace);
    } else if (byte == kEscape) {
        // ESC ESC: Alt with Esc, or Alt with a key whose sequence follows.
        KeyPress inner;
        DecodeResult result = AfterEscape(source, inner);
        if (result != DecodeResult::kKey) return result;
        if (inner.ascii == kEscape) {
            key = Extended(ScanCode::kEsc);
            return DecodeResult::kKey;
        }
        if (inner.ascii != 0) return DecodeResult::kNoKey;
        return AltOfExtended(inner.scan, key);
    } else {
        if (byte >= 0x80) Utf8Character(source, byte);
        return DecodeResult::kNoKey;
    }
    return DecodeResult::kKey;
}

// A sequence of the terminal's own that fits no grammar of the common ones (ESC A for Up):
// its bytes are taken as long as they still begin one.
DecodeResult TerminalSequence(KeyByteSource& source, int first, KeyPress& key) {
    std::string sequence(1, static_cast<char>(first));
    while (StartsTerminalSequence(source, sequence)) {
        if (LookUpTerminal(source, sequence, key)) return DecodeResult::kKey;
        int byte = source.Next();
        if (byte < 0) return DecodeResult::kNoKey;
        sequence += static_cast<char>(byte);
    }
    if (LookUpTerminal(source, sequence, key)) return DecodeResult::kKey;
    return sequence.size() == 1 ? AltKey(source, first, key) : DecodeResult::kNoKey;
}

DecodeResult AfterEscape(KeyByteSource& source, KeyPress& key) {
    int byte = source.Next();
    if (byte == '[') return ControlSequence(source, key);
    if (byte == 'O') {
        int final_byte = source.Next();
        if (final_byte < 0) {
            // ESC and a plain "O" typed quickly: Alt-O on a terminal; headless, Esc and then
            // the letter.
            if (AltAfterEscape(source)) return AltKey(source, byte, key);
            source.PutBack(byte);
            key = Control(kEscape);
            return DecodeResult::kKey;
        }
        std::string sequence = "O";
        sequence += static_cast<char>(final_byte);
        if (LookUpTerminal(source, sequence, key)) return DecodeResult::kKey;
        return LookUp(sequence, key) ? DecodeResult::kKey : DecodeResult::kNoKey;
    }
    if (byte >= 0 && AltAfterEscape(source)) return TerminalSequence(source, byte, key);
    // A lone ESC: the byte after it, if any, is the next key.
    if (byte >= 0) source.PutBack(byte);
    key = Control(kEscape);
    return DecodeResult::kKey;
}

int KeyContinuation(void* context) {
    KeyByteSource& source = *static_cast<KeyByteSource*>(context);
    int byte = source.Next();
    if (byte >= 0x80 && byte <= 0xBF) return byte;
    if (byte >= 0) source.PutBack(byte);
    return -1;
}

// A UTF-8 character, lead byte given, as its code page 437 byte ("?" when it has none).
// Characters beyond ASCII come as the BIOS gives an Alt-keypad code: scan code 0.
KeyPress Utf8Character(KeyByteSource& source, int lead) {
    unsigned char lead_byte = static_cast<unsigned char>(lead);
    return KeyPress{Utf8CharacterToCp437(lead_byte, KeyContinuation, &source), 0};
}

}  // namespace

int KeyByteSource::Next() {
    if (put_back_ >= 0) {
        int byte = put_back_;
        put_back_ = -1;
        return byte;
    }
    if (read_byte_ != nullptr) return read_byte_();
    if (position_ >= bytes_.size()) return -1;
    return static_cast<unsigned char>(bytes_[position_++]);
}

DecodeResult DecodeKey(KeyByteSource& source, KeyPress& key) {
    int byte = source.Next();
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

std::vector<KeyPress> DecodeKeys(std::string_view bytes, const KeyDecoding* decoding) {
    KeyByteSource source(bytes, decoding);
    std::vector<KeyPress> keys;
    for (;;) {
        KeyPress key;
        DecodeResult result = DecodeKey(source, key);
        if (result == DecodeResult::kEnd) break;
        if (result == DecodeResult::kKey) keys.push_back(key);
    }
    return keys;
}
