// The help window's rows for the keys of search, filter and taking from the message, below
// the rows of the other keys and in their layout.
#include <cstdint>

#include "picker/picker_commands.h"
#include "screen/cells.h"

void ShowMoreKeysHelp(int x1, int y1, std::uint8_t attr) {
    static constexpr const char* kLeftColumn[] = {
        " ~/~         Search tagline",
        " ~N~         Search again",
    };
    static constexpr const char* kRightColumn[] = {
        " ~|~  Filter taglines",
        " ~G~  Get tagline from msg",
    };
    for (int i = 0; i < 2; ++i) {
        WriteHighlighted(kLeftColumn[i], x1 + 1, y1 + 11 + i, attr);
        WriteHighlighted(kRightColumn[i], x1 + 38, y1 + 11 + i, attr);
    }
}
