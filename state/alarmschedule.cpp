// alarmschedule.cpp - the clock's alarms and chimes as the program runs them.
#include "state/alarmschedule.h"

#include "alarm/core/missedalarms.h"
#include "base/clocksource.h"

// Holds the alarm table and passes every change on to it, then emits a signal naming the kind of
// change. Setters edit first and emit last, because directly connected slots, such as the settings
// writer, read the table back during the emit. MoveSnoozes, RunCheckPass and TakeUpFromLastRun
// emit nothing themselves: TellSnoozesMoved and FireEntries do the telling afterwards.
void AlarmSchedule::SetAlarm(std::size_t i, const CAlarm& entry)
{
    if (i >= kAlarmCount)
        return;
    TakeEdit(i, entry);
    emit alarmsChanged(Change::Edited);
}

// Does no range check and emits nothing: callers keep i below kAlarmCount and send the notice.
void AlarmSchedule::TakeEdit(std::size_t i, const CAlarm& entry)
{
    CAlarm& alarm = m_table.Alarms()[i];
    // Whatever the new entry counted, this one has been edited once more.
    const unsigned nEdits = alarm.Edits + 1;
    // Overwrites Edits too, so the count was read beforehand: with 3 here and 7 in entry, the
    // result is 4.
    alarm = entry;
    alarm.Edits = nEdits;
}

void AlarmSchedule::SetAlarms(std::span<const CAlarm, kAlarmCount> entries, const std::array<bool, kAlarmCount>& bWhich,
                              const std::array<bool, kAlarmCount>& bSound)
{
    for (std::size_t i = 0; i < kAlarmCount; ++i) {
        // With both flags set the whole entry wins, since it brings its sound along.
        if (bWhich[i]) {
            TakeEdit(i, entries[i]);
        } else if (bSound[i]) {
            // A path that fails the check clears the old sound, and Edits stays as it was.
            const std::string& strSound = entries[i].ChosenSound;
            m_table.Alarms()[i].ChosenSound = IsChosenSoundPath(strSound) ? strSound : std::string {};
        }
    }
    emit alarmsChanged(Change::Edited);
}

void AlarmSchedule::SetChimes(int nMode, bool bReminder)
{
    m_table.SetChimes(nMode, bReminder);
    emit chimesChanged();
}

void AlarmSchedule::SetChimes(int nMode, bool bReminder, const std::string& strSound)
{
    m_table.SetChimes(nMode, bReminder);
    m_table.SetChimeSound(strSound);
    emit chimesChanged();
}

void AlarmSchedule::SetChimeSound(const std::string& strPath)
{
    m_table.SetChimeSound(strPath);
    emit chimesChanged();
}

void AlarmSchedule::SetSoundFolder(const std::string& strFolder)
{
    // The settings writer answers this signal by saving everything, so an unchanged folder stays
    // quiet.
    if (strFolder == m_strSoundFolder)
        return;
    m_strSoundFolder = strFolder;
    emit soundFolderChanged();
}

void AlarmSchedule::Snooze(std::size_t i, const Instant& now)
{
    // IndexOf gives kAlarmCount for an entry outside the table, which ends here without a signal.
    if (i >= kAlarmCount)
        return;
    CAlarm& alarm = m_table.Alarms()[i];
    alarm.Snooze(now);
    // Across a daylight-saving change the ring's moment reads in the other
    // offset: the indicator and the settings file show the time the wall
    // clock will show (01:55 CET and ten minutes is 03:05 CEST).
    alarm.Snoozed = InSystemZone(alarm.Snoozed);
    // The snoozed ring may be the next alarm: the indicator and the wake-up
    // follow, and the ring is kept for a clock closed or killed before it.
    emit alarmsChanged(Change::Snoozed);
}

void AlarmSchedule::StartTimer(const Instant& now, int nSeconds, std::string_view reminder)
{
    // A refused length leaves a running timer as it is.
    if (!IsTimerLength(nSeconds))
        return;
    Countdown& timer = m_table.Timer();
    timer.Start(now, nSeconds, reminder);
    timer.End = InSystemZone(timer.End);
    emit alarmsChanged(Change::Timer);
}

bool AlarmSchedule::StopTimer()
{
    Countdown& timer = m_table.Timer();
    if (!timer.IsRunning())
        return false;
    timer.Stop();
    emit alarmsChanged(Change::Timer);
    return true;
}

void AlarmSchedule::SetTimerSound(const std::string& strPath)
{
    Countdown& timer = m_table.Timer();
    // Checked before comparing, so a bad path counts as no change when no sound was set.
    const std::string strSound = IsChosenSoundPath(strPath) ? strPath : std::string {};
    if (strSound == timer.ChosenSound)
        return;
    timer.ChosenSound = strSound;
    emit alarmsChanged(Change::Timer);
}

void AlarmSchedule::SnoozeTimer(const Instant& now)
{
    Countdown& timer = m_table.Timer();
    timer.Snooze(now);
    timer.End = InSystemZone(timer.End);
    // Told as Snoozed, not Timer, so the file is written in the background along with the last
    // pass.
    emit alarmsChanged(Change::Snoozed);
}

void AlarmSchedule::SetTimer(const Countdown& timer)
{
    // Taken unchecked: Load stops an impossible timer before handing it over.
    m_table.Timer() = timer;
    emit alarmsChanged(Change::Timer);
}

std::size_t AlarmSchedule::IndexOf(const CAlarm& entry) const
{
    const auto alarms = m_table.Alarms();
    for (std::size_t i = 0; i < alarms.size(); ++i) {
        // Compares addresses, not values: a copy of an alarm gives kAlarmCount.
        if (&alarms[i] == &entry)
            return i;
    }
    return kAlarmCount;
}

bool AlarmSchedule::MoveSnoozes(std::int64_t nSeconds)
{
    if (!m_table.MoveSnoozes(nSeconds))
        return false;
    for (CAlarm& alarm : m_table.Alarms())
        alarm.Snoozed = InSystemZone(alarm.Snoozed);
    m_table.Timer().End = InSystemZone(m_table.Timer().End);
    return true;
}

CheckPassResult AlarmSchedule::RunCheckPass(const DateTime& lastChecked, const Instant& now)
{
    return m_table.RunCheckPass(lastChecked, now);
}

DateTime AlarmSchedule::TakeUpFromLastRun(const DateTime& lastRun, const DateTime& start)
{
    // The leading :: reaches the free function, which this member's name would otherwise hide.
    return ::TakeUpFromLastRun(lastRun, start, m_table.Alarms(), m_table.Chimes());
}

void AlarmSchedule::FireEntries(const CheckPassResult& pass, AlarmFirer& firer, const DateTime& now)
{
    m_table.FireEntries(pass, firer, now);
    // Without bAlarmFired no signal goes out, and so no settings write follows.
    if (pass.bAlarmFired)
        emit alarmsChanged(Change::Rang);
}
