#include "util/transforms.h"

#include "platform/process/host.h"
#include "util/strings.h"

Text RemoveSpaces(const Text& s) {
    Text result;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != ' ') result += s[i];
    }
    return result;
}

Text Rot13(const Text& s) {
    Text result(s);
    for (std::size_t i = 0; i < result.size(); ++i) {
        char upper = UpperAscii(result[i]);
        if (upper >= 'A' && upper <= 'M') {
            result[i] = static_cast<char>(result[i] + 13);
        } else if (upper >= 'N' && upper <= 'Z') {
            result[i] = static_cast<char>(result[i] - 13);
        }
    }
    return result;
}

Text TimeText(char separator) {
    DosTime now = GetTime();
    return TimeText(now.hour, now.minute, now.second, separator);
}

// Always the 12-hour form: hour 0 stays " 0" (it is not turned into 12), and the hours from
// 12 on carry "p".
Text TimeText(int hours, int minutes, int seconds, char separator) {
    char suffix = 'a';
    if (hours >= 12) suffix = 'p';
    if (hours > 12) hours -= 12;
    Text hour_text = IntToStr(hours);
    if (hour_text.size() < 2) hour_text = " " + hour_text;
    return hour_text + separator + ZeroPad(minutes, 2) + separator + ZeroPad(seconds, 2) + suffix;
}

// The zeros go in front of the "-" of a negative number: ZeroPad(-5, 4) is "00-5". A width
// beyond a text's 255 characters pads to 255, so the cut never takes the digits away.
Text ZeroPad(std::int32_t number, int width) {
    Text digits = IntToStr(number);
    if (width > static_cast<int>(Text::kMax)) width = static_cast<int>(Text::kMax);
    int length = static_cast<int>(digits.size());
    if (length < width) digits = Fill('0', width - length) + digits;
    return digits;
}

// The share is computed exactly: in binary floating point 29 / 100 x 100 comes out as
// 28.999..., which would drop a whole per cent. A total of 0 has no share and gives 0;
// results beyond 16 bits are held at the 16-bit limits.
std::int16_t Percentage(int part, int total) {
    if (total == 0) return 0;
    std::int64_t share = static_cast<std::int64_t>(part) * 100 / total;  // toward zero
    if (share > INT16_MAX) share = INT16_MAX;
    if (share < INT16_MIN) share = INT16_MIN;
    return static_cast<std::int16_t>(share);
}
