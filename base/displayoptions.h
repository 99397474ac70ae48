// displayoptions.h - what the clock shows and how its window behaves: the
// date caption, the band's texts, shadows, always on top, the round window;
// and the one option of how its alarms ring.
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
    // An alarm's sound plays again until its window is answered, and the
    // window offers Snooze. Off, an alarm sounds once and has only OK.
    bool bRingUntilAnswered = false;

    // The band under the pizza is shown while the price or the digital time is.
    bool IsBandShown() const { return bPrice || bDigital; }

    bool operator==(const DisplayOptions&) const = default;
};
