// clocksettings.cpp - the clock's settings file.
#include "state/clocksettings.h"

#include "base/snapshot.h"
#include "base/strings.h"
#include "platform/messagebox.h"
#include "platform/settingsstore.h"
#include "state/clockstate.h"
#include "state/core/settingstable.h"

#include <cstdio>
#include <string>

ClockSettings::ClockSettings(SettingsStore& store, ClockState& state)
    : m_store(store)
    , m_state(state)
{
    m_store.onBackgroundFailure = [this] { ReportUnsaved(); };
}

QString ClockSettings::FileName() const { return m_store.FileName(); }

ClockSettings::RunState ClockSettings::Load(const ClockSnapshot& snapshot)
{
    const StoredSettings stored = LoadStoredSettings(m_store);

    DisplayOptions options = stored.options;
    options.bJapanese = false; // never stored
    m_state.options.Set(options);

    m_state.alarms.SetChimes(stored.nChime, stored.bChimeReminder);
    std::array<CAlarm, kAlarmCount> alarms {};
    for (std::size_t i = 0; i < alarms.size(); ++i) {
        alarms[i].SetSettings(stored.aAlarm[i].settings); // clears the latch
        alarms[i].Enabled = stored.aAlarm[i].Enabled;
        alarms[i].Snoozed = stored.aAlarm[i].snoozed;
    }
    std::array<bool, kAlarmCount> all {};
    all.fill(true);
    m_state.alarms.SetAlarms(alarms, all);

    // A special or lunch set that is not on offer now is not kept; a menu
    // pizza carries its recipe's toppings, one made by order the stored ones.
    const int nMenu = CheckStoredMenuChoice(stored.nMenu, CurrentMenuMoment(snapshot));
    m_state.pizza.Set(nMenu == PizzaChoice::kMadeByOrder ? MadeByOrderChoice(stored.aTopping) : MenuPizzaChoice(nMenu));
    return RunState {QPoint(stored.nLeft, stored.nTop), stored.nInterval, stored.lastRun};
}

bool ClockSettings::Save(const RunState& run)
{
    StoredSettings stored;
    stored.nLeft = run.topLeft.x();
    stored.nTop = run.topLeft.y();
    stored.nInterval = run.nInterval;
    stored.lastRun = run.lastRun;
    stored.options = m_state.options.Values();
    const PizzaChoice& pizza = m_state.pizza.Choice();
    stored.aTopping = pizza.aTopping;
    stored.nMenu = pizza.nMenu;
    const auto alarms = m_state.alarms.Table().Alarms();
    for (std::size_t i = 0; i < alarms.size(); ++i)
        stored.aAlarm[i] = ToStoredAlarm(alarms[i]);
    SaveClosingSettings(m_store, stored);
    return m_store.Flush();
}

void ClockSettings::ReportUnsaved() const
{
    // No box: the window is going, or a ring is under way. One line for
    // whoever reads the log.
    const std::string strMessage(LoadMessage(kMsgSettingsNotSaved));
    std::fprintf(stderr, "%s: %s (%s)\n", qPrintable(ApplicationName()), strMessage.c_str(),
                 qPrintable(m_store.FileName()));
}

void ClockSettings::SaveAtClose(const RunState& run)
{
    if (!Save(run))
        ReportUnsaved();
}

void ClockSettings::SaveAfterRing(const DateTime& lastRun)
{
    SaveRingSettings(m_store, lastRun, m_state.alarms.Table().Alarms());
    // In the background: a large file would hold up the ring's window and blink.
    m_store.FlushInBackground();
}

bool ClockSettings::SaveAlarms()
{
    SaveAlarmSections(m_store, m_state.alarms.Table().Alarms());
    return m_store.Flush();
}

bool ClockSettings::SaveChimes()
{
    SaveChimeSettings(m_store, m_state.alarms.Table().ChimeMode(), m_state.alarms.Table().ChimeReminder());
    return m_store.Flush();
}
