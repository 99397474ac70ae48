// alarmtable.cpp - the alarm table and its chime entries.
#include "alarm/core/alarmtable.h"

AlarmTable::AlarmTable()
{
    for (std::size_t k = 0; k < m_aChime.size(); ++k) {
        AlarmSettings settings;
        settings.Frequency = kFreqHourlyChime - static_cast<int>(k);
        m_aChime[k].SetSettings(settings);
    }
}

void AlarmTable::SetChimes(int nMode, bool bReminder)
{
    m_nChime = nMode;
    m_bChimeReminder = bReminder;
    for (std::size_t k = 0; k < m_aChime.size(); ++k)
        m_aChime[k].Enabled = m_nChime > static_cast<int>(k);
}
