// platformchoice.h - which Qt window-system plugin the clock runs on, and
// whether there is a display for it at all.
#pragma once

// On a Wayland session the clock runs through XWayland: placement, always-on-top
// and shaped windows are X11 facilities there. On X11 the small repaints go
// over the socket rather than through shared memory. A choice the user made
// stands.
//
// The choice is handed to Qt through its environment variables; they are
// meant for this process only, so ForgetWindowSystemChoice takes them out
// again once the application object exists, and programs the clock starts
// (the mail client, the help's link handler) see the user's environment.
enum class WindowSystem { Ready, NoDisplay };

// The platform theme is Qt's generic one on every desktop, wrapped in the XDG
// desktop portal theme where the session has a bus, for the desktop's own
// file chooser; Qt would take the GTK 3 theme on GNOME, which loads GTK (and,
// as the first GTK client of an X server, the GL driver) for a clock that
// draws its dialogs and face in its own colours. A theme the user names in
// QT_QPA_PLATFORMTHEME stands.
inline constexpr const char* kPortalTheme = "xdgdesktopportal";

// Sets the variables (the platform, the platform theme) and, unless the user
// picked another platform than X11, checks that an X server answers. Call it
// before the application object is made.
WindowSystem ChooseWindowSystem();

// Removes the variables ChooseWindowSystem set (not the user's own).
void ForgetWindowSystemChoice();

// The line printed when no X server answers.
inline constexpr const char* kNoDisplayMessage =
    "The clock needs an X11 display (XWayland on a Wayland desktop: the round window and "
    "always-on-top need it), and none could be opened: is DISPLAY set?";
