// clockface.h - what the face renderer last asked the window to repaint.
#pragma once

#include "app/core/geometry.h"

#include <vector>

// The rectangles, in client pixels, that the last DrawClockFace handed to the
// client area for repainting: the whole client area after a full repaint, the
// band and the boxes round moved hands (and their shadows) after a tick.
const std::vector<Rect>& LastRepaintedRects();
