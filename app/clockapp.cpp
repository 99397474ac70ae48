// clockapp.cpp - program start: language, random seed, settings location,
// dialog colours, then the main window run modally.
#include "app/clockapp.h"

#include "app/core/appstate.h"
#include "app/sessionend.h"
#include "app/singleinstance.h"
#include "face/core/randomgen.h"
#include "platform/dialogbase.h"
#include "platform/settingsstore.h"
#include "ui/clockdlg.h"

#include <QPixmapCache>

#include <cstdint>
#include <ctime>

namespace {

constexpr int kStyleCacheKilobytes = 1024;

} // namespace

bool CClockApp::InitInstance()
{
    g_nLanguage = 0;
    // One clock per settings file: two would both ring every alarm, and the
    // one closing last would write its stale copy over the other's changes.
    // A later start brings the running clock to the front and ends, with 0.
    SingleInstance instance(SettingsStore::ProfilePath());
    if (!instance.Claim())
        return false;
    CClockDlg dlg;
    instance.onShowRequested = [&dlg] { dlg.BringToFront(); };
    SeedRand(static_cast<std::uint32_t>(std::time(nullptr)));
    // The settings store is per user under the company "W r e n f o l d"
    // (SettingsStore::Profile); nothing to register here.
    DialogBase::SetDialogColours(QColor(0, 0, 0), QColor(255, 255, 255));
    // Every chime window brings new buttons whose styled pictures Qt keeps in
    // its pixmap cache (10 MB by default); the few windows a clock has open at
    // once need far less, so a clock running for weeks does not grow by it.
    QPixmapCache::setCacheLimit(kStyleCacheKilobytes);
    SessionEndWatcher watcher(dlg);
    dlg.DoModal();
    return false;
}
