// alarmschedule.cpp - the clock's alarms and chimes as the program runs them.
#include "state/alarmschedule.h"

void AlarmSchedule::SetAlarm(std::size_t i, const CAlarm& entry)
{
    if (i >= kAlarmCount)
        return;
    m_table.Alarms()[i] = entry;
    emit alarmsChanged();
}

void AlarmSchedule::SetAlarms(std::span<const CAlarm, kAlarmCount> entries, const std::array<bool, kAlarmCount>& bWhich)
{
    for (std::size_t i = 0; i < kAlarmCount; ++i) {
        if (bWhich[i])
            m_table.Alarms()[i] = entries[i];
    }
    emit alarmsChanged();
}

void AlarmSchedule::SetChimes(int nMode, bool bReminder)
{
    m_table.SetChimes(nMode, bReminder);
    emit chimesChanged();
}

void AlarmSchedule::Snooze(std::size_t i, const DateTime& now)
{
    if (i >= kAlarmCount)
        return;
    m_table.Alarms()[i].Snooze(now);
    // The snoozed ring may be the next alarm: the indicator and the wake-up follow.
    emit alarmsChanged();
    emit snoozed();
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
