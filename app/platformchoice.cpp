// platformchoice.cpp - prefer X11 (XWayland) over Wayland unless the user chose.
#include "app/platformchoice.h"

#include <cstdlib>
#include <cstring>

namespace {

bool IsSet(const char* pszName)
{
    const char* pszValue = std::getenv(pszName);
    return pszValue && *pszValue;
}

} // namespace

void ChooseWindowSystem()
{
    // Once a second the clock sends the X server a few small boxes. Through
    // shared memory Qt waits for the server to finish reading each image
    // before the next paint, a round trip that wakes two threads every second;
    // over the socket the few kilobytes cost less than that.
    if (!std::getenv("QT_XCB_NO_MITSHM"))
        setenv("QT_XCB_NO_MITSHM", "1", 1);
    if (IsSet("QT_QPA_PLATFORM"))
        return;
    const char* pszSession = std::getenv("XDG_SESSION_TYPE");
    const bool bWayland = (pszSession && std::strcmp(pszSession, "wayland") == 0) || IsSet("WAYLAND_DISPLAY");
    // Without an X server to talk to (no XWayland), Wayland it has to be.
    if (bWayland && IsSet("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
}
