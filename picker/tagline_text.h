// What makes a line of a tagline file a tagline to show: no tildes, and the deleted mark.
#pragma once

#include "platform/text/text.h"

constexpr const char* kDeletedMark = "*Deleted*";

// "~" switches the highlight when a tagline is drawn, so no tagline may hold one: the loader
// takes every one out.
void RemoveTildes(Text& line);

// True for a tagline whose first nine characters are the deleted mark, in any letter case.
bool IsDeletedTagline(const Text& tagline);
