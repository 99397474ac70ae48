// platformchoice.cpp - prefer X11 (XWayland) over Wayland unless the user chose.
#include "app/platformchoice.h"

#include <cstdlib>
#include <cstring>

void ChooseWindowSystem()
{
    const char* pszChosen = std::getenv("QT_QPA_PLATFORM");
    if (pszChosen && *pszChosen)
        return;
    const char* pszSession = std::getenv("XDG_SESSION_TYPE");
    const bool bWayland = (pszSession && std::strcmp(pszSession, "wayland") == 0) || std::getenv("WAYLAND_DISPLAY");
    if (bWayland && std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
}
