// alarmtable.h - the clock's 32 alarms, its timer, its three chime entries and
// how often it chimes, with the check pass over all of them.
#pragma once

#include "alarm/core/alarm.h"
#include "alarm/core/countdown.h"

#include <array>
#include <span>
#include <string>

class AlarmTable
{
public:
    // Every alarm off; the chime entries with their codes (hourly, half-hourly,
    // quarter-hourly), no chimes.
    AlarmTable();

    std::span<CAlarm, kAlarmCount> Alarms() { return m_aAlarm; }
    std::span<const CAlarm, kAlarmCount> Alarms() const { return m_aAlarm; }
    std::span<CAlarm, kChimeCount> Chimes() { return m_aChime; }
    std::span<const CAlarm, kChimeCount> Chimes() const { return m_aChime; }
    // The timer: running while its end lies ahead.
    Countdown& Timer() { return m_timer; }
    const Countdown& Timer() const { return m_timer; }

    // How often the clock chimes: 0 none, 1 hourly, 2 every 30 minutes, 3 every
    // 15 minutes; and whether a chime also opens the notification window.
    int ChimeMode() const { return m_nChime; }
    bool ChimeReminder() const { return m_bChimeReminder; }
    // Chime entry k is enabled exactly when the mode is greater than k.
    void SetChimes(int nMode, bool bReminder);
    // The file the user chose for the chimes (see AlarmSettings::ChosenSound);
    // a text that is no absolute path is taken as none.
    const std::string& ChimeSound() const { return m_strChimeSound; }
    void SetChimeSound(const std::string& strPath)
    {
        m_strChimeSound = IsChosenSoundPath(strPath) ? strPath : std::string {};
    }

    // The check pass at now (see RunCheckPass).
    CheckPassResult RunCheckPass(const DateTime& lastChecked, const Instant& now)
    {
        return ::RunCheckPass(lastChecked, now, m_aAlarm, m_aChime, &m_timer);
    }

    // Hands firer the entries a pass fired: the alarms in index order, the
    // timer, then the chimes.
    void FireEntries(const CheckPassResult& pass, AlarmFirer& firer, const DateTime& now);

    // The next enabled alarm (or snoozed ring) after now: its index or -1,
    // nDays as FindNextAlarm.
    int FindNextAlarm(const Instant& now, int& nDays) const { return ::FindNextAlarm(now, m_aAlarm, nDays); }

    // The wall clock was set by nSeconds: the snoozed rings and the running
    // timer move with it (see MoveSnoozes); true when one moved.
    bool MoveSnoozes(std::int64_t nSeconds)
    {
        const bool bSnoozes = ::MoveSnoozes(m_aAlarm, nSeconds);
        return m_timer.MoveWithClock(nSeconds) || bSnoozes;
    }

private:
    std::array<CAlarm, kAlarmCount> m_aAlarm {};
    std::array<CAlarm, kChimeCount> m_aChime {};
    Countdown m_timer;
    int m_nChime = 0;
    bool m_bChimeReminder = false;
    std::string m_strChimeSound;
};
