// sessionend.h - ends the clock cleanly when the desktop session ends or the
// process is asked to stop (SIGTERM, SIGINT, SIGHUP): the settings are written.
#pragma once

#include <QObject>

class QSocketNotifier;
class RunningClock;

class SessionEndWatcher : public QObject
{
    Q_OBJECT

public:
    explicit SessionEndWatcher(RunningClock& clock);
    ~SessionEndWatcher() override;

private:
    void OnSignal();

    RunningClock& m_clock;
    QSocketNotifier* m_pNotifier = nullptr;
};
