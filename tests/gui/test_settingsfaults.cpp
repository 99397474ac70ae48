// test_settingsfaults.cpp - the settings path holds no file the clock can use (a
// FIFO, a folder), or the file cannot be written: the clock starts with its
// defaults, never hangs, and tells of a save that failed.
#include "support/inifile.h"
#include "support/stderrcapture.h"
#include "support/testenv.h"

#include "alarm/alarmdlg.h"
#include "alarm/chimedlg.h"
#include "alarm/core/alarm.h"
#include "platform/messagebox.h"
#include "platform/settingsstore.h"
#include "ui/clockdlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The lines of the program's own about the settings (Qt prints its own too).
QStringList SaveFailureLines(const QStringList& lines)
{
    QStringList found;
    for (const QString& line : lines)
        if (line.contains(QLatin1String("The settings could not be saved.")))
            found << line;
    return found;
}

// A reader blocked on a FIFO waits for a writer: if the code under test hangs
// there, this opens the FIFO for writing after a while, so the test fails
// instead of hanging.
class FifoWatchdog
{
public:
    explicit FifoWatchdog(QString strPath)
        : m_thread([this, path = QFile::encodeName(strPath)] {
            std::unique_lock lock(m_mutex);
            if (m_done.wait_for(lock, std::chrono::seconds(10), [this] { return m_bDone; }))
                return;
            m_bFired = true;
            const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        })
    {
    }
    ~FifoWatchdog() { Stop(); }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    // Whether the watchdog had to step in.
    bool Stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_bDone = true;
        }
        m_done.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_bFired;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_bDone = false;
    std::atomic<bool> m_bFired = false;
    std::thread m_thread;
};

class SettingsFaultTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_strPath = SettingsStore::ProfilePath();
        m_strFolder = QFileInfo(m_strPath).path();
    }

    // Something else than the settings file at its path.
    enum class Thing { Fifo, Folder, CompanyIsAFile };
    void Put(Thing thing)
    {
        switch (thing) {
        case Thing::Fifo:
            ASSERT_TRUE(QDir().mkpath(m_strFolder));
            ASSERT_EQ(::mkfifo(QFile::encodeName(m_strPath).constData(), 0600), 0);
            break;
        case Thing::Folder:
            ASSERT_TRUE(QDir().mkpath(m_strPath));
            break;
        case Thing::CompanyIsAFile: {
            QFile file(m_strFolder);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("x");
            break;
        }
        }
    }

    QStringList FolderEntries() const
    {
        return QDir(m_strFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QString m_strPath;
    QString m_strFolder;
};

TEST_F(SettingsFaultTest, NoRegularFileAtThePathStartsWithTheDefaults)
{
    const struct
    {
        const char* pszName;
        Thing thing;
        bool bLeftover;     // an older "tondora.conf.new" lies beside it
        bool bReplacedOnSave;
    } cases[] = {
        {"a FIFO", Thing::Fifo, false, true},
        {"a FIFO, a leftover file beside it", Thing::Fifo, true, true},
        {"a folder", Thing::Folder, false, false},
    };
    const QString strName = QFileInfo(m_strPath).fileName();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        QDir(m_strFolder).removeRecursively();
        Put(c.thing);
        const QString strLeftover = m_strPath + QStringLiteral(".new");
        if (c.bLeftover) {
            QFile file(strLeftover);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[OPTION]\nDigital=1\nPrice=0\n");
        }
        FifoWatchdog watchdog(m_strPath);
        RunningClock& clock = NewClock();
        // Not the defaults yet, so that loading them shows; nothing written.
        DisplayOptions options;
        options.bDigital = true;
        {
            const QSignalBlocker quietOptions(clock.state.options);
            clock.state.options.Set(options);
        }
        AlarmScheduleTestAccess::Table(clock.state.alarms).SetChimes(3, false);
        clock.Start();
        ASSERT_FALSE(watchdog.Stop()) << "the start blocked on the settings path";
        EXPECT_EQ((std::array {int {clock.state.options.Values().bPrice}, int {clock.state.options.Values().bDigital},
                               clock.state.alarms.Table().ChimeMode(), clock.controller.Interval()}),
                  (std::array {1, 0, 0, 100}));

        StderrCapture capture;
        CloseClock();
        const QStringList failures = SaveFailureLines(capture.Lines());
        if (c.bReplacedOnSave) {
            EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(QFileInfo(m_strPath).isFile());
            const IniMap written = ParseIni(ReadSettingsFile());
            EXPECT_EQ(written.value(QStringLiteral("OPTION")).value(QStringLiteral("Price")), QStringLiteral("1"));
            EXPECT_EQ(written.value(QStringLiteral("TIMER")).value(QStringLiteral("Interval")), QStringLiteral("100"));
        } else {
            EXPECT_EQ(failures.size(), 1);
            EXPECT_TRUE(QFileInfo(m_strPath).isDir());
        }
        // Nothing else is left in the folder; an older file beside it is not touched.
        QStringList expected {strName};
        if (c.bLeftover)
            expected << strName + QStringLiteral(".new");
        EXPECT_EQ(FolderEntries(), expected);
        if (c.bLeftover) {
            QFile file(strLeftover);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), QByteArray("[OPTION]\nDigital=1\nPrice=0\n"));
        }
    }
}

