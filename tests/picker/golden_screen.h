// Whole screens compared with files checked in under tests/picker/golden/, for the windows
// and boxes whose every cell is the point. A file holds the 25 rows (or a larger screen's) as UTF-8 text (the code
// page 437 glyphs, blanks at a row's end left off), then where colour matters the attribute
// of every cell as a letter with the legend of the letters, then the cursor.
//
// QUILO_UPDATE_GOLDEN=1 in the environment of a run of picker_tests writes the files from
// the screens of that run in place of comparing them; read the change with git diff before
// it is committed. The tests never set it.
#pragma once

#include <string>

#include "tests/picker/driver_run.h"

enum class GoldenLayers { kText, kTextAndAttributes };

// Expects the screen to be the one in tests/picker/golden/<name>.txt.
void ExpectGoldenScreen(const DriverScreen& screen, const std::string& name,
                        GoldenLayers layers = GoldenLayers::kTextAndAttributes);
