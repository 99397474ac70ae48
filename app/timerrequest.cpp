// timerrequest.cpp - timer requests over the clock's socket.
#include "app/timerrequest.h"

#include "alarm/core/durationtext.h"
#include "base/clocksource.h"
#include "base/settingsrules.h"
#include "ui/clockcommands.h"

namespace {

// Carries a timer request between two processes as one line of text, and its outcome back as
// another. The asking side builds the request with TimerRequestLine; the clock gives it to
// CarryOutTimerRequest, which parses it, acts through ClockCommands and builds the answer;
// TimerAnswerText then words that answer for printing. Writers and readers share the words below,
// so a changed word changes both sides at once. Readers refuse a line without its line end.
const QByteArray kRequestWord = QByteArrayLiteral("timer ");
// No trailing blank: this is compared with the whole rest, so "timer stop now" is no stop and then
// fails as a length.
const QByteArray kStopWord = QByteArrayLiteral("stop");
const QByteArray kRingsWord = QByteArrayLiteral("rings ");
const QByteArray kStoppedWord = QByteArrayLiteral("stopped ");
const QByteArray kNoneAnswer = QByteArrayLiteral("none\n");

// A reminder on one line: its control characters (a line end above all)
// become blanks.
QByteArray OneLine(const QByteArray& text)
{
    QByteArray line = text;
    for (char& c : line) {
        // Without the cast, UTF-8 bytes above 0x7F would be negative where char is signed, and be
        // blanked too.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    }
    return line;
}

// The line without its end; nothing for a line that does not end.
std::optional<QByteArray> Body(const QByteArray& line)
{
    // A line cut short, such as "timer 600 Te", is refused instead of giving a shortened reminder.
    if (!line.endsWith('\n'))
        return std::nullopt;
    return line.chopped(1);
}

QString Quoted(const std::string& reminder) { return QStringLiteral("\"%1\"").arg(QString::fromStdString(reminder)); }

} // namespace

QByteArray TimerRequestLine(const TimerRequest& request)
{
    if (request.bStop)
        return kRequestWord + kStopWord + '\n';
    return kRequestWord + QByteArray::number(request.nSeconds) + ' ' + OneLine(request.reminder.toUtf8()) + '\n';
}

std::optional<TimerRequest> ParseTimerRequestLine(const QByteArray& line)
{
    const std::optional<QByteArray> body = Body(line);
    if (!body || !body->startsWith(kRequestWord))
        return std::nullopt;
    const QByteArray rest = body->mid(kRequestWord.size());
    TimerRequest request;
    if (rest == kStopWord) {
        request.bStop = true;
        return request;
    }
    // The blank is required even before an empty reminder, which travels as "timer 600 " and its
    // line end.
    const qsizetype nSpace = rest.indexOf(' ');
    if (nSpace < 0)
        return std::nullopt;
    const std::optional<int> nSeconds = ParseStoredInt(rest.left(nSpace).toStdString());
    // ParseStoredInt accepts a leading plus, so that form has to be turned away here.
    if (!nSeconds || !IsTimerLength(*nSeconds) || rest.left(nSpace).startsWith('+'))
        return std::nullopt;
    request.nSeconds = *nSeconds;
    request.reminder = QString::fromUtf8(rest.mid(nSpace + 1));
    return request;
}

QByteArray TimerStartedAnswer(std::int64_t nEpochSeconds, const std::string& reminder)
{
    return kRingsWord + QByteArray::number(static_cast<qlonglong>(nEpochSeconds)) + ' '
        + OneLine(QByteArray::fromStdString(reminder)) + '\n';
}

QByteArray TimerStoppedAnswer(const std::string& reminder)
{
    return kStoppedWord + OneLine(QByteArray::fromStdString(reminder)) + '\n';
}

QByteArray NoTimerAnswer() { return kNoneAnswer; }

std::optional<QByteArray> CarryOutTimerRequest(ClockCommands& commands, const QByteArray& line)
{
    const std::optional<TimerRequest> request = ParseTimerRequestLine(line);
    if (!request)
        return std::nullopt;
    if (request->bStop) {
        const std::optional<std::string> stopped = commands.StopTimer();
        // The optional tells whether a timer ran; an empty reminder still answers as stopped.
        return stopped ? TimerStoppedAnswer(*stopped) : NoTimerAnswer();
    }
    const std::optional<Countdown> timer = commands.StartTimer(request->nSeconds, request->reminder.toStdString());
    // A start that ClockCommands declines gives nothing, just as an unknown line does.
    if (!timer)
        return std::nullopt;
    return TimerStartedAnswer(UtcSeconds(timer->End), timer->Reminder);
}

std::optional<QString> TimerAnswerText(const QByteArray& answer)
{
    const std::optional<QByteArray> body = Body(answer);
    if (!body)
        return std::nullopt;
    // Compared with the whole answer, since kNoneAnswer holds its own line end.
    if (answer == kNoneAnswer)
        return QStringLiteral("no timer runs");
    if (body->startsWith(kStoppedWord))
        return QStringLiteral("timer %1 stopped").arg(Quoted(body->mid(kStoppedWord.size()).toStdString()));
    if (!body->startsWith(kRingsWord))
        return std::nullopt;
    const QByteArray rest = body->mid(kRingsWord.size());
    const qsizetype nSpace = rest.indexOf(' ');
    bool bNumber = false;
    const qlonglong nEpoch = rest.left(nSpace < 0 ? rest.size() : nSpace).toLongLong(&bNumber);
    if (!bNumber || nSpace < 0)
        return std::nullopt;
    // The answer carries only the moment; the time of day is worked out here, in the printing
    // process's zone.
    const LocalTime at = LocalTimeAt(nEpoch);
    return QStringLiteral("timer %1 rings at %2:%3:%4")
        .arg(Quoted(rest.mid(nSpace + 1).toStdString()))
        .arg(at.nHour, 2, 10, QLatin1Char('0'))
        .arg(at.nMinute, 2, 10, QLatin1Char('0'))
        .arg(at.nSecond, 2, 10, QLatin1Char('0'));
}