TEST_F(SettingsFaultTest, TheClosingClockThatCannotSavePrintsOneLine)
{
    Put(Thing::CompanyIsAFile);
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    clock.Start();
    StderrCapture capture;
    dlg.close();
    const QStringList failures = SaveFailureLines(capture.Lines());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.front(),
              ApplicationName() + QStringLiteral(": The settings could not be saved. (") + m_strPath + QLatin1Char(')'));
}

// A failed save on OK warns, the dialog still closes, the values hold for this
// run, and the next save that can write writes them too.
TEST_F(SettingsFaultTest, AFailedSaveOnOkWarnsAndKeepsTheValues)
{
    const struct
    {
        const char* pszName;
        Thing thing;
    } faults[] = {
        {"the company folder is a file", Thing::CompanyIsAFile},
        {"a folder at the settings path", Thing::Folder},
    };
    const QStringList warning {QStringLiteral("The settings could not be saved.")};
    for (const auto& f : faults) {
        SCOPED_TRACE(f.pszName);
        QDir(m_strFolder).removeRecursively();
        QFile::remove(m_strFolder);
        Put(f.thing);
        TestState& state = NewState();
        AlarmTable& table = state.Alarms();
        m_warnings.clear();

        // The alarm dialog: line 4 becomes a daily 07:30 alarm.
        {
            const auto pDlg = NewAlarmDlg();
            CAlarmDlg& dlg = *pDlg;
            const int nResult = RunModal(dlg, [&] {
                auto* pList = dlg.Control<QListWidget>("alarmList");
                pList->setCurrentRow(4);
                dlg.Control<QComboBox>("frequency")->setCurrentIndex(kFreqDaily);
                dlg.Control<QLineEdit>("hour")->setText(QStringLiteral("7"));
                dlg.Control<QLineEdit>("minute")->setText(QStringLiteral("30"));
                dlg.Control<QLineEdit>("reminder")->setText(QStringLiteral("Tea"));
                QTest::mouseClick(dlg.Control<QAbstractButton>("enable"), Qt::LeftButton);
                QTest::mouseClick(dlg.Control<QAbstractButton>("save"), Qt::LeftButton);
            });
            EXPECT_EQ(nResult, QDialog::Accepted) << "OK still closes the dialog";
        }
        EXPECT_EQ(m_warnings, warning);
        EXPECT_TRUE(table.Alarms()[4].Enabled);
        EXPECT_EQ(table.Alarms()[4].TimeText(), "Daily 07:30");

        // The chime dialog: every 30 minutes, with the reminder.
        m_warnings.clear();
        {
            const auto pDlg = NewChimeDlg();
            CChimeDlg& dlg = *pDlg;
            const int nResult = RunModal(dlg, [&] {
                QTest::mouseClick(dlg.Control<QAbstractButton>("every30Minutes"), Qt::LeftButton);
                QTest::mouseClick(dlg.Control<QAbstractButton>("reminder"), Qt::LeftButton);
                QTest::mouseClick(dlg.Control<QAbstractButton>("ok"), Qt::LeftButton);
            });
            EXPECT_EQ(nResult, QDialog::Accepted);
        }
        EXPECT_EQ(m_warnings, warning);
        EXPECT_EQ((std::array {table.ChimeMode(), int {table.ChimeReminder()}}), (std::array {2, 1}));
        const auto chimes = table.Chimes();
        EXPECT_EQ((std::array {int {chimes[0].Enabled}, int {chimes[1].Enabled}, int {chimes[2].Enabled}}),
                  (std::array {1, 1, 0}));

        // The way clears: the next save writes what the failed ones kept.
        QFile::remove(m_strFolder);
        QDir(m_strPath).removeRecursively();
        EXPECT_TRUE(state.store.Flush());
        const IniMap written = ParseIni(ReadSettingsFile());
        EXPECT_EQ(written.value(QStringLiteral("ALARM04")).value(QStringLiteral("Rem")), QStringLiteral("Tea"));
        EXPECT_EQ(written.value(QStringLiteral("CHIME")),
                  (IniSection {{QStringLiteral("When"), QStringLiteral("2")}, {QStringLiteral("Rem"), QStringLiteral("1")}}));
    }
}

} // namespace

