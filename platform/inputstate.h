// inputstate.h - what the pointer and the keyboard hold at this moment, read
// from the window system rather than from the events a window was sent.
#pragma once

#include <QPoint>
#include <QtGlobal>

#include <bitset>
#include <optional>

class QWidget;

struct PointerState
{
    QPoint pos;         // screen position, logical pixels
    bool bLeftHeld = false;
};

// One round trip to the X server. A button released over another program's
// window, or while a menu held the pointer, is never told to the window that
// was pressed: the server's own state says whether the button is still down.
// Elsewhere Qt's position stands, and the button counts as held. pWindow: a created window on the
// screen whose pointer is read.
PointerState ReadPointer(const QWidget* pWindow);

// The keys down on the X server now, by native key code
// (QKeyEvent::nativeScanCode): a key held since before a window appeared
// repeats into it, and no event tells such a repeat from a new press
// reliably. nullopt without an X server.
std::optional<std::bitset<256>> HeldKeys();
