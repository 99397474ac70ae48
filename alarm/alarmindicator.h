// alarmindicator.h - the next-alarm indicator in the face's upper corners: the
// chime and alarm icons, the next alarm's time and date under the alarm icon
// (or a running timer's hourglass and time left, when it rings first), and the
// icons' blinking while an alarm or a chime rings.
#pragma once

#include "alarm/core/alarmtable.h"
#include "alarm/core/blinkphase.h"
#include "base/geometry.h"

#include <QFont>
#include <QPixmap>

#include <array>
#include <optional>
#include <span>
#include <string>

class QImage;
class QLabel;
class QWidget;

class AlarmIndicator
{
public:
    // Makes the two icons, the alarm's and the chime's, inside the client area.
    void CreateIcons(QWidget* pClient);
    // Places the icons and loads the three pictures, drawn for the device
    // pixel ratio of the screen; both icons show "on" until the first update.
    void LoadBitmaps(double dDevicePixelRatio = 1.0);

    // Sets both icons and draws the two lines into the window's content:
    // nothing, a time for today, a time and a date, or a date and a year,
    // after the next of the table's alarms from now; or, when the table's
    // timer rings before it, the hourglass and the time left ("09:41") over
    // a blank line. Returns the two line rectangles.
    std::array<Rect, 2> UpdateAlarmIndicator(QImage& target, const Instant& now, const AlarmTable& table);
    // While the indicator shows the timer: draws its time left at now anew
    // and returns the line's rectangle; nothing otherwise. The icons stay as
    // they are (a ring may be blinking one).
    std::optional<Rect> UpdateTimerLine(QImage& target, const Instant& now, const AlarmTable& table);
    // Whether the last update showed the timer in the alarm's place.
    bool ShowsTimer() const { return m_bShowsTimer; }

    // A running ring's icon in its blink phase: on, or vanished into the corner.
    void ShowBlink(RingKind kind, bool bOn);

    // The alarm's or the chime's icon.
    QLabel* Icon(RingKind kind) const { return kind == RingKind::Alarm ? m_pAlarmIcon : m_pChimeIcon; }
    const QPixmap& AlarmOnBitmap() const { return m_bmpAlarmOn; }
    const QPixmap& ChimeOnBitmap() const { return m_bmpChimeOn; }
    const QPixmap& OffBitmap() const { return m_bmpIndicatorOff; }
    const QPixmap& TimerOnBitmap() const { return m_bmpTimerOn; }
    const QFont& SmallFont() const { return m_fontSmall; }

private:
    // One line of white text on its own black box, centred at its top.
    void DrawLine(QImage& target, const Rect& rect, const std::string& text) const;

    QLabel* m_pAlarmIcon = nullptr;
    QLabel* m_pChimeIcon = nullptr;
    QPixmap m_bmpIndicatorOff;      // all black: the icon vanishes into the face's corner
    QPixmap m_bmpAlarmOn;
    QPixmap m_bmpChimeOn;
    QPixmap m_bmpTimerOn;
    QFont m_fontSmall;
    bool m_bShowsTimer = false;
};
