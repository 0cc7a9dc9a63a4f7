// The parts of a tagline file's path that the picker shows and stores. Host names may be
// longer than DOS's 8.3, so these keep them whole.
#pragma once

#include "platform/text.h"

// Everything up to and including the last "/", "\" or ":"; empty when there is none.
Text DirectoryPart(const Text& path);
// Everything after the directory part: the name and extension.
Text FileNamePart(const Text& path);
