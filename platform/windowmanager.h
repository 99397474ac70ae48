// windowmanager.h - what a new window asks of the window manager before it
// maps (EWMH): the size of the frame it will get, and the workspace it opens
// on; and, once mapped, a move to the workspace the user is on. On a platform
// other than X11 nothing is asked.
#pragma once

#include <QMargins>

#include <optional>

class QWidget;

// The frame the window manager will put round the window (created, not yet
// mapped), asked with _NET_REQUEST_FRAME_EXTENTS and read back from
// _NET_FRAME_EXTENTS. Waits for the answer at most a few tens of
// milliseconds; nullopt when the window manager cannot tell.
std::optional<QMargins> AskFrameExtents(QWidget* pWindow);
// Makes the window (created, not yet mapped) open on the workspace the user
// is on, rather than where the window manager would put it (openbox puts a
// window that belongs to another on that one's workspace).
void OpenOnCurrentWorkspace(QWidget* pWindow);
// Asks the window manager to move a mapped window standing on another
// workspace to the one the user is on; false when it stands there already
// (or on all of them), or nothing can be told.
bool BringToCurrentWorkspace(QWidget* pWindow);
