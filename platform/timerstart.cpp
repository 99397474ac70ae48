// timerstart.cpp - starting Qt's timers, which tests can make fail.
#include "platform/timerstart.h"

#include <QObject>

namespace {
bool s_bAllFail = false;
} // namespace

int StartTimer(QObject& owner, int nInterval, Qt::TimerType type)
{
    return s_bAllFail ? 0 : owner.startTimer(nInterval, type);
}

void FailTimerStarts(bool bFail) { s_bAllFail = bFail; }
