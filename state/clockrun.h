// clockrun.h - what the settings keep of the clock's run itself: where its
// window stands, how often it wakes and when it last checked the alarms. The
// window and the controller hold these; whoever runs the clock tells where to
// read them, and when the run ends.
#pragma once

#include "base/calendar.h"

#include <QObject>
#include <QPoint>

#include <functional>

struct RunState
{
    QPoint topLeft;    // POSITION/Left, Top: the window's outer top-left
    int nInterval = 0; // TIMER/Interval, milliseconds
    DateTime lastRun;  // TIMER/LastRun: the last check pass (invalid: none kept)
};

class ClockRun : public QObject
{
    Q_OBJECT

public:
    // Where the run's values are read when the settings are written.
    void SetSource(std::function<RunState()> source) { m_source = std::move(source); }
    RunState Current() const { return m_source ? m_source() : RunState {}; }

    // The clock closes, or the desktop session ends with it still open:
    // everything is to be kept.
    void End() { emit ending(); }

signals:
    void ending();

private:
    std::function<RunState()> m_source;
};
