// sleeptimer.h - the one timer of a clock that nobody sees: it goes off at a
// moment of the wall clock, however long the computer slept meanwhile, and
// at once when the wall clock is set or its time zone changes.
#pragma once

#include <QObject>

#include <cstdint>
#include <optional>

class QFileSystemWatcher;
class QSocketNotifier;

class SleepTimer : public QObject
{
    Q_OBJECT

public:
    explicit SleepTimer(QObject* pParent = nullptr);
    ~SleepTimer() override;

    // Goes off nDelay milliseconds from now on the wall clock (a moment that a
    // suspend lets pass goes off at the resume); with nothing, only when the
    // wall clock is set or the zone changes. Replaces what was armed before.
    void Arm(std::optional<std::int64_t> nDelay);
    void Disarm();
    // The delay it was last armed with; nothing when disarmed or armed without one.
    std::optional<std::int64_t> ArmedDelay() const { return m_armedDelay; }

signals:
    // The moment has come, the wall clock was set or the time zone changed:
    // the clock looks at the time again.
    void wokeUp();

private:
    void OnTimer();
    void OnZoneFolderChanged();

    // A timerfd on CLOCK_REALTIME, absolute, cancelled by a setting of the
    // clock; -1 where the kernel has none (the clock then still sleeps, but
    // learns of a set clock only at the next moment it was armed for).
    int m_fd = -1;
    QSocketNotifier* m_pNotifier = nullptr;
    // The folder of /etc/localtime: a new zone replaces the link in it.
    QFileSystemWatcher* m_pZoneWatch = nullptr;
    bool m_bArmed = false;
    std::optional<std::int64_t> m_armedDelay;
};
