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

// One ring for all the alarms' windows: alarms that ring together share one
// sound (the later one's replaces the earlier), which plays again two seconds
// after each end while any of their windows is open, for at most five minutes
// from the latest ring. A window answered stops it when no other ringing
// window is left open. Chimes are never its business.
class AlarmRinger : public QObject
{
    Q_OBJECT

public:
    // playSound starts the alarm's sound by the usual rules (its file or the
    // built-in one); wallNow reads the wall clock the alarms ring by.
    AlarmRinger(std::function<void()> playSound, std::function<DateTime()> wallNow, QObject* pParent = nullptr);
    ~AlarmRinger() override;

    // The alarm whose window this is has just started its sound.
    void Ring(CAlarmPopupDlg* pWindow);
    // Stops the ring and its sound at once.
    void Stop();
    bool IsRinging() const { return m_repeat.IsRinging(); }

private:
    void OnSoundEnded();
    void OnPauseOver();
    void OnWindowEnded(CAlarmPopupDlg* pWindow);
    bool AnyWindowOpen();

    std::function<void()> m_playSound;
    std::function<DateTime()> m_wallNow;
    RingRepeat m_repeat;
    QElapsedTimer m_steady;
    QTimer m_pause;
    std::vector<QPointer<CAlarmPopupDlg>> m_windows;
};
