// clocksettings.cpp - the clock's settings file.
#include "state/clocksettings.h"

#include "base/clocksource.h"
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
    FollowState();
}

void ClockSettings::FollowState()
{
    // The pizza and option dialogs' OK keep the whole closing set, so that a
    // crash loses none of it; the alarm and chime dialogs their own sections.
    const auto saveAll = [this] {
        if (!m_bLoading)
            SaveConfirmed(SaveAll());
    };
    connect(&m_state.pizza, &PizzaOrder::changed, this, saveAll);
    connect(&m_state.options, &ClockOptions::changed, this, saveAll);
    connect(&m_state.alarms, &AlarmSchedule::soundFolderChanged, this, saveAll);
    connect(&m_state.alarms, &AlarmSchedule::alarmsChanged, this, &ClockSettings::OnAlarmsChanged);
    connect(&m_state.alarms, &AlarmSchedule::chimesChanged, this, [this] {
        if (m_bLoading)
            return;
        const AlarmTable& table = m_state.alarms.Table();
        SaveChimeSettings(m_store, table.ChimeMode(), table.ChimeReminder(), table.ChimeSound());
        SaveConfirmed(m_store.Flush());
    });
    connect(&m_state.run, &ClockRun::ending, this, [this] {
        // No box: the window is going. One line for whoever reads the log.
        if (!SaveAll())
            ReportUnsaved();
    });
}

void ClockSettings::OnAlarmsChanged(AlarmSchedule::Change why)
{
    if (m_bLoading)
        return;
    switch (why) {
    case AlarmSchedule::Change::Edited:
        SaveAlarmSections(m_store, m_state.alarms.Table().Alarms());
        SaveConfirmed(m_store.Flush());
        break;
    case AlarmSchedule::Change::Rang:
    case AlarmSchedule::Change::Snoozed:
        SaveAfterRing();
        break;
    case AlarmSchedule::Change::Timer:
        SaveTimerSection(m_store, m_state.alarms.Table().Timer());
        SaveConfirmed(m_store.Flush());
        break;
    }
}

void ClockSettings::SaveConfirmed(bool bSaved)
{
    if (!bSaved)
        emit saveFailed();
}

RunState ClockSettings::Load(const ClockSnapshot& snapshot)
{
    const StoredSettings stored = LoadStoredSettings(m_store);
    // What is read is what the file holds: nothing to write back.
    m_bLoading = true;

    DisplayOptions options = stored.options;
    options.bJapanese = false; // never stored
    m_state.options.Set(options);

    m_state.alarms.SetChimes(stored.nChime, stored.bChimeReminder);
    m_state.alarms.SetChimeSound(stored.strChimeSound);
    m_state.alarms.SetSoundFolder(stored.strSoundFolder);
    std::array<CAlarm, kAlarmCount> alarms {};
    for (std::size_t i = 0; i < alarms.size(); ++i) {
        alarms[i].SetSettings(stored.aAlarm[i].settings); // clears the latch
        alarms[i].Enabled = stored.aAlarm[i].Enabled;
        // A ring this clock cannot have snoozed (no reminder, or further
        // ahead than a snooze lies) is dropped; the file loses it with the
        // next write of the alarms. A kept one reads as this zone's clock
        // will show it.
        alarms[i].Snoozed = InSystemZone(stored.aAlarm[i].snoozed);
        if (!IsPossibleSnooze(alarms[i], snapshot.NowInstant()))
            alarms[i].Snoozed = Instant {};
    }
    std::array<bool, kAlarmCount> all {};
    all.fill(true);
    m_state.alarms.SetAlarms(alarms, all);
    // A running timer the clock cannot have started (ending further ahead
    // than a timer runs) is dropped; one whose end has come rings at the
    // first pass, at most a day late.
    Countdown timer = stored.timer;
    timer.End = InSystemZone(timer.End);
    if (!IsPossibleTimer(timer, snapshot.NowInstant()))
        timer.Stop();
    m_state.alarms.SetTimer(timer);

    // A special or lunch set that is not on offer now is not kept; a menu
    // pizza carries its recipe's toppings, one made by order the stored ones.
    const int nMenu = CheckStoredMenuChoice(stored.nMenu, CurrentMenuMoment(snapshot));
    m_state.pizza.Set(nMenu == PizzaChoice::kMadeByOrder ? MadeByOrderChoice(stored.aTopping) : MenuPizzaChoice(nMenu));
    m_bLoading = false;
    return RunState {QPoint(stored.nLeft, stored.nTop), stored.nInterval, stored.lastRun};
}

bool ClockSettings::SaveAll()
{
    const RunState run = m_state.run.Current();
    StoredSettings stored;
    stored.nLeft = run.topLeft.x();
    stored.nTop = run.topLeft.y();
    stored.nInterval = run.nInterval;
    stored.lastRun = run.lastRun;
    stored.options = m_state.options.Values();
    stored.strSoundFolder = m_state.alarms.SoundFolder();
    const PizzaChoice& pizza = m_state.pizza.Choice();
    stored.aTopping = pizza.aTopping;
    stored.nMenu = pizza.nMenu;
    const auto alarms = m_state.alarms.Table().Alarms();
    for (std::size_t i = 0; i < alarms.size(); ++i)
        stored.aAlarm[i] = ToStoredAlarm(alarms[i]);
    stored.timer = m_state.alarms.Table().Timer();
    SaveClosingSettings(m_store, stored);
    return m_store.Flush();
}

ClockSettings::StoredTimerStop ClockSettings::StopStoredTimer(SettingsStore& store)
{
    Countdown timer = LoadStoredSettings(store).timer;
    StoredTimerStop stop;
    stop.bWasRunning = timer.IsRunning();
    stop.reminder = timer.Reminder;
    if (!stop.bWasRunning)
        return stop;
    timer.Stop();
    SaveTimerSection(store, timer);
    stop.bSaved = store.Flush();
    return stop;
}

void ClockSettings::ReportUnsaved() const
{
    const std::string strMessage(LoadMessage(kMsgSettingsNotSaved));
    std::fprintf(stderr, "%s: %s (%s)\n", qPrintable(ApplicationName()), strMessage.c_str(),
                 qPrintable(m_store.FileName()));
}

void ClockSettings::SaveAfterRing()
{
    const AlarmTable& table = m_state.alarms.Table();
    SaveRingSettings(m_store, m_state.run.Current().lastRun, table.Alarms(), table.Timer());
    // In the background: a large file would hold up the ring's window and
    // blink. A failure is one line on stderr.
    m_store.FlushInBackground();
}
