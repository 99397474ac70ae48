// ring.cpp - the blinking indicator icons after a firing.
#include "ui/clockdlg.h"

void CClockDlg::StepAlarmRing()
{
    m_nAlarmRing -= m_nInterval;
    if (m_nAlarmRing <= 0) {
        m_nAlarmRing = 0;
        UpdateAlarmIndicator();
    }
}

void CClockDlg::StepChimeRing()
{
    m_nChimeRing -= m_nInterval;
    if (m_nChimeRing <= 0) {
        m_nChimeRing = 0;
        UpdateAlarmIndicator();
    }
}
