// clocksettings.cpp - loading and saving the main window's settings.
#include "ui/clockdlg.h"

#include "app/core/appstate.h"
#include "platform/settingsstore.h"

void CClockDlg::LoadSettings()
{
    SettingsStore& store = SettingsStore::Profile();
    m_nInterval = store.GetProfileInt("TIMER", "Interval", 100);
    m_nSavedLeft = store.GetProfileInt("POSITION", "Left", 0);
    m_nSavedTop = store.GetProfileInt("POSITION", "Top", 0);
    g_bPrice = store.GetProfileInt("OPTION", "Price", 1);
    g_bShadow = store.GetProfileInt("OPTION", "Shadow", 1);
    g_bJapanese = 0;
}

void CClockDlg::SaveSettings()
{
    SettingsStore& store = SettingsStore::Profile();
    store.WriteProfileInt("TIMER", "Interval", m_nInterval);
    store.Flush();
}
