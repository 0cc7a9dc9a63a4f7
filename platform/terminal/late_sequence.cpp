/*
 * RestAfterCut picks the starting state from the bytes already read; TakesLateByte then takes one
 * late byte at a time and moves that state on until it is kNone.
 */
#include "platform/terminal/late_sequence.h"

namespace {

constexpr char kEscape = '\x1b';

bool IsParameter(int byte) { return byte >= 0x20 && byte <= 0x3F; }
bool IsFinal(int byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

LateRest RestAfterCut(std::string_view key_bytes) {
    std::size_t escape = key_bytes.rfind(kEscape);
    if (escape == std::string_view::npos) return LateRest::kNone;
    std::string_view cut = key_bytes.substr(escape + 1);
    if (cut.empty()) return LateRest::kIntroducer;
    // "[[" has to be caught here: the second "[" (5Bh) is a final byte, so the loop below would
    // give kNone.
    if (cut == "O" || cut == "[[") return LateRest::kFinal;
    if (cut[0] != '[') return LateRest::kNone;
    // "[1;5" still waits for its end, while in "[1;5C" the C is no parameter, so that sequence
    // counts as whole.
    for (char byte : cut.substr(1))
        if (!IsParameter(static_cast<unsigned char>(byte))) return LateRest::kNone;
    return LateRest::kParameters;
}

bool TakesLateByte(LateRest& rest, int byte) {
    switch (rest) {
        case LateRest::kNone: return false;
        case LateRest::kIntroducer:
            if (byte == '[') rest = LateRest::kParameters;
            else if (byte == 'O') rest = LateRest::kFinal;
            else return false;
            return true;
        case LateRest::kParameters:
            if (IsParameter(byte)) return true;
            if (!IsFinal(byte)) return false;
            rest = LateRest::kNone;
            return true;
        case LateRest::kFinal:
            if (!IsFinal(byte)) return false;
            rest = LateRest::kNone;
            return true;
    }
    return false;
}
