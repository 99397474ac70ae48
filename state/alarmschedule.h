// alarmschedule.h - the clock's alarms and chimes as the program runs them:
// the table the check pass works on, and every change made to it, each told
// with what made it.
#pragma once

#include "alarm/core/alarmtable.h"

#include <QObject>

#include <array>

class AlarmSchedule : public QObject
{
    Q_OBJECT

public:
    // What changed the alarms; the settings file keeps each at its own moment.
    enum class Change
    {
        Edited,  // set anew: the alarm dialog's OK, the settings read at start
        Rang,    // an alarm rang: latches moved, a one-time alarm is used up
        Snoozed, // Snooze put a ring off, or a setting of the wall clock moved one
        Timer,   // the timer started, started anew or stopped
    };
    Q_ENUM(Change)

    // The table as it stands.
    const AlarmTable& Table() const { return m_table; }

    // Entry i takes the schedule, switch and latch of entry.
    void SetAlarm(std::size_t i, const CAlarm& entry);
    // Several at once: entry i of entries where bWhich[i] is set, and where
    // only bSound[i] is, its chosen sound alone (which changes nothing of
    // its ring: its latch, its snooze and its open window stay); one notice.
    void SetAlarms(std::span<const CAlarm, kAlarmCount> entries, const std::array<bool, kAlarmCount>& bWhich,
                   const std::array<bool, kAlarmCount>& bSound = {});
    void SetChimes(int nMode, bool bReminder);
    // The same with the chimes' chosen sound file (empty: chime.wav, else the
    // built-in chime); one notice.
    void SetChimes(int nMode, bool bReminder, const std::string& strSound);
    void SetChimeSound(const std::string& strPath);
    // The folder a sound file was last chosen in, where the chooser opens next.
    const std::string& SoundFolder() const { return m_strSoundFolder; }
    void SetSoundFolder(const std::string& strFolder);
    // Snooze on the window of alarm i at now (the moment of the press): it
    // rings again ten minutes of real time on. Kept as the wall clock of the
    // system's zone will read that moment.
    void Snooze(std::size_t i, const Instant& now);
    // The wall clock was set by nSeconds while no time passed: the snoozed
    // rings and the timer move with it, so they still ring ten minutes after
    // their press, or their length after the timer's start.
    // In silence (inside a wake-up, before its check pass); true when one
    // moved, which TellSnoozesMoved then tells.
    bool MoveSnoozes(std::int64_t nSeconds);
    void TellSnoozesMoved() { emit alarmsChanged(Change::Snoozed); }
    // The timer runs nSeconds (a timer's length) from now with its reminder,
    // in place of one that ran; kept as the wall clock of the system's zone
    // will read its end.
    void StartTimer(const Instant& now, int nSeconds, std::string_view reminder);
    // Stops the running timer; false when none ran.
    bool StopTimer();
    // The timer's sound file (empty: an alarm's sound as it comes), for the
    // running timer and the next ones.
    void SetTimerSound(const std::string& strPath);
    // Snooze on the timer's window at now: it rings again ten minutes of real
    // time on.
    void SnoozeTimer(const Instant& now);
    // The timer as the settings file kept it (the clock starts).
    void SetTimer(const Countdown& timer);
    // The index of an alarm of the table, or kAlarmCount for another entry.
    std::size_t IndexOf(const CAlarm& entry) const;

    // The check pass at now, compared with the last one (see RunCheckPass):
    // moves the entries' latches and takes up snoozed rings and the timer
    // that fall due.
    CheckPassResult RunCheckPass(const DateTime& lastChecked, const Instant& now);
    // Marks what the last pass of the previous run rang (see TakeUpFromLastRun).
    DateTime TakeUpFromLastRun(const DateTime& lastRun, const DateTime& start);
    // Hands firer the entries a pass fired; an alarm among them (or the
    // timer) changes the alarms (a one-time alarm is off now, the timer has
    // stopped), which is told once they all rang.
    void FireEntries(const CheckPassResult& pass, AlarmFirer& firer, const DateTime& now);

signals:
    // The alarms' schedules, switches or pending rings, or the timer,
    // changed: the next alarm may be another.
    void alarmsChanged(AlarmSchedule::Change why);
    void chimesChanged();
    void soundFolderChanged();

private:
    // Entry i takes entry's place, counted as an edit.
    void TakeEdit(std::size_t i, const CAlarm& entry);

    // Tests set up tables in place.
    friend struct AlarmScheduleTestAccess;

    AlarmTable m_table;
    std::string m_strSoundFolder;
};
