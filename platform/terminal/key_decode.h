// Bytes of a terminal or of standard input decoded into BIOS keys: one table of escape
// sequences, the control characters, and UTF-8 turned into code page 437.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_press.h"

// A key sequence that the terminal's own description names: the bytes after its ESC.
struct TerminalKeySequence {
    std::string after_escape;
    std::uint8_t scan;  // an extended key
};

// How a terminal's bytes differ from headless input. Headless, ESC and another byte are Esc
// and that byte's key; a terminal sends Alt with a key as ESC and the key's bytes (only a
// lone ESC is Esc), and sends its keys also in sequences of its own.
struct KeyDecoding {
    bool alt_after_escape = false;
    const std::vector<TerminalKeySequence>* terminal_keys = nullptr;  // tried first
};

// Where the decoder takes its bytes from: a string of bytes, or live input read through
// read_byte. Next gives the next byte (0..255), or -1 when none comes: the end of input, or
// on a terminal a pause after an ESC that shows it was typed alone. PutBack returns the last
// byte taken to the source, once: Next gives it again first. No decoding: the bytes of
// headless input.
class KeyByteSource {
public:
    using ReadByte = int (*)();

    constexpr explicit KeyByteSource(std::string_view bytes, const KeyDecoding* decoding = nullptr)
        : bytes_(bytes), decoding_(decoding) {}
    constexpr KeyByteSource(ReadByte read_byte, const KeyDecoding* decoding)
        : read_byte_(read_byte), decoding_(decoding) {}

    int Next();
    void PutBack(int byte) { put_back_ = byte; }
    bool HoldsPutBack() const { return put_back_ >= 0; }
    int PutBackByte() const { return put_back_; }
    const KeyDecoding* Decoding() const { return decoding_; }

private:
    ReadByte read_byte_ = nullptr;  // live input; without it, the bytes below
    std::string_view bytes_;
    std::size_t position_ = 0;
    int put_back_ = -1;
    const KeyDecoding* decoding_ = nullptr;
};

enum class DecodeResult { kKey, kNoKey, kEnd };

// Takes the bytes of one key. kNoKey: the bytes meant no key the programs know (an unknown
// escape sequence, a NUL) and are gone. kEnd: the source has no byte at all.
DecodeResult DecodeKey(KeyByteSource& source, KeyPress& key);

// Every key in bytes, for tests and for a buffered string of input; headless unless
// decoding says otherwise.
std::vector<KeyPress> DecodeKeys(std::string_view bytes, const KeyDecoding* decoding = nullptr);
