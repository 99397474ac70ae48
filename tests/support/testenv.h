// testenv.h - shared fixtures of the widget tests: a temporary settings folder,
// a fake clock, and a clock made as the program makes it.
#pragma once

#include "alarm/alarmdlg.h"
#include "alarm/chimedlg.h"
#include "base/clocksource.h"
#include "menu/menudlg.h"
#include "menu/orderdlg.h"
#include "platform/settingsstore.h"
#include "platform/timerstart.h"
#include "ui/optiondlg.h"
#include "ui/runningclock.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

class DialogBase;

// Settings go to a temporary folder for the whole run.
class TestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;
};

// A fake wall clock and tick count that tests set and advance. Its clock of
// real time follows the wall clock as if every move of it were time that
// passed, but for the settings of the wall clock a test makes (wallSetMs).
struct FakeClock
{
    static LocalTime now;
    static std::uint32_t ticks;
    // How far the wall clock has been set (ahead when positive) since Install.
    static std::int64_t wallSetMs;
    static void Install();
    static void Uninstall();
    // Sets the wall clock; the day of the week is computed from the date.
    static void Set(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond);
};

// The alarms of a schedule, set up in place by tests.
struct AlarmScheduleTestAccess
{
    static AlarmTable& Table(AlarmSchedule& schedule) { return schedule.m_table; }
};

// A clock as the program makes one, on the settings file of the test.
struct TestClock
{
    TestClock() : store(SettingsStore::ProfilePath()), clock(store) {}
    SettingsStore store;
    RunningClock clock;
};

// What the dialogs edit and read, as a clock holds it, without the clock: the
// program's state, the settings file and a snapshot of the fake clock.
struct TestState
{
    // A choice that could not be written is warned of, as the clock's window does.
    TestState();
    // The snapshot, taken afresh from the fake clock.
    const ClockSnapshot& Now()
    {
        snapshot.Update();
        return snapshot;
    }
    AlarmTable& Alarms() { return AlarmScheduleTestAccess::Table(state.alarms); }

    ClockState state;
    SettingsStore store;
    ClockSettings settings;
    ClockSnapshot snapshot;
};

// Base fixture: fresh settings file, fake clock, warning boxes captured
// instead of shown, no top-level window left open.
class AppTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString SettingsFilePath() const;
    QString ReadSettingsFile() const;
    void WriteSettingsFile(const QByteArray& content) const;

    // A new clock on the test's settings file (the one before it goes), not
    // yet started: its start reads the settings.
    RunningClock& NewClock();
    // The same, started, its timer stopped: the test delivers the wake-ups.
    RunningClock& OpenClock();
    // Ends the test's clock: its window closes and writes the settings.
    void CloseClock();
    // The state the dialogs of a test edit (made on first use), and a new one
    // in its place, on a store that reads the file afresh.
    TestState& State();
    TestState& NewState();
    // The dialogs as the clock's commands make them, on that state.
    std::unique_ptr<CAlarmDlg> NewAlarmDlg();
    std::unique_ptr<CChimeDlg> NewChimeDlg();
    std::unique_ptr<COptionDlg> NewOptionDlg();
    std::unique_ptr<CMenuDlg> NewMenuDlg();
    std::unique_ptr<COrderDlg> NewOrderDlg();

    QStringList m_warnings;

private:
    std::unique_ptr<QTemporaryDir> m_pDir;
    std::unique_ptr<TestClock> m_pClock;
    std::unique_ptr<TestState> m_pState;
};

// The commands of a clock's window (its menus', F1's).
ClockCommands& CommandsOf(CClockDlg& window);

// Runs a dialog modally; `drive` runs inside its loop. Whatever it does, the
// dialog is closed afterwards so that no window stays open.
int RunModal(DialogBase& dlg, const std::function<void()>& drive);
// Runs a clock as the program does, in the application's event loop; `drive`
// runs inside it. Whatever it does, the clock's window is closed afterwards.
void RunClock(RunningClock& clock, const std::function<void()>& drive);
