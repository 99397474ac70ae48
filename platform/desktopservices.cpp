// desktopservices.cpp - links handed to the desktop.
#include "platform/desktopservices.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
std::function<bool(const QString&)> s_hook;
}

bool OpenDesktopUrl(const QString& url)
{
    if (s_hook)
        return s_hook(url);
    // Qt starts the desktop's handler detached (xdg-open on X11), so a missing
    // or slow handler never blocks the program's one thread.
    return QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
}

void SetOpenUrlHook(std::function<bool(const QString&)> hook) { s_hook = std::move(hook); }
