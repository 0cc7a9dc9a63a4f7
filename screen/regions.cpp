#include "screen/regions.h"

#include "platform/pc/video.h"
#include "screen/cursor.h"

namespace {

// Two bytes per cell, both ends included: columns 10 to 19 give 20; a reversed pair gives 0.
std::size_t RunBytes(int left, int right) {
    return right >= left ? static_cast<std::size_t>(right - left + 1) * 2 : 0;
}

std::uint16_t RunStart(int row, int left) {
    return static_cast<std::uint16_t>((row * ScreenColumns() + left) * 2);
}

}  // namespace

SavedRegion SaveRegion(int left, int top, int right, int bottom) {
    SavedRegion region;
    std::size_t run = RunBytes(left, right);
    if (run == 0 || bottom < top) return region;
    region.bytes.resize(run * static_cast<std::size_t>(bottom - top + 1));
    const std::uint16_t segment = VideoSegment();
    std::size_t at = 0;
    for (int row = top; row <= bottom; ++row) {
        std::uint16_t offset = RunStart(row, left);
        for (std::size_t i = 0; i < run; ++i)
            region.bytes[at++] = VideoPeek(segment, static_cast<std::uint16_t>(offset + i));
    }
    return region;
}

void RestoreRegion(int left, int top, int right, int bottom, SavedRegion& buffer) {
    std::size_t run = RunBytes(left, right);
    const std::uint16_t segment = VideoSegment();
    std::size_t at = 0;
    // A buffer of another size gives back only what it holds.
    for (int row = top; row <= bottom && run > 0; ++row) {
        std::uint16_t offset = RunStart(row, left);
        for (std::size_t i = 0; i < run && at < buffer.bytes.size(); ++i)
            VideoPoke(segment, static_cast<std::uint16_t>(offset + i), buffer.bytes[at++]);
    }
    buffer.bytes = std::vector<std::uint8_t>();
}
