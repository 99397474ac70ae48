// runningclock.cpp - one running clock and its life.
#include "ui/runningclock.h"

#include "base/clocksource.h"
#include "base/strings.h"
#include "platform/messagebox.h"

#include <QApplication>

RunningClock::RunningClock(SettingsStore& store)
    : settings(store, state)
    , firer(state.alarms.Table())
    , controller(state.alarms, firer)
    , window(state, controller)
    , commands(*new ClockCommands(state, controller, window))
{
    // The notification windows belong to the clock's window.
    firer.SetOwner(&window);
    // How alarms ring follows the option; Snooze puts the alarm off in the
    // schedule, where the check pass, the indicator, the wake-up timer and
    // the settings file find it.
    firer.SetRingUntilAnswered(state.options.Values().bRingUntilAnswered);
    QObject::connect(&state.options, &ClockOptions::changed, &window,
                     [this] { firer.SetRingUntilAnswered(state.options.Values().bRingUntilAnswered); });
    // Ten minutes from the press: the clock is read now, since the snapshot
    // of a clock asleep (minimised) may be minutes old.
    firer.onSnooze = [this](const CAlarm& alarm) {
        state.alarms.Snooze(state.alarms.IndexOf(alarm), InstantOf(ReadLocalClock()));
    };
    firer.onSnoozeTimer = [this] { state.alarms.SnoozeTimer(InstantOf(ReadLocalClock())); };
    QObject::connect(&state.alarms, &AlarmSchedule::alarmsChanged, &window, [this](AlarmSchedule::Change why) {
        if (why == AlarmSchedule::Change::Edited)
            firer.FollowEdits();
        else if (why == AlarmSchedule::Change::Timer)
            firer.FollowTimerChange();
    });
    QObject::connect(&controller, &ClockController::secondChanged, &window, [this] { firer.CheckRingLimit(); });
    // What the settings keep of the run is where the window stands and what
    // the controller holds, read when they are written.
    state.run.SetSource([this] {
        return RunState {window.Placement().RestoredTopLeft(), controller.Interval(), controller.LastChecked()};
    });
    QObject::connect(&settings, &ClockSettings::saveFailed, &window, &CClockDlg::WarnUnsaved);
    QObject::connect(&window, &CClockDlg::closed, &window, [this] { Stop(); });
}

void RunningClock::Start()
{
    if (m_bRunning)
        return;
    m_bRunning = true;
    // The time rules of the stored menu choice read the snapshot.
    controller.ReadClockAtStart();
    const RunState start = settings.Load(controller.Snapshot());
    controller.SetInterval(start.nInterval);
    // The alarms that fell due while the clock was closed ring at the first pass.
    controller.TakeUpFrom(start.lastRun);
    window.Prepare(start.topLeft);
    // Without a timer the window still opens and shows the face, frozen at
    // the start: the warning tells why nothing moves.
    if (!controller.StartTicking())
        ShowWarning(&window, LoadMessage(kMsgNoTimer));
}

void RunningClock::Stop()
{
    if (!m_bRunning)
        return;
    m_bRunning = false;
    controller.StopTicking();
    state.run.End();
}

void RunningClock::Run()
{
    Start();
    window.show();
    const QMetaObject::Connection quit =
        QObject::connect(&window, &CClockDlg::closed, qApp, [] { QCoreApplication::quit(); });
    QApplication::exec();
    QObject::disconnect(quit);
    Stop();
}
