// testenv.cpp - shared fixtures of the widget tests.
#include "support/testenv.h"

#include "alarm/core/alarm.h"
#include "app/core/appstate.h"
#include "app/core/snapshot.h"
#include "app/core/windowrules.h"
#include "menu/core/catalogue.h"
#include "platform/dialogbase.h"
#include "platform/messagebox.h"
#include "platform/settingsstore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <chrono>

LocalTime FakeClock::now {2026, 12, 16, 10, 0, 0, 4};
std::uint32_t FakeClock::ticks = 1000;

namespace {
LocalTime FakeLocal() { return FakeClock::now; }
std::uint32_t FakeTicks() { return FakeClock::ticks; }
std::unique_ptr<QTemporaryDir> s_pRunDir;
} // namespace

void FakeClock::Install()
{
    SetLocalClock(&FakeLocal);
    SetTickCount(&FakeTicks);
}

void FakeClock::Uninstall()
{
    SetLocalClock(nullptr);
    SetTickCount(nullptr);
}

void FakeClock::Set(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    using namespace std::chrono;
    const year_month_day date {year {nYear}, month {static_cast<unsigned>(nMonth)}, day {static_cast<unsigned>(nDay)}};
    const weekday wd {sys_days {date}};
    now = LocalTime {nYear, nMonth, nDay, nHour, nMinute, nSecond, static_cast<int>(wd.c_encoding()) + 1};
}

void TestEnvironment::SetUp()
{
    s_pRunDir = std::make_unique<QTemporaryDir>();
    SettingsStore::SetFolder(s_pRunDir->path());
}

void TestEnvironment::TearDown() { s_pRunDir.reset(); }

struct GlobalsGuard::Saved
{
    int snapshot[6] = {g_nYear, g_nMonth, g_nDay, g_nHour, g_nMinute, g_nSecond};
    int options[8] = {g_nLanguage, g_bDate, g_bDigital, g_bPrice, g_bShadow, g_bTop, g_bRound, g_bJapanese};
    int nMenu = g_nMenu;
    std::array<int, kToppingCount> aTopping = g_aTopping;
    std::array<CAlarm, 32> aAlarm = g_aAlarm;
    std::array<CAlarm, 3> aChime = g_aChime;
    int nChime = g_nChime;
    int bChimeReminder = g_bChimeReminder;
    int applied[2] = {g_bAppliedRound, g_bAppliedBand};
};

GlobalsGuard::GlobalsGuard()
    : m_pSaved(std::make_unique<Saved>())
{
}

GlobalsGuard::~GlobalsGuard()
{
    const Saved& s = *m_pSaved;
    g_nYear = s.snapshot[0]; g_nMonth = s.snapshot[1]; g_nDay = s.snapshot[2];
    g_nHour = s.snapshot[3]; g_nMinute = s.snapshot[4]; g_nSecond = s.snapshot[5];
    g_nLanguage = s.options[0]; g_bDate = s.options[1]; g_bDigital = s.options[2]; g_bPrice = s.options[3];
    g_bShadow = s.options[4]; g_bTop = s.options[5]; g_bRound = s.options[6]; g_bJapanese = s.options[7];
    g_nMenu = s.nMenu;
    g_aTopping = s.aTopping;
    for (std::size_t i = 0; i < g_aAlarm.size(); ++i) {
        g_aAlarm[i] = s.aAlarm[i];
        g_aAlarm[i].ClearPopup();
    }
    for (std::size_t i = 0; i < g_aChime.size(); ++i) {
        g_aChime[i] = s.aChime[i];
        g_aChime[i].ClearPopup();
    }
    g_nChime = s.nChime;
    g_bChimeReminder = s.bChimeReminder;
    g_bAppliedRound = s.applied[0];
    g_bAppliedBand = s.applied[1];
}

void AppTest::SetUp()
{
    m_pDir = std::make_unique<QTemporaryDir>();
    SettingsStore::SetFolder(m_pDir->path());
    FakeClock::Install();
    FakeClock::Set(2026, 12, 16, 10, 0, 0);
    SetWarningHook([this](const QString& text) { m_warnings << text; });
    DialogBase::SetTimersFail(false);
}

void AppTest::TearDown()
{
    SetWarningHook(nullptr);
    DialogBase::SetTimersFail(false);
    FakeClock::Uninstall();
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        if (pWidget->isVisible())
            ADD_FAILURE() << "top-level window left open: " << pWidget->windowTitle().toStdString();
        pWidget->close();
    }
    SettingsStore::ResetProfile();
    m_pDir.reset();
}

QString AppTest::SettingsFilePath() const { return SettingsStore::Profile().FileName(); }

QString AppTest::ReadSettingsFile() const
{
    QFile file(SettingsFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void AppTest::WriteSettingsFile(const QByteArray& content) const
{
    SettingsStore::ResetProfile();
    const QString path = SettingsFilePath();
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
    SettingsStore::ResetProfile();
}

int RunModal(DialogBase& dlg, const std::function<void()>& drive)
{
    QTimer::singleShot(0, &dlg, [&] {
        drive();
        if (dlg.isVisible())
            static_cast<QDialog&>(dlg).reject();
    });
    return dlg.DoModal();
}
