// clocksettings.cpp - the main window's settings: read at start into the
// program's state, written back when the window closes (and when a dialog's
// choice is confirmed).
#include "ui/clockdlg.h"

#include "alarm/core/alarm.h"
#include "app/core/appstate.h"
#include "app/core/settingstable.h"
#include "menu/core/catalogue.h"
#include "platform/messagebox.h"
#include "platform/settingsstore.h"
#include "res/core/strings.h"

#include <cstdio>
#include <string>

void CClockDlg::LoadSettings()
{
    const StoredSettings stored = LoadStoredSettings(SettingsStore::Profile());

    m_nInterval = stored.nInterval;
    m_nSavedLeft = stored.nLeft;
    m_nSavedTop = stored.nTop;

    g_bDate = stored.bDate;
    g_bDigital = stored.bDigital;
    g_bPrice = stored.bPrice;
    g_bShadow = stored.bShadow;
    g_bTop = stored.bTop;
    g_bRound = stored.bRound;
    g_bJapanese = 0;

    g_nChime = stored.nChime;
    g_bChimeReminder = stored.bChimeReminder;

    g_aTopping = stored.aTopping;
    // A special or lunch set that is not on offer now is not kept.
    g_nMenu = CheckStoredMenuChoice(stored.nMenu, CurrentMenuMoment());

    for (std::size_t i = 0; i < g_aAlarm.size(); ++i) {
        g_aAlarm[i].Enabled = stored.aAlarm[i].Enabled;
        g_aAlarm[i].SetSettings(stored.aAlarm[i].settings); // clears the latch
    }
    // Where the previous run left off; the start takes up from there.
    m_lastChecked = stored.lastRun;
}

void CClockDlg::ReportUnsaved(bool bSaved) const
{
    // No box: the window is going, or a ring is under way. One line for
    // whoever reads the log.
    if (!bSaved) {
        const std::string strMessage(LoadMessage(kMsgSettingsNotSaved));
        std::fprintf(stderr, "%s: %s (%s)\n", qPrintable(ApplicationName()), strMessage.c_str(),
                     qPrintable(SettingsStore::Profile().FileName()));
    }
}

void CClockDlg::SaveSettings() { ReportUnsaved(WriteSettings()); }

void CClockDlg::SaveRingSettings()
{
    SettingsStore& store = SettingsStore::Profile();
    ::SaveRingSettings(store, m_lastChecked, g_aAlarm);
    ReportUnsaved(store.Flush());
}

void CClockDlg::SaveConfirmedSettings()
{
    // What the person confirmed holds for this run all the same.
    if (!WriteSettings())
        ShowWarning(this, LoadMessage(kMsgSettingsNotSaved));
}

bool CClockDlg::WriteSettings()
{
    StoredSettings stored;
    // The frame's top-left where the window is restored to (also while it is
    // minimised); a window never placed keeps the position it was given.
    const QPoint topLeft = RestoredTopLeft();
    m_nSavedLeft = topLeft.x();
    m_nSavedTop = topLeft.y();
    stored.nLeft = m_nSavedLeft;
    stored.nTop = m_nSavedTop;
    stored.nInterval = m_nInterval;

    stored.bDate = g_bDate;
    stored.bDigital = g_bDigital;
    stored.bPrice = g_bPrice;
    stored.bShadow = g_bShadow;
    stored.bTop = g_bTop;
    stored.bRound = g_bRound;

    stored.aTopping = g_aTopping;
    stored.nMenu = g_nMenu;
    for (std::size_t i = 0; i < g_aAlarm.size(); ++i)
        stored.aAlarm[i] = ToStoredAlarm(g_aAlarm[i]);
    stored.lastRun = m_lastChecked;

    SettingsStore& store = SettingsStore::Profile();
    SaveClosingSettings(store, stored);
    return store.Flush();
}
