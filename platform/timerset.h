// timerset.h - numbered periodic timers of one object, as a window keeps them:
// set, restart with a new period, stop, and which of them a timer event is.
#pragma once

#include <QHash>

class QObject;
class QTimerEvent;

class TimerSet
{
public:
    explicit TimerSet(QObject& owner) : m_owner(owner) {}
    ~TimerSet() { KillAll(); }
    TimerSet(const TimerSet&) = delete;
    TimerSet& operator=(const TimerSet&) = delete;

    // Starts timer nId with the period nElapse (restarting it when it runs);
    // nId, or 0 when no timer could be had. A precise timer fires to the
    // millisecond; a coarse one may be a few percent late.
    int Set(int nId, int nElapse, bool bPrecise);
    void Kill(int nId);
    void KillAll();
    // The period of a running timer in milliseconds; 0 when it does not run.
    int Period(int nId) const;
    // The number of the timer a timer event belongs to; 0 for none of ours.
    int IdOf(const QTimerEvent& event) const;

    // Tests: every Set fails, as when the system has no timer left.
    static void SetAllFail(bool bFail);

private:
    struct Running
    {
        int nQtId;
        int nPeriod;
    };
    QObject& m_owner;
    QHash<int, Running> m_timers; // our number -> Qt's timer
};
