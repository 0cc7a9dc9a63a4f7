// Saving and restoring the screen under a window. The corners are counted from 0.
#pragma once

#include <cstdint>
#include <vector>

// The character and attribute byte of each cell, row after row.
struct SavedRegion {
    std::vector<std::uint8_t> bytes;
};

// A row's run that reaches past column 79 goes on with the first cells of the next row.
SavedRegion SaveRegion(int left, int top, int right, int bottom);
// Copies the same runs back and frees the buffer.
void RestoreRegion(int left, int top, int right, int bottom, SavedRegion& buffer);
