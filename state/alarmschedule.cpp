// alarmschedule.cpp - the clock's alarms and chimes as the program runs them.
#include "state/alarmschedule.h"

#include "alarm/core/missedalarms.h"

void AlarmSchedule::SetAlarm(std::size_t i, const CAlarm& entry)
{
    if (i >= kAlarmCount)
        return;
    m_table.Alarms()[i] = entry;
    emit alarmsChanged(Change::Edited);
}

void AlarmSchedule::SetAlarms(std::span<const CAlarm, kAlarmCount> entries, const std::array<bool, kAlarmCount>& bWhich)
{
    for (std::size_t i = 0; i < kAlarmCount; ++i) {
        if (bWhich[i])
            m_table.Alarms()[i] = entries[i];
    }
    emit alarmsChanged(Change::Edited);
}

void AlarmSchedule::SetChimes(int nMode, bool bReminder)
{
    m_table.SetChimes(nMode, bReminder);
    emit chimesChanged();
}

void AlarmSchedule::SetChimeSound(const std::string& strPath)
{
    m_table.SetChimeSound(strPath);
    emit chimesChanged();
}

void AlarmSchedule::Snooze(std::size_t i, const DateTime& now)
{
    if (i >= kAlarmCount)
        return;
    m_table.Alarms()[i].Snooze(now);
    // The snoozed ring may be the next alarm: the indicator and the wake-up
    // follow, and the ring is kept for a clock closed or killed before it.
    emit alarmsChanged(Change::Snoozed);
}

std::size_t AlarmSchedule::IndexOf(const CAlarm& entry) const
{
    const auto alarms = m_table.Alarms();
    for (std::size_t i = 0; i < alarms.size(); ++i) {
        if (&alarms[i] == &entry)
            return i;
    }
    return kAlarmCount;
}

CheckPassResult AlarmSchedule::RunCheckPass(const DateTime& lastChecked, const DateTime& now)
{
    return m_table.RunCheckPass(lastChecked, now);
}

DateTime AlarmSchedule::TakeUpFromLastRun(const DateTime& lastRun, const DateTime& start)
{
    return ::TakeUpFromLastRun(lastRun, start, m_table.Alarms(), m_table.Chimes());
}

void AlarmSchedule::FireEntries(const CheckPassResult& pass, AlarmFirer& firer, const DateTime& now)
{
    m_table.FireEntries(pass, firer, now);
    if (pass.bAlarmFired)
        emit alarmsChanged(Change::Rang);
}
