// The rest of a key sequence that arrives late. Over a slow link the bytes of one key may come
// further apart than the pause that tells a lone Esc from a sequence: the pause cuts the key,
// and what is still on its way must become no keys and must not reach the shell once the
// program has ended.
#pragma once

#include <string_view>

// What a cut sequence still waits for.
enum class LateRest {
    kNone,
    kIntroducer,  // after a lone ESC: "[" or "O" would begin a sequence
    kParameters,  // within ESC [ : parameter and intermediate bytes, then the final byte
    kFinal,       // after ESC O or ESC [ [ : one final byte
};

// The rest that the bytes of a key cut by a pause wait for (judged from its last ESC on);
// kNone when they were no beginning of a sequence.
LateRest RestAfterCut(std::string_view key_bytes);

// Whether byte belongs to the rest; rest becomes what is still awaited after it, kNone once
// the sequence is whole. A byte that does not belong leaves rest as it was.
bool TakesLateByte(LateRest& rest, int byte);
