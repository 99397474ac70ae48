// platformchoice.cpp - prefer X11 (XWayland) over Wayland unless the user chose,
// and find out before Qt does whether an X server answers.
#include "app/platformchoice.h"

#include "platform/busaddress.h"

#include <QGuiApplication>
#include <QtGlobal>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr const char* kPlatformVariable = "QT_QPA_PLATFORM";
constexpr const char* kNoShmVariable = "QT_XCB_NO_MITSHM";
constexpr const char* kThemeVariable = "QT_QPA_PLATFORMTHEME";

bool s_bSetPlatform = false;
bool s_bSetNoShm = false;
bool s_bSetTheme = false;

bool IsSet(const char* pszName)
{
    const char* pszValue = std::getenv(pszName);
    return pszValue && *pszValue;
}

// Qt takes the first entry of a ";"-separated list of platforms.
bool UserChoseX11(const char* pszPlatform)
{
    const std::string_view platform(pszPlatform);
    const std::string_view first = platform.substr(0, platform.find(';'));
    return first.substr(0, first.find(':')) == "xcb";
}

// The server answers and has the screen the display names (":0.1" names the
// second): xcb connects to a live server whatever screen is asked for, and
// Qt aborts on a screen that is not there.
bool XServerAnswers()
{
    int nScreen = 0;
    xcb_connection_t* pConnection = xcb_connect(nullptr, &nScreen);
    bool bAnswers = xcb_connection_has_error(pConnection) == 0;
    if (bAnswers) {
        const xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(pConnection));
        bAnswers = nScreen >= 0 && nScreen < roots.rem;
    }
    xcb_disconnect(pConnection);
    return bAnswers;
}

// Qt's generic theme, not the desktop's (see kPortalTheme): without desktop
// settings Qt names no desktop theme, for the application or as the portal
// theme's base. The portal theme asks the session bus at once, so it is only
// taken where there is one (libdbus would start a bus otherwise).
void ChoosePlatformTheme()
{
    if (IsSet(kThemeVariable))
        return;
    QGuiApplication::setDesktopSettingsAware(false);
    if (!SessionBusAddress().isEmpty()) {
        setenv(kThemeVariable, kPortalTheme, 1);
        s_bSetTheme = true;
    }
}

} // namespace

WindowSystem ChooseWindowSystem()
{
    // Once a second the clock sends the X server a few small boxes. Through
    // shared memory Qt waits for the server to finish reading each image
    // before the next paint, a round trip that wakes two threads every second;
    // over the socket the few kilobytes cost less than that.
    if (!std::getenv(kNoShmVariable)) {
        setenv(kNoShmVariable, "1", 1);
        s_bSetNoShm = true;
    }
    ChoosePlatformTheme();
    if (IsSet(kPlatformVariable)) {
        // Another platform (offscreen, wayland, ...) is the user's to answer for.
        if (!UserChoseX11(std::getenv(kPlatformVariable)))
            return WindowSystem::Ready;
    } else {
        const char* pszSession = std::getenv("XDG_SESSION_TYPE");
        const bool bWayland = (pszSession && std::strcmp(pszSession, "wayland") == 0) || IsSet("WAYLAND_DISPLAY");
        if (bWayland) {
            // Without XWayland there is no X server to talk to.
            if (!IsSet("DISPLAY"))
                return WindowSystem::NoDisplay;
            setenv(kPlatformVariable, "xcb", 1);
            s_bSetPlatform = true;
        }
        // Elsewhere Qt takes X11 by itself.
    }
    // Qt aborts (and dumps core) when it cannot open its display; the clock
    // says what is missing instead.
    return XServerAnswers() ? WindowSystem::Ready : WindowSystem::NoDisplay;
}

void ForgetWindowSystemChoice()
{
    // Qt's threads run by now; its own call keeps them from reading meanwhile.
    if (s_bSetPlatform)
        qunsetenv(kPlatformVariable);
    if (s_bSetNoShm)
        qunsetenv(kNoShmVariable);
    if (s_bSetTheme)
        qunsetenv(kThemeVariable);
    s_bSetPlatform = s_bSetNoShm = s_bSetTheme = false;
}
