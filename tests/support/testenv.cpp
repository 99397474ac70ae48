// testenv.cpp - shared fixtures of the widget tests.
#include "support/testenv.h"

#include "base/strings.h"
#include "platform/dialogbase.h"
#include "platform/messagebox.h"
#include "platform/settingsstore.h"
#include "platform/soundplayer.h"
#include "platform/timerstart.h"
#include "ui/clockcommands.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <chrono>

// Gives each widget test a clock it can set, a settings folder of its own and ready-made clocks
// and dialogs. The hooks that FakeClock installs read its static values at each call, so a test
// moves time by changing them. AppTest::SetUp puts folder, time and warning hook in place before
// the test body, and TearDown takes them away again. Dialogs draw on one shared TestState, made on
// first use, while RunModal and RunClock drive code that blocks in an event loop.
LocalTime FakeClock::now {2026, 12, 16, 10, 0, 0, 4};
std::uint32_t FakeClock::ticks = 1000;
std::int64_t FakeClock::wallSetMs = 0;

namespace {
LocalTime FakeLocal() { return FakeClock::now; }
std::uint32_t FakeTicks() { return FakeClock::ticks; }
std::int64_t FakeRealTime()
{
    // Taking wallSetMs off hides a change of the wall clock: if now jumps an hour ahead and
    // wallSetMs grows by 3600000, the real time stays where it was.
    return UtcSeconds(InstantOf(FakeClock::now)) * 1000 + FakeClock::now.nMillisecond - FakeClock::wallSetMs;
}
std::unique_ptr<QTemporaryDir> s_pRunDir;
} // namespace

void FakeClock::Install()
{
    SetLocalClock(&FakeLocal);
    SetTickCount(&FakeTicks);
    SetRealTimeClock(&FakeRealTime);
    // An offset left by an earlier test must not shift this one's real time.
    wallSetMs = 0;
}

void FakeClock::Uninstall()
{
    SetLocalClock(nullptr);
    SetTickCount(nullptr);
    SetRealTimeClock(nullptr);
}

// Changes the local time only: ticks and wallSetMs stay as they are, so a test that needs them to
// move must change them itself.
void FakeClock::Set(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    using namespace std::chrono;
    const year_month_day date {year {nYear}, month {static_cast<unsigned>(nMonth)}, day {static_cast<unsigned>(nDay)}};
    const weekday wd {sys_days {date}};
    // c_encoding counts from Sunday as 0, while nDayOfWeek-style values here start at 1: 16
    // December 2026 is a Wednesday, so 3 becomes 4, as in the initial value of now.
    now = LocalTime {nYear, nMonth, nDay, nHour, nMinute, nSecond, static_cast<int>(wd.c_encoding()) + 1};
}

void TestEnvironment::SetUp()
{
    s_pRunDir = std::make_unique<QTemporaryDir>();
    SettingsStore::SetFolder(s_pRunDir->path());
    // Which sound a ring turns to is known when its tick returns; the tests
    // of files that are slow to open turn this off.
    SoundPlayer::SetWaitForFilesForTests(true);
}

void TestEnvironment::TearDown() { s_pRunDir.reset(); }

void AppTest::SetUp()
{
    m_pDir = std::make_unique<QTemporaryDir>();
    SettingsStore::SetFolder(m_pDir->path());
    FakeClock::Install();
    FakeClock::Set(2026, 12, 16, 10, 0, 0);
    SetWarningHook([this](const QString& text) { m_warnings << text; });
    FailTimerStarts(false);
}

void AppTest::TearDown()
{
    // Clock and state go first, while the warning hook, the fake time and the settings folder they
    // were made with are still there.
    m_pClock.reset();
    m_pState.reset();
    // The hook captures this fixture, so it must not outlive it.
    SetWarningHook(nullptr);
    FailTimerStarts(false);
    FakeClock::Uninstall();
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        // A visible window fails the test that left it; closing it as well keeps it from failing
        // the next one.
        if (pWidget->isVisible())
            ADD_FAILURE() << "top-level window left open: " << pWidget->windowTitle().toStdString();
        pWidget->close();
    }
    m_pDir.reset();
}

QString AppTest::SettingsFilePath() const { return SettingsStore::ProfilePath(); }

