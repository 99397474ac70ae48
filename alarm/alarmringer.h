// alarmringer.h - an alarm's sound played again and again until its window
// is answered (the option "Ring until answered").
#pragma once

#include "alarm/core/ringrepeat.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

class CAlarmPopupDlg;

// One sound for all the alarms' windows: alarms that ring together share it
// (the later one's replaces the earlier), and it plays again two seconds
// after each end while a window is open whose alarm rang less than five
// minutes ago; once none is, it stops, also in the middle of a long sound,
// and the windows stay. Answering the last such window stops it at once.
// Chimes are never its business.
class AlarmRinger : public QObject
{
    Q_OBJECT

public:
    // playAgain starts the alarm's sound once more by the usual rules (its
    // file or the built-in one); wallNow reads the wall clock the alarms ring by.
    AlarmRinger(std::function<void()> playAgain, std::function<DateTime()> wallNow, QObject* pParent = nullptr);
    ~AlarmRinger() override;

    // The alarm whose window this is has just started its sound: the window's
    // five minutes begin (again, for a window still open from before).
    void Ring(CAlarmPopupDlg* pWindow);
    // Another sound (a chime) has taken the alarm's place; the alarm's comes
    // back after it has ended.
    void SoundReplaced() { m_bPlaying = false; }
    // Stops the ring and its sound at once.
    void Stop();
    // The clock has been read (a wake-up): a ring whose windows are all past
    // their five minutes, by the steady clock or by a wall clock set ahead,
    // ends now, also in the middle of a long sound.
    void CheckLimit()
    {
        if (m_repeat.IsRinging())
            KeepGoing();
    }
    bool IsRinging() const { return m_repeat.IsRinging(); }

private:
    struct Window
    {
        QPointer<CAlarmPopupDlg> pWindow;
        int nRing = 0;
    };

    void OnSoundEnded();
    void OnPauseOver();
    // Whether a ring may go on now (an open window within its five minutes);
    // when none may, the ring and its sound stop.
    bool KeepGoing();
    void ArmLimit();

    std::function<void()> m_playAgain;
    std::function<DateTime()> m_wallNow;
    RingRepeat m_repeat;
    QElapsedTimer m_steady;
    QTimer m_pause;
    // Goes off when the latest ring's five minutes are over.
    QTimer m_limit;
    std::vector<Window> m_windows;
    int m_nLastRing = 0;
    // The alarm's sound is playing (started, and not told over or replaced).
    bool m_bPlaying = false;
};