namespace {

// OK in the option dialog writes the settings too; where that fails it warns
// as the alarm and chime dialogs do (and the clock goes on).
// A store that cannot save keeps what waits for the next save, one value a key
// however often it is written (a clock on a full or read-only disk writes at
// every ring for as long as it runs); in the background a failure is told
// once a write, and the first save that can be made writes the latest values.
TEST_F(SettingsFaultTest, AStoreThatCannotSaveKeepsOneValueAKey)
{
    Put(Thing::CompanyIsAFile);
    SettingsStore store(m_strPath);
    int nFailures = 0;
    store.onBackgroundFailure = [&nFailures] { ++nFailures; };
    for (int i = 0; i < 500; ++i) {
        store.WriteInt("TIMER", "Interval", i);
        store.WriteString("TIMER", "LastRun", std::to_string(i));
        EXPECT_FALSE(store.Flush());
    }
    EXPECT_EQ(store.UnsavedCount(), 2);
    EXPECT_EQ(store.ReadInt("TIMER", "Interval", 0), 499);

    store.WriteInt("TIMER", "Interval", 500);
    store.FlushInBackground();
    QTRY_COMPARE_WITH_TIMEOUT(nFailures, 1, 10000);
    EXPECT_EQ(store.UnsavedCount(), 2);

    QFile::remove(m_strFolder);
    store.FlushInBackground();
    QTRY_COMPARE_WITH_TIMEOUT(store.UnsavedCount(), 0, 10000);
    EXPECT_EQ(nFailures, 1);
    const IniMap written = ParseIni(ReadSettingsFile());
    EXPECT_EQ(written.value(QStringLiteral("TIMER")),
              (IniSection {{QStringLiteral("Interval"), QStringLiteral("500")}, {QStringLiteral("LastRun"), QStringLiteral("499")}}));
}

TEST_F(SettingsFaultTest, AFailedSaveOnOkOfTheOptionDialogWarnsToo)
{
    Put(Thing::CompanyIsAFile);
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    clock.Start();
    m_warnings.clear();
    QTimer::singleShot(0, [] {
        auto* pOption = qobject_cast<DialogBase*>(QApplication::activeModalWidget());
        ASSERT_NE(pOption, nullptr);
        QTest::mouseClick(pOption->Control<QAbstractButton>("ok"), Qt::LeftButton);
    });
    CommandsOf(dlg).Actions().pOption->trigger();
    EXPECT_EQ(m_warnings, QStringList {QStringLiteral("The settings could not be saved.")});
    StderrCapture capture;
    dlg.close();
    EXPECT_EQ(SaveFailureLines(capture.Lines()).size(), 1);
}

} // namespace
