// displayoptions.h - what the clock shows and how its window behaves: the
// date caption, the band's texts, shadows, always on top, the round window.
#pragma once

struct DisplayOptions
{
    bool bDate = false;     // caption shows the day name and date
    bool bDigital = false;  // band shows the digital time
    bool bPrice = false;    // band shows the price (and the name without the digital time)
    bool bShadow = false;   // hands drawn with a shadow
    bool bTop = false;      // always on top
    bool bRound = false;    // round window
    bool bJapanese = false; // pizza and topping names in Japanese; never stored

    // The band under the pizza is shown while the price or the digital time is.
    bool IsBandShown() const { return bPrice || bDigital; }

    bool operator==(const DisplayOptions&) const = default;
};
