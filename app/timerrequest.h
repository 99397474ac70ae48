// timerrequest.h - a timer asked for on the command line ("--timer 10m Tea",
// "--timer stop"), as it travels to the running clock over its socket and
// comes back answered, and the line the start prints.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

class ClockCommands;

struct TimerRequest
{
    bool bStop = false;
    int nSeconds = 0;   // a timer's length
    QString reminder;   // as given; the clock tidies it
};

// The one line a request travels as: "timer 600 Tea\n", "timer stop\n".
QByteArray TimerRequestLine(const TimerRequest& request);
// The request of such a line (its line end included); nothing for any other
// line, or a length that is no timer's.
std::optional<TimerRequest> ParseTimerRequestLine(const QByteArray& line);

// What the clock answers, one line each: the timer started and rings at that
// moment (seconds since the epoch) with its reminder as kept; the timer that
// ran is stopped; none ran.
QByteArray TimerStartedAnswer(std::int64_t nEpochSeconds, const std::string& reminder);
QByteArray TimerStoppedAnswer(const std::string& reminder);
QByteArray NoTimerAnswer();

// A clock carries out a request line: the answer to send back, or nothing
// when the line is no timer request.
std::optional<QByteArray> CarryOutTimerRequest(ClockCommands& commands, const QByteArray& line);

// What a start prints for an answer, without the program's name: 'timer "Tea"
// rings at 07:40:12' (in this process's time zone), 'timer "Tea" stopped',
// 'no timer runs'; nothing for an answer that is none of them.
std::optional<QString> TimerAnswerText(const QByteArray& answer);
