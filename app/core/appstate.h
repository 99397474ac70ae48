// appstate.h - process-wide state that no single window owns.
#pragma once

#include <array>
#include <string_view>

// Message language: 0 English, 1 Japanese. Set to 0 at start and never changed.
extern int g_nLanguage;

// Display options, 0 = off, 1 = on.
extern int g_bDate;     // caption shows the day name and date
extern int g_bDigital;  // band shows the digital time
extern int g_bPrice;    // band shows the price (and the name without the digital time)
extern int g_bShadow;   // hands drawn with a shadow
extern int g_bTop;      // always on top
extern int g_bRound;    // round window
extern int g_bJapanese; // pizza and topping names in Japanese; never stored

// English day names, Sunday first; day of the week d (1 = Sunday) is entry d - 1.
extern const std::array<std::string_view, 7> g_aDayName;

// The band under the pizza is shown while the price or the digital time is.
inline int IsBandShown() { return (g_bPrice != 0 || g_bDigital != 0) ? 1 : 0; }
