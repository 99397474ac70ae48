// clockapp.cpp - program start: one clock per settings file (or a timer for
// the one that runs), random seed, dialog colours, the watchers of the
// session, then the clock's run.
#include "app/clockapp.h"

#include "app/platformchoice.h"
#include "app/sessionend.h"
#include "app/singleinstance.h"
#include "base/strings.h"
#include "platform/dialogbase.h"
#include "platform/screensaverwatch.h"
#include "platform/settingsstore.h"
#include "platform/text.h"
#include "ui/runningclock.h"

#include <QCoreApplication>
#include <QPixmapCache>

#include <cstdint>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kStyleCacheKilobytes = 1024;

} // namespace

namespace {

// One line of the program's on stdout, or stderr.
void Say(std::FILE* pStream, const QString& text)
{
    std::fprintf(pStream, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(text));
}

// What a start prints of the running clock's answer to its timer request.
int ReportAnswer(const SingleInstance& instance)
{
    if (const std::optional<QString> text = instance.Answer() ? TimerAnswerText(*instance.Answer()) : std::nullopt) {
        Say(stdout, *text);
        return 0;
    }
    Say(stderr, QStringLiteral("the running clock did not answer; its timer may not have changed"));
    return 1;
}

// --timer stop while no clock runs: the timer the settings keep, which the
// next start would ring.
int StopKeptTimer(const QString& strSettingsPath)
{
    SettingsStore store(strSettingsPath);
    const ClockSettings::StoredTimerStop stop = ClockSettings::StopStoredTimer(store);
    if (!stop.bWasRunning) {
        Say(stdout, QStringLiteral("no timer runs"));
        return 0;
    }
    const QString name = QStringLiteral("\"%1\"").arg(QString::fromStdString(stop.reminder));
    if (!stop.bSaved) {
        Say(stderr, QStringLiteral("timer %1 not stopped: %2 (%3)")
                        .arg(name, FromUtf8(LoadMessage(kMsgSettingsNotSaved)), store.FileName()));
        return 1;
    }
    Say(stdout, QStringLiteral("timer %1 stopped").arg(name));
    return 0;
}

} // namespace

int CClockApp::InitInstance(const std::optional<TimerRequest>& timer, bool bDisplay)
{
    // One clock per settings file: two would both ring every alarm, and the
    // one closing last would write its stale copy over the other's changes.
    // A later start brings the running clock to the front and ends, with 0,
    // or hands it its timer.
    const QString strSettingsPath = SettingsStore::ProfilePath();
    SingleInstance instance(strSettingsPath);
    if (timer)
        instance.SetRequest(TimerRequestLine(*timer));
    if (!instance.Claim()) {
        if (!timer)
            return 0;
        return ReportAnswer(instance);
    }
    if (timer && timer->bStop)
        return StopKeptTimer(strSettingsPath);
    if (!bDisplay) {
        Say(stderr, QString::fromLatin1(kNoDisplayMessage));
        return 1;
    }
    // The settings store is per user under the company "W r e n f o l d".
    SettingsStore store(strSettingsPath);
    RunningClock clock(store);
    instance.onShowRequested = [&clock] { clock.window.BringToFront(); };
    instance.onRequest = [&clock](const QByteArray& line) { return CarryOutTimerRequest(clock.commands, line); };
    // Two starts in different seconds scatter the same pizza differently.
    clock.window.Face().Random().Seed(static_cast<std::uint32_t>(std::time(nullptr)));
    DialogBase::SetDialogColours(QColor(0, 0, 0), QColor(255, 255, 255));
    // Every chime window brings new buttons whose styled pictures Qt keeps in
    // its pixmap cache (10 MB by default); the few windows a clock has open at
    // once need far less, so a clock running for weeks does not grow by it.
    QPixmapCache::setCacheLimit(kStyleCacheKilobytes);
    SessionEndWatcher watcher(clock);
    // Behind the session's screen saver or lock nobody sees the face: the
    // clock sleeps there as it does minimised.
    ScreenSaverWatch screenSaver;
    QObject::connect(&screenSaver, &ScreenSaverWatch::activeChanged, &clock.controller,
                     &ClockController::SetScreenSaverActive);
    screenSaver.Start();
    if (timer) {
        // The clock runs with the timer: started once its settings are read.
        clock.Start();
        if (const std::optional<QByteArray> answer = CarryOutTimerRequest(clock.commands, TimerRequestLine(*timer)))
            if (const std::optional<QString> text = TimerAnswerText(*answer))
                Say(stdout, *text);
        std::fflush(stdout);
    }
    clock.Run();
    return 0;
}
