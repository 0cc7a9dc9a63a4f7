// The version text: the banner, the picker's title, the tearline, the default of Def and
// entry 0 of the macro table.
#pragma once

inline constexpr const char* kVersionText = "QUILO 1.12";
