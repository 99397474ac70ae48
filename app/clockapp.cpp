// clockapp.cpp - program start: one clock per settings file, random seed,
// dialog colours, the watchers of the session, then the clock's run.
#include "app/clockapp.h"

#include "app/sessionend.h"
#include "app/singleinstance.h"
#include "platform/dialogbase.h"
#include "platform/screensaverwatch.h"
#include "platform/settingsstore.h"
#include "ui/runningclock.h"

#include <QPixmapCache>

#include <cstdint>
#include <ctime>

namespace {

constexpr int kStyleCacheKilobytes = 1024;

} // namespace

void CClockApp::InitInstance()
{
    // One clock per settings file: two would both ring every alarm, and the
    // one closing last would write its stale copy over the other's changes.
    // A later start brings the running clock to the front and ends, with 0.
    const QString strSettingsPath = SettingsStore::ProfilePath();
    SingleInstance instance(strSettingsPath);
    if (!instance.Claim())
        return;
    // The settings store is per user under the company "W r e n f o l d".
    SettingsStore store(strSettingsPath);
    RunningClock clock(store);
    instance.onShowRequested = [&clock] { clock.window.BringToFront(); };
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
    clock.Run();
}
