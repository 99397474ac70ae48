// timerset.cpp - numbered periodic timers of one object.
#include "platform/timerset.h"

#include <QObject>
#include <QTimerEvent>

namespace {
// Keeps one object's timers under the caller's own numbers, while Qt hands out ids of its own. Set
// records Qt's id and the period under the number, Kill and KillAll stop and forget timers, and
// IdOf turns a timer event back into the number. The switch here is shared by all sets.
bool s_bAllFail = false;
} // namespace

void TimerSet::SetAllFail(bool bFail) { s_bAllFail = bFail; }

int TimerSet::Set(int nId, int nElapse, bool bPrecise)
{
    if (s_bAllFail)
        return 0;
    // The old timer goes first, so a failed start leaves nId stopped, not running on with its
    // former period.
    Kill(nId);
    const int nQtId = m_owner.startTimer(nElapse, bPrecise ? Qt::PreciseTimer : Qt::CoarseTimer);
    if (nQtId == 0)
        return 0;
    m_timers.insert(nId, Running {nQtId, nElapse});
    return nId;
}

void TimerSet::Kill(int nId)
{
    if (m_timers.contains(nId))
        m_owner.killTimer(m_timers.take(nId).nQtId);
}

void TimerSet::KillAll()
{
    for (const Running& timer : std::as_const(m_timers))
        m_owner.killTimer(timer.nQtId);
    m_timers.clear();
}

int TimerSet::Period(int nId) const
{
    const auto it = m_timers.constFind(nId);
    return it == m_timers.cend() ? 0 : it->nPeriod;
}

int TimerSet::IdOf(const QTimerEvent& event) const
{
    for (auto it = m_timers.cbegin(); it != m_timers.cend(); ++it) {
        if (it->nQtId == event.timerId())
            return it.key();
    }
    return 0;
}
