// windowshape.h - a window's shape on the X server in device pixels.
#pragma once

#include "base/geometry.h"

#include <span>

class QWidget;

// Gives a shown top-level window exactly these device-pixel spans as its shape
// (what shows and takes the pointer), on X11. Qt's own mask is in logical
// pixels, so on a screen of two device pixels to one its edge moves in steps
// of two. False where the window system is no X server or the window is not
// created yet; the caller's Qt mask then stands.
bool SetDeviceShape(QWidget* pWindow, std::span<const Rect> spans);
