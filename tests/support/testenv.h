// testenv.h - shared fixtures of the widget tests: a temporary settings folder,
// a fake clock, and a guard that puts the program's globals back.
#pragma once

#include "app/core/clocksource.h"
#include "support/globalsguard.h"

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

// A fake wall clock and tick count that tests set and advance.
struct FakeClock
{
    static LocalTime now;
    static std::uint32_t ticks;
    static void Install();
    static void Uninstall();
    // Sets the wall clock; the day of the week is computed from the date.
    static void Set(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond);
};

// Base fixture: fresh settings file, fake clock, globals restored afterwards,
// warning boxes captured instead of shown, no top-level window left open.
class AppTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString SettingsFilePath() const;
    QString ReadSettingsFile() const;
    void WriteSettingsFile(const QByteArray& content) const;

    QStringList m_warnings;

private:
    GlobalsGuard m_guard;
    std::unique_ptr<QTemporaryDir> m_pDir;
};

// Runs a dialog modally; `drive` runs inside its loop. Whatever it does, the
// dialog is closed afterwards so that no window stays open.
int RunModal(DialogBase& dlg, const std::function<void()>& drive);
