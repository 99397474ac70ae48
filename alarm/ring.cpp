// ring.cpp - the blinking indicator icons after a firing. A ring lasts 1600
// milliseconds counted in timer periods; its end puts the indicator back.
#include "ui/clockdlg.h"

#include "alarm/core/blinkphase.h"

#include <QLabel>

void CClockDlg::StepAlarmRing()
{
    m_nAlarmRing -= m_nInterval;
    if (m_nAlarmRing <= 0) {
        m_nAlarmRing = 0;
        UpdateAlarmIndicator();
        return;
    }
    Indicator(1060)->setPixmap(BlinkPhase() == 1 ? m_bmpAlarmOn : m_bmpIndicatorOff);
}

void CClockDlg::StepChimeRing()
{
    m_nChimeRing -= m_nInterval;
    if (m_nChimeRing <= 0) {
        m_nChimeRing = 0;
        UpdateAlarmIndicator();
        return;
    }
    Indicator(1061)->setPixmap(BlinkPhase() == 1 ? m_bmpChimeOn : m_bmpIndicatorOff);
}
