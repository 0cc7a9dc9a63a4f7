// The text screen kit: everything that draws windows, boxes and bars into the video buffer.
#pragma once

#include "screen/attributes.h"
#include "screen/bar.h"
#include "screen/boxes.h"
#include "screen/cells.h"
#include "screen/cursor.h"
#include "screen/frames.h"
#include "screen/keys.h"
#include "screen/regions.h"
