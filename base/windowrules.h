// windowrules.h - the main window's placement and caption rules: where a
// window of a given shape may stand inside the work area, what the caption
// says, and whether the window manager shows the window's workspace.
#pragma once

#include "base/clocksource.h"
#include "base/geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The client area reaches this far below the pizza picture (340 x 332), so
// that without the band it is a square.
constexpr int kClientBelowFace = 8;
// Extra window height while the band under the pizza is shown.
constexpr int kBandExtension = 25;

// Diameter of the round window's disc, centred on the dial (170, 170); its
// bounding box runs from centre - 122 to centre + 123 (exclusive).
constexpr int kDiscBefore = 122;
constexpr int kDiscAfter = 123;

// From the left edge of a round window nWindowWidth wide to its disc's.
constexpr std::int64_t DiscMargin(std::int64_t nWindowWidth) { return (nWindowWidth - 2 * kDiscBefore) / 2; }

// The pixels of the round window's disc as one span per row (top to bottom,
// bottom and right exclusive): every pixel whose centre lies within the circle
// inscribed in the bounding box (c - 122, c - 122)-(c + 123, c + 123).
std::vector<Rect> DiscSpans(Point centre);

// The same disc on a screen of dRatio device pixels per logical pixel, as
// spans of device pixels (the device pixels whose centres lie in it); at a
// ratio of 1 the spans of DiscSpans.
std::vector<Rect> DiscSpansOnDevice(Point centre, double dRatio);

// Outer size of the window and what lies above its client area.
struct WindowShape
{
    bool bRound = false;
    bool bBand = false;      // the band is shown
    int nWindowWidth = 0;    // outer width
    int nWindowHeight = 0;   // outer height without the band extension
    int nMenuCaption = 0;    // menu-bar height + caption height (0 for the round window)
};

// Whether the position has to be clamped: always at start, otherwise only when
// the shape or the band changed since the last application.
bool NeedsClamping(bool bAtStart, bool bRound, bool bAppliedRound, bool bBand, bool bAppliedBand);

// Clamps a window position (the outer top-left, frame included) so that the
// window, or the round window's visible disc, lies within the work area: left
// and top edges not before the work area's, right and bottom edges not beyond
// them (those win). The arithmetic is 64-bit, so stored positions near the
// 32-bit limits cannot overflow; the result always fits 32 bits.
Point ClampWindowPosition(std::int64_t x, std::int64_t y, const WindowShape& shape, const Rect& workArea);

// The caption: the running time while minimised, else the date (day name,
// month, day, four-digit year, read afresh from the clock) or "TONDORA".
std::string CaptionText(bool bMinimised, bool bDate, const LocalTime& now, int nHour, int nMinute, int nSecond);

// What the window manager says of a window's workspace, as the X server holds
// it; nullopt where the property is not set.
struct WorkspaceState
{
    std::optional<std::uint32_t> windowDesktop;  // the window's _NET_WM_DESKTOP
    std::optional<std::uint32_t> currentDesktop; // the root window's _NET_CURRENT_DESKTOP
    std::optional<std::uint32_t> wmState;        // the first field of the window's WM_STATE
};

// A window on every workspace (EWMH).
constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;
// WM_STATE's iconic state (ICCCM): the window manager shows an icon, not the window.
constexpr std::uint32_t kIconicState = 3;

// Whether the window manager shows the window: not iconic, and on the
// workspace it shows (or on all of them). What it does not say counts as shown.
bool IsOnShownWorkspace(const WorkspaceState& state);
