// alarmfiring.h - what a due alarm or chime does: its sound and its notification window.
#pragma once

#include "alarm/core/alarm.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class AlarmRinger;
class AlarmTable;
class CAlarmPopupDlg;
class QWidget;

// The process's current directory followed by a '/' (none added when it already
// ends in one, as the root does). False, and strDir untouched, when the
// directory cannot be read.
bool GetWorkingDirectory(QString& strDir);

// Starts an entry's sound: the file the user chose for it (empty: none), else
// pszFileName from the working directory when it is there, else the built-in
// sound nResourceId; cut after nLongestSeconds (0: played to its end). bAgain:
// a ring's sound once more, which tells no line it has told already.
// Returns the sound's number (SoundPlayer::IsCurrent).
unsigned StartEntrySound(const std::string& strChosen, const char* pszFileName, int nResourceId,
                         int nLongestSeconds = 0, bool bAgain = false);

// The built-in sounds.
constexpr int kAlarmSoundId = 9999;
constexpr int kChimeSoundId = 9998;
// A chime is a moment's notice: a long file plays its first half minute.
constexpr int kLongestChimeSeconds = 30;

// The program's firing: the sound, then the notification window (alarms with a
// reminder; chimes when the table's chime reminder is on), owned by the main
// window. Each entry has at most one window: a new firing brings it back.
class ProgramAlarmFirer final : public AlarmFirer
{
public:
    explicit ProgramAlarmFirer(const AlarmTable& table);
    ~ProgramAlarmFirer() override;

    // The window that owns the notification windows.
    void SetOwner(QWidget* pOwner) { m_pOwner = pOwner; }

    // Ring until answered: an alarm's sound plays again until its window is
    // answered, and the window has Snooze, which calls onSnooze with the
    // alarm (onSnoozeTimer for the timer's window). Off (the default), an
    // alarm sounds once and its window has OK.
    void SetRingUntilAnswered(bool bOn);
    std::function<void(const CAlarm&)> onSnooze;
    std::function<void()> onSnoozeTimer;
    // The alarms were edited (the alarm dialog's OK): a window whose alarm
    // was changed since it rang stands for an alarm that is no more; its
    // Snooze is greyed and snoozes nothing, until the alarm as it now is
    // rings in it.
    void FollowEdits();
    // The timer was started anew or stopped: a window still open from its
    // last ring greys its Snooze, which would put off the timer that runs
    // now, until the timer rings in it again.
    void FollowTimerChange();
    // Whether an alarm's sound is being played again until it is answered.
    bool IsRingingUntilAnswered() const;
    // The clock has been read: a ring that lasts until answered ends when
    // its five minutes are over (see AlarmRinger::CheckLimit).
    void CheckRingLimit();

    void Fire(CAlarm& entry, const DateTime& now) override;
    // The timer rings as an alarm does: the alarm's sound, and its window
    // "Timer - TONDORA" with the reminder and its length ("Timer 10:00").
    void FireTimer(const Countdown& timer, const DateTime& now) override;

    // The entry's notification window while it is open, else null.
    CAlarmPopupDlg* PopupOf(const CAlarm& entry) const;
    // The timer's window while it is open, else null.
    CAlarmPopupDlg* TimerPopup() const;

private:
    // What a notification window shows.
    struct PopupTexts
    {
        QString strCaption;
        QString strTimeLine;
        QString strMessage;
    };

    void FireAlarm(CAlarm& alarm);
    // An alarm's sound (the timer's too): the chosen file, else alarm.wav,
    // else the bell; kept as the sound a ring until answered repeats.
    unsigned StartAlarmSound(const std::string& strChosen);
    // The sound of the alarm that rang last, again (a ring until answered).
    void RepeatAlarmSound();
    // Answering the window stops the sound ringSound names, if it still plays.
    void StopSoundWhenAnswered(CAlarmPopupDlg* pPopup, std::function<unsigned()> ringSound);
    // Whether the alarm's window stands for the alarm as it is: not edited
    // since it last rang.
    bool RangAsItIs(const CAlarm& alarm) const;
    void FireChime(CAlarm& chime, const DateTime& now);
    // The window of an entry (or the timer), showing the texts: pOpen, the
    // one still open, brought to the front, or a new one. With snooze the
    // new window has Snooze, which calls it.
    CAlarmPopupDlg* ShowPopup(CAlarmPopupDlg* pOpen, int nTimerId, bool bActivate, const PopupTexts& texts,
                              std::function<void()> snooze = {});
    // The same for an entry of the table, kept as its window.
    CAlarmPopupDlg* ShowEntryPopup(const CAlarm& entry, int nTimerId, bool bActivate, const PopupTexts& texts,
                                   std::function<void()> snooze = {});
    // A window's Snooze stands for what rang in it again.
    static void EnableSnooze(CAlarmPopupDlg* pPopup);
    static void GreySnooze(CAlarmPopupDlg* pPopup, const QString& why);

    const AlarmTable& m_table;
    QPointer<QWidget> m_pOwner;

    // The entries' windows; a window that closed is null here.
    QHash<const CAlarm*, QPointer<CAlarmPopupDlg>> m_popups;
    QPointer<CAlarmPopupDlg> m_pTimerPopup;
    // What each alarm was (its Edits) when it last rang.
    QHash<const CAlarm*, unsigned> m_rangAs;
    std::vector<const CAlarm*> m_firing;
    // The file chosen for the alarm that rang last, which its repeats play.
    std::string m_strRingSound;
    // The sound each alarm's ring started: answering its window stops it,
    // unless another sound has taken its place.
    QHash<const CAlarm*, unsigned> m_soundOf;
    unsigned m_nTimerSound = 0;
    bool m_bRingUntilAnswered = false;
    std::unique_ptr<AlarmRinger> m_pRinger;
};
