// The selection bar, which recolours part of a row, and the vertical menu built on it.
#pragma once

#include <array>
#include <cstdint>

struct BarSave {
    int row = 0;
    int column = 0;
    int width = 0;
    // The attributes of the width + 1 cells from the first column on.
    std::array<std::uint8_t, 256> attributes{};
};

// Saves the attributes of cells x..x + w of row y, then paints x..x + w - 1 with attr.
void BarOn(int x, int y, int w, std::uint8_t attr, BarSave& saved);
void BarOff(const BarSave& saved);
// The bar moves over rows y1..y2 (Up and Down wrap around, Home, End); Enter gives the
// row's number from 1, Esc gives 0.
int VerticalMenu(int x1, int y1, int x2, int y2, std::uint8_t barAttr);
