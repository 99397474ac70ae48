// clocksettings.cpp - loading and saving the main window's settings: timer
// period, position, display options, chime mode, pizza choice and the alarms.
#include "ui/clockdlg.h"

#include "alarm/alarmstore.h"
#include "alarm/core/alarm.h"
#include "app/core/appstate.h"
#include "app/core/settingsrules.h"
#include "menu/core/catalogue.h"
#include "platform/settingsstore.h"
#include "res/core/strings.h"

#include <algorithm>

namespace {

// A stored period outside this range is replaced by the default (see
// OnInitDialog); doing it here too means the save writes the corrected value.
constexpr int kMinInterval = 1;
constexpr int kMaxInterval = 1000;
constexpr int kDefaultInterval = 100;

constexpr int kChimeModes = 3; // 0 none .. 3 every 15 minutes

// Indices a stored menu choice may hold: -1 made by order, 0..32 the menu.
constexpr int kMenuFirst = -1;
constexpr int kMenuLast = kMenuCount - 1;

int ReadFlag(const SettingsStore& store, const char* pszKey, int nDefault)
{
    return NormaliseFlag(store.GetProfileInt("OPTION", pszKey, nDefault));
}

} // namespace

void CClockDlg::LoadSettings()
{
    SettingsStore& store = SettingsStore::Profile();

    m_nInterval = store.GetProfileInt("TIMER", "Interval", kDefaultInterval);
    if (m_nInterval < kMinInterval || m_nInterval > kMaxInterval)
        m_nInterval = kDefaultInterval;
    m_nSavedLeft = store.GetProfileInt("POSITION", "Left", 0);
    m_nSavedTop = store.GetProfileInt("POSITION", "Top", 0);

    // Any non-zero option is on: parts of the program test "non-zero", others
    // "exactly 1", and the two must agree.
    g_bDate = ReadFlag(store, "Date", 0);
    g_bDigital = ReadFlag(store, "Digital", 0);
    g_bPrice = ReadFlag(store, "Price", 1);
    g_bShadow = ReadFlag(store, "Shadow", 1);
    g_bTop = ReadFlag(store, "Top", 0);
    g_bRound = ReadFlag(store, "Round", 0);
    g_bJapanese = 0;

    g_nChime = std::clamp(store.GetProfileInt("CHIME", "When", 0), 0, kChimeModes);
    g_bChimeReminder = NormaliseFlag(store.GetProfileInt("CHIME", "Rem", 0));

    // One character per topping: a digit gives its value, anything else and
    // a missing position give 0; characters past the last topping are ignored.
    const std::string item = store.GetProfileString("ORDER", "Item", std::string(kToppingCount, '0'));
    for (std::size_t i = 0; i < g_aTopping.size(); ++i) {
        const char c = i < item.size() ? item[i] : '0';
        g_aTopping[i] = (c >= '0' && c <= '9') ? c - '0' : 0;
    }

    // An index outside the menu would leave the face without a pizza.
    g_nMenu = store.GetProfileInt("ORDER", "Menu", 0);
    if (g_nMenu < kMenuFirst || g_nMenu > kMenuLast)
        g_nMenu = 0;
    CheckStoredMenuChoice();

    LoadAlarmSections(store);
}

void CClockDlg::SaveSettings()
{
    SettingsStore& store = SettingsStore::Profile();

    // The frame's top-left where the window is restored to (also while it is
    // minimised); a window never placed keeps the position it was given.
    const QPoint topLeft = RestoredTopLeft();
    m_nSavedLeft = topLeft.x();
    m_nSavedTop = topLeft.y();
    store.WriteProfileInt("POSITION", "Left", m_nSavedLeft);
    store.WriteProfileInt("POSITION", "Top", m_nSavedTop);

    store.WriteProfileInt("TIMER", "Interval", m_nInterval);

    store.WriteProfileInt("OPTION", "Date", g_bDate);
    store.WriteProfileInt("OPTION", "Price", g_bPrice);
    store.WriteProfileInt("OPTION", "Digital", g_bDigital);
    store.WriteProfileInt("OPTION", "Shadow", g_bShadow);
    store.WriteProfileInt("OPTION", "Top", g_bTop);
    store.WriteProfileInt("OPTION", "Round", g_bRound);
    store.WriteProfileInt("OPTION", "Local", 0);

    std::string item;
    for (const int nFlag : g_aTopping)
        item += FormatText("%.1d", nFlag);
    store.WriteProfileString("ORDER", "Item", item);
    store.WriteProfileInt("ORDER", "Menu", g_nMenu);

    SaveAlarmSections(store);
    store.Flush();
}
