// What the screen kit's tests share: a fresh colour screen for every test, the cells as text,
// and keys typed into a pipe that stands in for standard input.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/pc/video.h"
#include "screen/screen.h"

// Cells x..x + count - 1 of row y, their characters as code page 437 bytes.
std::string RowText(int x, int y, int count);
// The attribute bytes of the same cells.
std::string RowAttributes(int x, int y, int count);

// Bytes the keyboard reads next, as if typed: standard input is a pipe whose writing end the
// tests keep open, so the keys never run out inside a test.
void TypeKeys(const std::string& bytes);

// The screen as the kit's last key wait saw it: the last picture of the screen log.
std::string LastLoggedScreen();
// Row y (1-based) of a logged picture in code page 437, without trailing blanks.
std::string LoggedRow(const std::string& picture, int y);

// The machine the kit runs on: the BIOS data as the test builds it (another adapter, another
// cursor), then the kit's start-up on it, which gives the cursor's record. The screen stays
// as it is.
CursorRecord StartMachine(const BiosData& machine);

class ScreenTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CursorRecord cursor;  // as the kit's start-up found it
};
