// platformchoice.h - which Qt window-system plugin the clock runs on.
#pragma once

// On a Wayland session the clock runs through XWayland: placement, always-on-top
// and shaped windows are X11 facilities there. On X11 the small repaints go
// over the socket rather than through shared memory. A choice the user made
// stands.
void ChooseWindowSystem();
