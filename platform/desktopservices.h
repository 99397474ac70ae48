// desktopservices.h - hands links to the desktop (the mail handler for mailto:).
#pragma once

#include <QString>

#include <functional>

// Asks the desktop to open a link. Whether a handler took it is reported but
// callers may ignore it: a desktop without a mail handler is not an error.
// The call returns at once; the handler runs as its own process.
bool OpenDesktopUrl(const QString& url);

// Tests: receive the links instead of handing them to the desktop
// (nullptr hands them to the desktop again).
void SetOpenUrlHook(std::function<bool(const QString&)> hook);
