// alarmschedule.h - the clock's alarms and chimes as the program runs them:
// the table the check pass works on, and the changes the dialogs make to it.
#pragma once

#include "alarm/core/alarmtable.h"

#include <QObject>

#include <array>

class AlarmSchedule : public QObject
{
    Q_OBJECT

public:
    // The table as it stands. The check pass moves the entries' latches and
    // uses up one-time alarms through it; whoever fires them tells the views.
    AlarmTable& Table() { return m_table; }
    const AlarmTable& Table() const { return m_table; }

    // Entry i takes the schedule, switch and latch of entry (the alarm dialog's
    // OK, the settings read at start).
    void SetAlarm(std::size_t i, const CAlarm& entry);
    // Several at once: entry i of entries where bWhich[i] is set; one notice.
    void SetAlarms(std::span<const CAlarm, kAlarmCount> entries, const std::array<bool, kAlarmCount>& bWhich);
    void SetChimes(int nMode, bool bReminder);
    // Snooze on the window of alarm i at now: it rings again ten minutes on.
    void Snooze(std::size_t i, const DateTime& now);
    // The index of an alarm of the table, or kAlarmCount for another entry.
    std::size_t IndexOf(const CAlarm& entry) const;

signals:
    // The alarms' schedules or switches changed: the next alarm may be another.
    void alarmsChanged();
    void chimesChanged();
    // An alarm was snoozed: its ring is pending, to be kept (after alarmsChanged).
    void snoozed();

private:
    AlarmTable m_table;
};