RunningClock& AppTest::NewClock()
{
    // Without this reset the new clock would be built while the old one still lived, as
    // make_unique runs before the assignment.
    m_pClock.reset();
    m_pClock = std::make_unique<TestClock>();
    return m_pClock->clock;
}

RunningClock& AppTest::OpenClock()
{
    RunningClock& clock = NewClock();
    clock.Start();
    // From here on the test itself calls Tick, so no tick comes between its steps.
    clock.controller.StopTicking();
    return clock;
}

TestState::TestState()
    : store(SettingsStore::ProfilePath())
    , settings(store, state)
{
    snapshot.Update();
    QObject::connect(&settings, &ClockSettings::saveFailed, &settings,
                     [] { ShowWarning(QApplication::activeModalWidget(), LoadMessage(kMsgSettingsNotSaved)); });
}

TestState& AppTest::State() { return m_pState ? *m_pState : NewState(); }

TestState& AppTest::NewState()
{
    m_pState.reset();
    m_pState = std::make_unique<TestState>();
    return *m_pState;
}

std::unique_ptr<CAlarmDlg> AppTest::NewAlarmDlg()
{
    // State() returns the same object at each call until NewState replaces it, so dialogs made one
    // after another start from the same tables.
    auto pDlg = std::make_unique<CAlarmDlg>(State().Alarms().Alarms(), State().Now().NowInstant(),
                                            QString::fromStdString(State().state.alarms.SoundFolder()));
    KeepWhenConfirmed(*pDlg, State().state.alarms);
    return pDlg;
}

std::unique_ptr<CChimeDlg> AppTest::NewChimeDlg()
{
    const AlarmTable& table = State().Alarms();
    auto pDlg = std::make_unique<CChimeDlg>(table.ChimeMode(), table.ChimeReminder(), table.ChimeSound(),
                                            QString::fromStdString(State().state.alarms.SoundFolder()));
    KeepWhenConfirmed(*pDlg, State().state.alarms);
    return pDlg;
}

std::unique_ptr<COptionDlg> AppTest::NewOptionDlg()
{
    return std::make_unique<COptionDlg>(State().state.options.Values(), false);
}

std::unique_ptr<CMenuDlg> AppTest::NewMenuDlg()
{
    const ClockState& state = State().state;
    return std::make_unique<CMenuDlg>(state.pizza.Choice(), State().Now(), state.options.Values().bJapanese);
}

std::unique_ptr<COrderDlg> AppTest::NewOrderDlg()
{
    const ClockState& state = State().state;
    return std::make_unique<COrderDlg>(state.pizza.Choice(), state.options.Values().bJapanese);
}

void AppTest::CloseClock()
{
    // Without an open clock there is nothing to close, so a second call is harmless.
    if (m_pClock) {
        m_pClock->clock.window.close();
        m_pClock->clock.Stop();
    }
    m_pClock.reset();
}

QString AppTest::ReadSettingsFile() const
{
    QFile file(SettingsFilePath());
    // A file that cannot be opened reads as empty text, just like an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void AppTest::WriteSettingsFile(const QByteArray& content) const
{
    const QString path = SettingsFilePath();
    // Opening a file for writing does not create its folders.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

// The window must already have its ClockCommands child, as the result is dereferenced unchecked.
ClockCommands& CommandsOf(CClockDlg& window) { return *window.findChild<ClockCommands*>(); }

int RunModal(DialogBase& dlg, const std::function<void()>& drive)
{
    // Queued before exec, which blocks, and run once its event loop turns. The captures by
    // reference hold because this function does not return before exec does. A dialog that drive
    // leaves open is rejected, or exec would go on waiting.
    QTimer::singleShot(0, &dlg, [&] {
        drive();
        if (dlg.isVisible())
            static_cast<QDialog&>(dlg).reject();
    });
    return dlg.exec();
}

void RunClock(RunningClock& clock, const std::function<void()>& drive)
{
    // Queued first because Run does not return until the clock is done; drive is held by copy in
    // the timer's function.
    QTimer::singleShot(0, &clock.window, [&clock, drive] {
        drive();
        if (clock.window.isVisible())
            clock.window.close();
    });
    clock.Run();
}
