// timerdlg.h - the timer dialog: minutes and seconds, a reminder and a sound
// to start the timer with; while a timer runs, its time left, with Stop and
// Restart.
#pragma once

#include "base/calendar.h"
#include "platform/dialogbase.h"

#include <QTimer>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class SoundRow;
class SpinField;
class UpDownControl;

class CTimerDlg : public DialogBase
{
    Q_OBJECT

public:
    // Opens on the length (seconds, a timer's length), reminder and sound file
    // (empty: an alarm's sound as it comes) to offer, and on the end of the
    // timer that runs (none while none runs); the sound row's file chooser
    // opens in strSoundFolder. The minutes field has the focus with its text
    // selected: typing a number and Enter starts a timer of that many minutes.
    CTimerDlg(int nLength, const std::string& reminder, const std::string& strSound, const QString& strSoundFolder,
              std::optional<Instant> runningEnd, QWidget* pParent = nullptr);

    // What the dialog confirmed: start a timer (Start, or Restart while one
    // runs) of Length() with Reminder(), or stop the running one.
    enum class Choice { None, Start, Stop };
    Choice Chosen() const { return m_choice; }
    int Length() const { return m_nLength; }
    const std::string& Reminder() const { return m_reminder; }
    // The sound the dialog confirmed with either choice.
    const std::string& Sound() const { return m_strSound; }
    // The folder a sound file was last chosen in (kept whatever closed the dialog).
    QString SoundFolder() const;

    // The running timer changed while the dialog is open (it rang, or a
    // command line started or stopped one): the time left and the buttons
    // follow it.
    void ShowRunning(std::optional<Instant> runningEnd);
    // Reads the clock and shows the time left ("Time left: 09:41"); the
    // dialog does so just after each second while a timer runs.
    void UpdateTimeLeft();
    QString TimeLeftText() const;

protected:
    // Enter, Start and Restart: the fields' length and reminder start the
    // timer; a length that is none warns and keeps the dialog open.
    void accept() override;

private:
    void OnStop();
    // Typing the minutes gives a timer of that many whole minutes: the
    // seconds go to 0, unless they were set in this dialog.
    void OnMinutesTyped();
    // The fields' length in seconds; nothing when they hold no timer's length.
    std::optional<int> FieldsLength() const;
    void SetSeconds(int nSeconds);
    // Aims the tick at just after the clock's next second.
    void ArmTick();

    SpinField* m_pMinutes = nullptr;
    UpDownControl* m_pMinutesSpin = nullptr;
    SpinField* m_pSeconds = nullptr;
    UpDownControl* m_pSecondsSpin = nullptr;
    QLineEdit* m_pReminder = nullptr;
    QLabel* m_pTimeLeft = nullptr;
    QPushButton* m_pStop = nullptr;
    QPushButton* m_pStart = nullptr;
    SoundRow* m_pSoundRow = nullptr;

    std::optional<Instant> m_runningEnd;
    bool m_bSecondsSet = false;
    bool m_bFillingSeconds = false;
    QTimer m_tick;

    Choice m_choice = Choice::None;
    int m_nLength = 0;
    std::string m_reminder;
    std::string m_strSound;
};
