// alarmtable.cpp - the alarm table and its chime entries.
#include "alarm/core/alarmtable.h"

AlarmTable::AlarmTable()
{
    for (std::size_t k = 0; k < m_aChime.size(); ++k) {
        AlarmSettings settings;
        // Codes run downward from -1, so k = 0, 1, 2 gives -1, -2, -3.
        settings.Frequency = kFreqHourlyChime - static_cast<int>(k);
        m_aChime[k].SetSettings(settings);
    }
}

void AlarmTable::SetChimes(int nMode, bool bReminder)
{
    m_nChime = nMode;
    m_bChimeReminder = bReminder;
    // Modes are cumulative: 2 enables entries 0 and 1 but not 2, and 0 or less disables them all.
    for (std::size_t k = 0; k < m_aChime.size(); ++k)
        m_aChime[k].Enabled = m_nChime > static_cast<int>(k);
}

// Due times are not tested again here: the pass's bits index this table's own arrays, so it must
// come from this table.
void AlarmTable::FireEntries(const CheckPassResult& pass, AlarmFirer& firer, const DateTime& now)
{
    for (std::size_t i = 0; i < kAlarmCount; ++i) {
        if (pass.alarmsFired.test(i))
            firer.Fire(m_aAlarm[i], now);
    }
    if (pass.bTimerFired)
        firer.FireTimer(m_timer, now);
    for (std::size_t k = 0; k < kChimeCount; ++k) {
        if (pass.chimesFired.test(k))
            firer.Fire(m_aChime[k], now);
    }
}
