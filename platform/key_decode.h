// Bytes of a terminal or of standard input decoded into BIOS keys: one table of escape
// sequences, the control characters, and UTF-8 turned into code page 437.
#pragma once

#include <string_view>
#include <vector>

#include "platform/keyboard.h"

// Where the decoder takes its bytes from. Next gives the next byte (0..255), or -1 when
// none comes: the end of input, or on a terminal a pause after an ESC that shows it was
// typed alone. PutBack returns the last byte taken to the source, once.
struct KeyByteSource {
    int (*next)(void* context);
    void (*put_back)(void* context, int byte);
    void* context;
};

enum class DecodeResult { kKey, kNoKey, kEnd };

// Takes the bytes of one key. kNoKey: the bytes meant no key the programs know (an unknown
// escape sequence, a NUL) and are gone. kEnd: the source has no byte at all.
DecodeResult DecodeKey(const KeyByteSource& source, KeyPress& key);

// Every key in bytes, for tests and for a buffered string of input.
std::vector<KeyPress> DecodeKeys(std::string_view bytes);
