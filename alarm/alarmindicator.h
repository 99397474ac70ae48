// alarmindicator.h - the next-alarm indicator in the face's upper corners: the
// chime and alarm icons, the next alarm's time and date under the alarm icon,
// and the icons' blinking while an alarm or a chime rings.
#pragma once

#include "alarm/core/alarmtable.h"
#include "alarm/core/blinkphase.h"
#include "base/geometry.h"

#include <QFont>
#include <QPixmap>

#include <array>
#include <span>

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
    // after the next of the table's alarms from now. Returns the two line rectangles.
    std::array<Rect, 2> UpdateAlarmIndicator(QImage& target, const Instant& now, const AlarmTable& table);

    // A running ring's icon in its blink phase: on, or vanished into the corner.
    void ShowBlink(RingKind kind, bool bOn);

    // The alarm's or the chime's icon.
    QLabel* Icon(RingKind kind) const { return kind == RingKind::Alarm ? m_pAlarmIcon : m_pChimeIcon; }
    const QPixmap& AlarmOnBitmap() const { return m_bmpAlarmOn; }
    const QPixmap& ChimeOnBitmap() const { return m_bmpChimeOn; }
    const QPixmap& OffBitmap() const { return m_bmpIndicatorOff; }
    const QFont& SmallFont() const { return m_fontSmall; }

private:
    QLabel* m_pAlarmIcon = nullptr;
    QLabel* m_pChimeIcon = nullptr;
    QPixmap m_bmpIndicatorOff;      // all black: the icon vanishes into the face's corner
    QPixmap m_bmpAlarmOn;
    QPixmap m_bmpChimeOn;
    QFont m_fontSmall;
};
