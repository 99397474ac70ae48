// timerstart.h - starts one of Qt's timers on an object, so that tests can
// make every start fail, as on a system that has no timer left.
#pragma once

#include <Qt>

class QObject;

// QObject::startTimer on owner: Qt's id of the timer, or 0 when none could
// be had.
int StartTimer(QObject& owner, int nInterval, Qt::TimerType type);

// Tests: every start fails while this is on.
void FailTimerStarts(bool bFail);
