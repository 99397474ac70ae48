// testenv.cpp - shared fixtures of the widget tests.
#include "support/testenv.h"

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
