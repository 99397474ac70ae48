// test_firing.cpp - what a due alarm or chime does: its sound, its notification
// window and the blinking ring, driven through the main window's ticks.
#include "alarmclock.h"
#include "soundgen/soundwriter.h"
#include "stalledfolder.h"
#include "support/inifile.h"
#include "support/stderrcapture.h"

#include "alarm/alarmfiring.h"
#include "base/snapshot.h"
#include "platform/messagebox.h"
#include "platform/sounddecoder.h"
#include "platform/soundfeed.h"
#include "platform/soundplayer.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimerEvent>

#include <sys/stat.h>

#include <vector>

// How a sound shows in failure messages (found by argument lookup).
[[maybe_unused]] static void PrintTo(const SoundRequest& request, std::ostream* pOut)
{
    if (request.kind == SoundRequest::Kind::File)
        *pOut << "file " << request.strPath.toStdString();
    else
        *pOut << "built-in " << request.nResourceId;
}

namespace {

// A date-time's fields, to compare and print.
std::array<int, 6> Fields(const DateTime& t) { return {t.nYear, t.nMonth, t.nDay, t.nHour, t.nMinute, t.nSecond}; }

using namespace alarmtest;

constexpr QRect kUpperLine(QPoint(286, 42), QPoint(334, 54)); // the rows only the upper line uses
using Kind = SoundRequest::Kind;

SoundRequest Builtin(int nId) { return SoundRequest {Kind::Resource, {}, nId}; }
SoundRequest FromFile(const QString& strPath) { return SoundRequest {Kind::File, strPath, 0}; }

int WhitePixels(const QImage& image, const QRect& rect)
{
    int nCount = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            nCount += (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
    return nCount;
}

QList<QAbstractEventDispatcher::TimerInfo> TimersOf(QObject* pObject)
{
    return QAbstractEventDispatcher::instance()->registeredTimers(pObject);
}

class FiringTest : public AlarmClockTest
{
protected:
    void SetUp() override
    {
        AlarmClockTest::SetUp();
        if (QImage(QStringLiteral(":/bitmap/301.bmp")).isNull() || !QFile::exists(QStringLiteral(":/wave/9999.wav")))
            GTEST_SKIP() << "the indicator artwork and the built-in sounds are not built in";
        m_strSavedDir = QDir::currentPath();
        ASSERT_TRUE(m_workDir.isValid());
        QDir::setCurrent(m_workDir.path());
        SoundPlayer::SetObserver([this](const SoundRequest& request) { m_sounds.push_back(request); });
    }

    void TearDown() override
    {
        SoundPlayer::SetObserver(nullptr);
        SoundPlayer::Stop();
        if (!m_strSavedDir.isEmpty())
            QDir::setCurrent(m_strSavedDir);
        AlarmClockTest::TearDown();
    }

    // The main window on Friday 10 December 1999, a tick before the given second.
    CClockDlg& OpenBefore(int nHour, int nMinute, int nSecond, int nDay = 10)
    {
        m_clock.SetTime(1999, 12, nDay, nHour, nMinute, nSecond);
        m_clock.Advance(-100);
        return OpenAlarmClock();
    }

    QString WorkPath(const char* pszName) const { return QDir::currentPath() + QLatin1Char('/') + QLatin1String(pszName); }

    static bool Shows(const QLabel* pIcon, const QPixmap& bitmap)
    {
        return pIcon->pixmap().toImage().convertToFormat(QImage::Format_RGB32)
               == bitmap.toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::vector<SoundRequest> m_sounds;
    QTemporaryDir m_workDir;
    QString m_strSavedDir;
};

// ----- alarms ---------------------------------------------------------------

TEST_F(FiringTest, AlarmWithReminderSoundsRingsAndOpensItsWindow)
{
    CClockDlg& dlg = OpenBefore(7, 30, 0);
    SetAlarm(0, Daily(7, 30, "Tea"));
    Tick();

    EXPECT_EQ(m_sounds, std::vector {Builtin(9999)});
    EXPECT_EQ(m_pClock->controller.Ring(RingKind::Alarm), 1500); // the first ring step comes in the firing tick
    EXPECT_EQ(m_pClock->controller.Ring(RingKind::Chime), 0);
    const QList<CAlarmPopupDlg*> popups = OpenPopups();
    ASSERT_EQ(popups.size(), 1);
    CAlarmPopupDlg* pPopup = popups.front();
    EXPECT_EQ(pPopup->windowTitle(), QStringLiteral("Alarm - TONDORA"));
    EXPECT_EQ(pPopup->TimeLine(), QStringLiteral("Daily 07:30"));
    EXPECT_EQ(pPopup->Message(), QStringLiteral("Tea"));
    EXPECT_EQ(PopupOf(Alarm(0)), pPopup);
    EXPECT_EQ(pPopup->parentWidget(), &dlg);
    EXPECT_TRUE(TimersOf(pPopup).isEmpty()) << "an alarm window stays until the user closes it";
}

// The notification windows belong to the clock's window. Return or Enter in
// the clock, typed or repeating from a key held down, does nothing: it does
// not press the OK of the notification windows it owns, which would close
// every reminder unseen.
TEST_F(FiringTest, ReturnInTheClockLeavesTheNotificationWindowsOpen)
{
    CClockDlg& dlg = OpenBefore(7, 30, 0);
    SetAlarm(0, Daily(7, 30, "Tea"));
    SetAlarm(1, Daily(7, 30, "Toast"));
    Tick();
    ASSERT_EQ(OpenPopups().size(), 2);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(&dlg, key);
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(&dlg, &repeat);
    }
    FlushDeletes();
    EXPECT_EQ(OpenPopups().size(), 2);
}

TEST_F(FiringTest, AlarmWithoutReminderSoundsAndRingsWithoutWindow)
{
    OpenBefore(7, 30, 0);
    SetAlarm(0, Daily(7, 30));
    Tick();
    EXPECT_EQ(m_sounds, std::vector {Builtin(9999)});
    EXPECT_EQ(m_pClock->controller.Ring(RingKind::Alarm), 1500);
    EXPECT_TRUE(OpenPopups().isEmpty());
    EXPECT_EQ(PopupOf(Alarm(0)), nullptr);
}

TEST_F(FiringTest, OneTimeAlarmSwitchesItselfOffAndShowsItsDate)
{
    OpenBefore(18, 0, 0);
    SetAlarm(3, OneTime(1999, 12, 10, 18, 0, "Party"));
    QSignalSpy changes(&Schedule(), &AlarmSchedule::alarmsChanged);
    Tick();
    EXPECT_EQ(Alarm(3).Enabled, 0);
    // Used up, it tells whoever follows the alarms, and the file keeps it off.
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.front().front().value<AlarmSchedule::Change>(), AlarmSchedule::Change::Rang);
    QTRY_COMPARE_WITH_TIMEOUT(ParseIni(ReadSettingsFile()).value("ALARM03").value("Enabled"), QStringLiteral("0"), 10000);
    std::string strLine;
    Alarm(3).FormatLine(strLine);
    EXPECT_EQ(strLine, "  | Party");
    ASSERT_EQ(OpenPopups().size(), 1);
    EXPECT_EQ(OpenPopups().front()->TimeLine(), QStringLiteral("18:00 12/10/1999"));
    // Switched off, it never fires again.
    TickTo(18, 1, 0);
    EXPECT_EQ(m_sounds.size(), 1u);
}

TEST_F(FiringTest, SecondFiringBringsTheSameWindowBackWithFreshTexts)
{
    OpenBefore(7, 30, 0);
    SetAlarm(0, Daily(7, 30, "Tea"));
    Tick();
    ASSERT_EQ(OpenPopups().size(), 1);
    QPointer<CAlarmPopupDlg> pFirst = OpenPopups().front();

    // Next morning the window is still open; the reminder has changed meanwhile.
    m_clock.SetTime(1999, 12, 11, 7, 29, 58);
    Tick();
    Alarm(0).Reminder = "Coffee";
    TickTo(7, 30, 0);

    EXPECT_EQ(m_sounds.size(), 2u);
    ASSERT_EQ(OpenPopups().size(), 1);
    EXPECT_EQ(OpenPopups().front(), pFirst.data());
    EXPECT_EQ(pFirst->Message(), QStringLiteral("Coffee"));
    EXPECT_EQ(PopupOf(Alarm(0)), pFirst.data());
}

TEST_F(FiringTest, TwoAlarmsInOneSecondOpenTwoCentredWindows)
{
    OpenBefore(7, 30, 0);
    SetAlarm(0, Daily(7, 30, "Tea"));
    SetAlarm(1, Daily(7, 30, "Cake"));
    Tick();
    EXPECT_EQ(m_sounds, (std::vector {Builtin(9999), Builtin(9999)}));
    const QList<CAlarmPopupDlg*> popups = OpenPopups();
    ASSERT_EQ(popups.size(), 2);
    ASSERT_NE(PopupOf(Alarm(0)), nullptr);
    ASSERT_NE(PopupOf(Alarm(1)), nullptr);
    EXPECT_NE(PopupOf(Alarm(0)), PopupOf(Alarm(1)));
    EXPECT_EQ(PopupOf(Alarm(0))->Message(), QStringLiteral("Tea"));
    EXPECT_EQ(PopupOf(Alarm(1))->Message(), QStringLiteral("Cake"));
    EXPECT_EQ(PopupOf(Alarm(0))->frameGeometry(), PopupOf(Alarm(1))->frameGeometry());
}

TEST_F(FiringTest, WindowIsCentredTopmostWithBoldTimeLineAndTitleFrame)
{
    OpenBefore(7, 30, 0);
    SetAlarm(0, Daily(7, 30, "Tea"));
    Tick();
    ASSERT_EQ(OpenPopups().size(), 1);
    CAlarmPopupDlg* pPopup = OpenPopups().front();

    EXPECT_EQ(pPopup->size(), pPopup->MapDialogRect(0, 0, 143, 59).size());
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = pPopup->frameGeometry();
    EXPECT_EQ(frame.topLeft(), QPoint((desktop.x() + desktop.width() - frame.width()) / 2,
                                      (desktop.y() + desktop.height() - frame.height()) / 2));
    EXPECT_TRUE(pPopup->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(pPopup->Control<QLabel>("timeLine")->font().bold());
    EXPECT_FALSE(pPopup->Control<QLabel>("message")->font().bold());
    EXPECT_EQ(pPopup->OkButton()->text(), QStringLiteral("OK"));

    // The red title frame around the placeholder of the time line.
    const QImage shot = pPopup->grab().toImage();
    const QRect frameRect = pPopup->Control<QWidget>("titleFrame")->geometry();
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_EQ(shot.pixel(frameRect.center().x(), frameRect.top() + 1) | 0xFF000000u, red);
    EXPECT_EQ(shot.pixel(frameRect.center().x(), frameRect.bottom() - 1) | 0xFF000000u, red);
    EXPECT_EQ(shot.pixel(frameRect.left() + 1, frameRect.center().y()) | 0xFF000000u, red);
    EXPECT_FALSE(pPopup->Control<QWidget>("titleFrame")->isVisible());
}

// ----- closing --------------------------------------------------------------

struct CloseCase
{
    const char* pszName;
    void (*close)(CAlarmPopupDlg*);
};

class ClosingTest : public FiringTest, public ::testing::WithParamInterface<CloseCase>
{
};

TEST_P(ClosingTest, ClearsTheEntryAndDeletesTheWindow)
{
    OpenBefore(7, 30, 0);
    SetAlarm(0, Daily(7, 30, "Tea"));
    Tick();
    ASSERT_EQ(OpenPopups().size(), 1);
    QPointer<CAlarmPopupDlg> pPopup = OpenPopups().front();

    GetParam().close(pPopup);
    EXPECT_TRUE(OpenPopups().isEmpty());
    EXPECT_EQ(PopupOf(Alarm(0)), nullptr);
    FlushDeletes();
    EXPECT_TRUE(pPopup.isNull()) << "the window deletes itself";

    // The next firing opens a new window.
    m_clock.SetTime(1999, 12, 11, 7, 29, 58);
    TickTo(7, 30, 0);
    ASSERT_EQ(OpenPopups().size(), 1);
    EXPECT_EQ(PopupOf(Alarm(0)), OpenPopups().front());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ClosingTest,
    ::testing::Values(
        CloseCase {"OkButton", [](CAlarmPopupDlg* p) { QTest::mouseClick(p->OkButton(), Qt::LeftButton); }},
        CloseCase {"Escape", [](CAlarmPopupDlg* p) { QTest::keyClick(p, Qt::Key_Escape); }},
        CloseCase {"Enter", [](CAlarmPopupDlg* p) { QTest::keyClick(p, Qt::Key_Return); }},
        CloseCase {"CloseBox", [](CAlarmPopupDlg* p) { p->close(); }}),
    [](const auto& testInfo) { return std::string(testInfo.param.pszName); });

TEST_F(FiringTest, ClosingTheClockTakesTheWindowsAndClearsTheEntries)
{
    OpenBefore(7, 30, 0);
    SetAlarm(0, Daily(7, 30, "Tea"));
    Tick();
    ASSERT_NE(PopupOf(Alarm(0)), nullptr);
    QPointer<CAlarmPopupDlg> pPopup = PopupOf(Alarm(0));
    CloseClock();
    EXPECT_TRUE(pPopup.isNull());
    EXPECT_TRUE(OpenPopups().isEmpty());
}

// ----- chimes ---------------------------------------------------------------

struct ChimeCase
{
    const char* pszName;
    int nMode;
    int nHour;
    int nMinute;
    const char* pszTimeLine;
    const char* pszSentence;
    int nTimerId;
};

class ChimeFiringTest : public FiringTest, public ::testing::WithParamInterface<ChimeCase>
{
};

TEST_P(ChimeFiringTest, ShowsTheTimeAndItsSentenceAndClosesAfterSixtySeconds)
{
    const ChimeCase& chime = GetParam();
    OpenBefore(chime.nHour, chime.nMinute, 0);
    Schedule().SetChimes(chime.nMode, true);
    Tick();

    EXPECT_EQ(m_sounds, std::vector {Builtin(9998)});
    EXPECT_EQ(m_pClock->controller.Ring(RingKind::Chime), 1500);
    EXPECT_EQ(m_pClock->controller.Ring(RingKind::Alarm), 0);
    const QList<CAlarmPopupDlg*> popups = OpenPopups();
    ASSERT_EQ(popups.size(), 1);
    QPointer<CAlarmPopupDlg> pPopup = popups.front();
    EXPECT_EQ(pPopup->windowTitle(), QStringLiteral("Chime - TONDORA"));
    EXPECT_EQ(pPopup->TimeLine(), QString::fromLatin1(chime.pszTimeLine));
    EXPECT_EQ(pPopup->Message(), QString::fromUtf8(chime.pszSentence));
    EXPECT_EQ(pPopup->m_nTimerId, chime.nTimerId);

    // Its one timer runs for a minute; when it goes off, the window closes.
    const auto timers = TimersOf(pPopup);
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers.front().interval, 60000);
    QTimerEvent timeout(timers.front().timerId);
    QCoreApplication::sendEvent(pPopup, &timeout);
    EXPECT_TRUE(OpenPopups().isEmpty());
    for (const CAlarm& entry : Schedule().Table().Chimes())
        EXPECT_EQ(PopupOf(entry), nullptr);
    FlushDeletes();
    EXPECT_TRUE(pPopup.isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Sentences, ChimeFiringTest,
    ::testing::Values(ChimeCase {"Hourly1500", 1, 15, 0, "15:00", "It's 15 o'clock now.", 2},
                      ChimeCase {"Half1530", 2, 15, 30, "15:30", "It's 15:30 now.", 3},
                      ChimeCase {"Quarter1545", 3, 15, 45, "15:45", "It's 15:45 now.", 4},
                      ChimeCase {"Hourly0900", 3, 9, 0, "09:00", "It's 09 o'clock now.", 2}),
    [](const auto& testInfo) { return std::string(testInfo.param.pszName); });

TEST_F(FiringTest, ChimeWithoutReminderOnlySoundsAndRings)
{
    OpenBefore(15, 0, 0);
    Schedule().SetChimes(1, false);
    Tick();
    EXPECT_EQ(m_sounds, std::vector {Builtin(9998)});
    EXPECT_EQ(m_pClock->controller.Ring(RingKind::Chime), 1500);
    EXPECT_TRUE(OpenPopups().isEmpty());
}

// A chime window that could not get its closing timer would stay for good:
// after the warning it closes, and the chime has still sounded.
TEST_F(FiringTest, ChimeWindowWithoutATimerWarnsAndCloses)
{
    OpenBefore(15, 0, 0);
    Schedule().SetChimes(1, true);
    FailTimerStarts(true);
    Tick();
    EXPECT_EQ(m_warnings, QStringList {QStringLiteral("Not enough timers available for this window.")});
    EXPECT_EQ(m_sounds, std::vector {Builtin(9998)});
    EXPECT_TRUE(OpenPopups().isEmpty());
    EXPECT_EQ(PopupOf(Chime(0)), nullptr);
    // The next quarter finds its timer and opens its window as usual.
    FailTimerStarts(false);
    Schedule().SetChimes(3, true);
    TickTo(15, 15, 0);
    ASSERT_EQ(OpenPopups().size(), 1);
    EXPECT_FALSE(TimersOf(OpenPopups().front()).isEmpty());
}

TEST_F(FiringTest, TicksDuringAWarningInsideAFiringDoNotFireTheSameEntryAgain)
{
    OpenBefore(15, 0, 0);
    Schedule().SetChimes(1, true);
    FailTimerStarts(true);
    // A real warning box runs its own loop, and the clock's ticks go on in it.
    SetWarningHook([this](const QString& text) {
        m_warnings << text;
        m_clock.Advance(1000);
        m_pClock->controller.Tick();
    });
    Tick();
    EXPECT_EQ(m_warnings.size(), 1);
    EXPECT_EQ(m_sounds, std::vector {Builtin(9998)});
    // The window without its timer has closed after the warning.
    EXPECT_TRUE(OpenPopups().isEmpty());
}

TEST_F(FiringTest, AlarmAndChimeInOneMinuteOnlyTheAlarmSounds)
{
    OpenBefore(10, 0, 0);
    Schedule().SetChimes(1, true);
    SetAlarm(0, Daily(10, 0));
    TickTo(10, 0, 30);
    EXPECT_EQ(m_sounds, std::vector {Builtin(9999)});
    EXPECT_EQ(m_pClock->controller.Ring(RingKind::Chime), 0);
    EXPECT_TRUE(OpenPopups().isEmpty());
}

// ----- the ring -------------------------------------------------------------

struct RingCase
{
    const char* pszName;
    int nInterval;
    int nTicks; // the tick that ends the ring, counting the firing tick as 1
};

class RingTest : public FiringTest, public ::testing::WithParamInterface<RingCase>
{
};

TEST_P(RingTest, BlinksTheAlarmIconAndPutsTheIndicatorBackAtTheLastStep)
{
    const RingCase& ring = GetParam();
    m_clock.SetTime(1999, 12, 10, 7, 30, 0);
    m_clock.Advance(-ring.nInterval);
    CClockDlg& dlg = OpenAlarmClock();
    m_pClock->controller.SetInterval(ring.nInterval);
    SetAlarm(0, Daily(7, 30));
    QLabel* pIcon = dlg.Indicator().Icon(RingKind::Alarm);

    for (int nTick = 1; nTick < ring.nTicks; ++nTick) {
        Tick();
        ASSERT_GT(m_pClock->controller.Ring(RingKind::Alarm), 0) << "tick " << nTick;
        // At the alarm's own second there is no next alarm yet: the lines are blank.
        EXPECT_EQ(WhitePixels(dlg.ClientImage(), kUpperLine), 0) << "tick " << nTick;
    }
    Tick();
    EXPECT_EQ(m_pClock->controller.Ring(RingKind::Alarm), 0);
    // Back: the icon on and tomorrow's 07:30 under it.
    EXPECT_TRUE(Shows(pIcon, dlg.Indicator().AlarmOnBitmap()));
    EXPECT_GT(WhitePixels(dlg.ClientImage(), kUpperLine), 0);
    Tick();
    EXPECT_EQ(m_pClock->controller.Ring(RingKind::Alarm), 0);
}

INSTANTIATE_TEST_SUITE_P(Periods, RingTest,
                         ::testing::Values(RingCase {"Every100ms", 100, 16}, RingCase {"Every1000ms", 1000, 2}),
                         [](const auto& testInfo) { return std::string(testInfo.param.pszName); });

TEST_F(FiringTest, RingBlinksWithAQuarterSecondPhase)
{
    CClockDlg& dlg = OpenBefore(7, 30, 0);
    SetAlarm(0, Daily(7, 30));
    std::string strBlink;
    for (int nTick = 1; nTick <= 16; ++nTick) {
        Tick();
        strBlink += Shows(dlg.Indicator().Icon(RingKind::Alarm), dlg.Indicator().AlarmOnBitmap()) ? '#' : Shows(dlg.Indicator().Icon(RingKind::Alarm), dlg.Indicator().OffBitmap()) ? '.' : '?';
    }
    // Phase 1 from the first step, flipped each time more than 250 ms have passed;
    // the 16th tick puts the indicator back.
    EXPECT_EQ(strBlink, "###...###...####");
}

TEST_F(FiringTest, ChimeRingBlinksOnlyTheChimeIcon)
{
    CClockDlg& dlg = OpenBefore(15, 0, 0);
    Schedule().SetChimes(1, false); // the indicator follows at once
    std::string strChime;
    std::string strAlarm;
    for (int nTick = 1; nTick <= 16; ++nTick) {
        Tick();
        strChime += Shows(dlg.Indicator().Icon(RingKind::Chime), dlg.Indicator().ChimeOnBitmap()) ? '#' : Shows(dlg.Indicator().Icon(RingKind::Chime), dlg.Indicator().OffBitmap()) ? '.' : '?';
        strAlarm += Shows(dlg.Indicator().Icon(RingKind::Alarm), dlg.Indicator().OffBitmap()) ? '.' : '?';
    }
    EXPECT_EQ(strChime, "###...###...####");
    EXPECT_EQ(strAlarm, std::string(16, '.'));
    EXPECT_EQ(m_pClock->controller.Ring(RingKind::Chime), 0);
}

// ----- the sound ------------------------------------------------------------

enum class SoundFile
{
    Absent,
    Wave,      // a copy of a built-in sound
    Text,      // not a WAV at all
    Empty,
    CutShort,  // a WAV whose samples stop early
    Directory, // a folder of that name
};

struct SoundCase
{
    const char* pszName;
    bool bChime;
    SoundFile file;
    bool bPlaysFile;    // the file is handed to the player
    bool bPlaysBuiltin; // the built-in sound plays (instead, or as its fallback)
};

class SoundSourceTest : public FiringTest, public ::testing::WithParamInterface<SoundCase>
{
};

TEST_P(SoundSourceTest, PlaysTheFileFromTheWorkingDirectoryOrTheBuiltInSound)
{
    const SoundCase& sound = GetParam();
    const char* pszName = sound.bChime ? "chime.wav" : "alarm.wav";
    const int nBuiltin = sound.bChime ? 9998 : 9999;
    const QString strPath = WorkPath(pszName);
    QFile source(QStringLiteral(":/wave/%1.wav").arg(nBuiltin));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray wave = source.readAll();
    QFile file(strPath);
    switch (sound.file) {
    case SoundFile::Absent:
        break;
    case SoundFile::Wave:
    case SoundFile::Text:
    case SoundFile::Empty:
    case SoundFile::CutShort:
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(sound.file == SoundFile::Wave       ? wave
                   : sound.file == SoundFile::CutShort ? wave.left(wave.size() / 2)
                   : sound.file == SoundFile::Text     ? QByteArray("RING RING RING")
                                                       : QByteArray());
        file.close();
        break;
    case SoundFile::Directory:
        ASSERT_TRUE(QDir().mkdir(strPath));
        break;
    }

    OpenBefore(15, 0, 0);
    if (sound.bChime) {
        Schedule().SetChimes(1, false);
    } else {
        SetAlarm(0, Daily(15, 0));
    }
    Tick();

    std::vector<SoundRequest> expected;
    if (sound.bPlaysFile)
        expected.push_back(FromFile(strPath));
    if (sound.bPlaysBuiltin)
        expected.push_back(Builtin(nBuiltin));
    EXPECT_EQ(m_sounds, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SoundSourceTest,
    ::testing::Values(SoundCase {"AlarmFileAbsent", false, SoundFile::Absent, false, true},
                      SoundCase {"AlarmFilePresent", false, SoundFile::Wave, true, false},
                      SoundCase {"AlarmFileNotAWave", false, SoundFile::Text, true, true},
                      SoundCase {"AlarmFileEmpty", false, SoundFile::Empty, true, true},
                      SoundCase {"AlarmFileCutShort", false, SoundFile::CutShort, true, false},
                      SoundCase {"AlarmFileIsAFolder", false, SoundFile::Directory, false, true},
                      SoundCase {"ChimeFileAbsent", true, SoundFile::Absent, false, true},
                      SoundCase {"ChimeFilePresent", true, SoundFile::Wave, true, false},
                      SoundCase {"ChimeFileNotAWave", true, SoundFile::Text, true, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.pszName); });

// A file chosen for the alarm or the chimes rings first. One that cannot play
// when it rings says so in one line and gives way to the start folder's file
// when that is there, else to the built-in sound; the ring goes on as ever.
enum class Chosen
{
    Flac,      // a sound file people have
    Missing,   // deleted since it was chosen
    Folder,    // a folder in its place
    Fifo,      // a FIFO in its place: opening it the usual way waits for ever
    NotASound, // a file of another kind
    TooSlow,   // a WAV at 20 Hz, which no sound server plays
};

struct ChosenCase
{
    const char* pszName;
    bool bChime;
    Chosen chosen;
    bool bStartFolderFile; // the start folder has its alarm.wav or chime.wav
    const char* pszWhy;    // what the line says; null: the file plays, no line
};

class ChosenSoundTest : public FiringTest, public ::testing::WithParamInterface<ChosenCase>
{
};

TEST_P(ChosenSoundTest, PlaysTheChosenFileOrSaysWhyAndRingsWithTheDescribedSound)
{
    const ChosenCase& c = GetParam();
    const int nBuiltin = c.bChime ? 9998 : 9999;
    const QString strDescribed = WorkPath(c.bChime ? "chime.wav" : "alarm.wav");
    if (c.bStartFolderFile) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(":/wave/%1.wav").arg(nBuiltin), strDescribed));
    }
    const QString strChosen = m_workDir.filePath(QStringLiteral("music/morning.sound"));
    ASSERT_TRUE(QDir(m_workDir.path()).mkdir(QStringLiteral("music")));
    switch (c.chosen) {
    case Chosen::Flac:
        ASSERT_TRUE(WriteTone(QFile::encodeName(strChosen).toStdString(), SoundKind::Flac, 44100, 2, 0.5));
        break;
    case Chosen::Missing:
        break;
    case Chosen::Folder:
        ASSERT_TRUE(QDir().mkdir(strChosen));
        break;
    case Chosen::Fifo:
        ASSERT_EQ(::mkfifo(QFile::encodeName(strChosen).constData(), 0600), 0);
        break;
    case Chosen::NotASound:
    case Chosen::TooSlow: {
        QFile file(strChosen);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.chosen == Chosen::TooSlow ? QByteArray::fromHex("524946462c00000057415645666d7420100000000100010014000000140000000100080064617461080000008080808080808080")
                                               : QByteArray("ID3 but no sound at all"));
        break;
    }
    }

    OpenBefore(15, 0, 0);
    if (c.bChime) {
        Schedule().SetChimeSound(strChosen.toStdString());
        Schedule().SetChimes(1, true);
    } else {
        AlarmSettings alarm = Daily(15, 0, "Tea");
        alarm.ChosenSound = strChosen.toStdString();
        SetAlarm(0, alarm);
    }
    StderrCapture capture;
    Tick();
    // (Qt's offscreen platform has its own words for the window's raise().)
    const QStringList lines = capture.Lines().filter(QStringLiteral(" could not be played: "));

    std::vector<SoundRequest> expected {FromFile(strChosen)};
    if (c.pszWhy)
        expected.push_back(c.bStartFolderFile ? FromFile(strDescribed) : Builtin(nBuiltin));
    EXPECT_EQ(m_sounds, expected);
    ASSERT_EQ(lines.size(), c.pszWhy ? 1 : 0) << lines.join(QLatin1Char('\n')).toStdString();
    if (c.pszWhy) {
        EXPECT_EQ(lines.front().toStdString(),
                  QStringLiteral("%1: the sound file %2 could not be played: %3")
                      .arg(QCoreApplication::applicationName(), strChosen, QLatin1String(c.pszWhy))
                      .toStdString());
    }
    // The ring goes on as ever.
    EXPECT_EQ(OpenPopups().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ChosenSoundTest,
    ::testing::Values(
        ChosenCase {"AlarmFilePlays", false, Chosen::Flac, true, nullptr},
        ChosenCase {"AlarmFileMissing", false, Chosen::Missing, false, "there is no such file"},
        ChosenCase {"AlarmFileMissingStartFolderHasOne", false, Chosen::Missing, true, "there is no such file"},
        ChosenCase {"AlarmFileIsAFolder", false, Chosen::Folder, false, "it is a folder"},
        ChosenCase {"AlarmFileIsAFifo", false, Chosen::Fifo, false, "it is no regular file"},
        ChosenCase {"AlarmFileIsNoSound", false, Chosen::NotASound, true,
                    "it is no sound file the clock can read (Format not recognised.)"},
        ChosenCase {"AlarmFileAt20Hz", false, Chosen::TooSlow, false,
                    "the sound server does not play its format (20 Hz, 1 channel)"},
        ChosenCase {"ChimeFilePlays", true, Chosen::Flac, false, nullptr},
        ChosenCase {"ChimeFileMissing", true, Chosen::Missing, false, "there is no such file"}),
    [](const auto& testInfo) { return std::string(testInfo.param.pszName); });

// A chosen file on a folder that does not answer (a network folder gone
// away): the ring and its window do not wait for it; once the file has had
// its time, the described sound plays and one line says why. The thread
// left in the folder changes nothing when it comes back.
TEST_F(FiringTest, AChosenFileThatDoesNotAnswerHoldsNothingUp)
{
    const QString strChosen = WorkPath("far.flac");
    ASSERT_TRUE(WriteTone(QFile::encodeName(strChosen).toStdString(), SoundKind::Flac, 8000, 1, 0.5));
    // Opening the chosen file waits until the test lets it go, whatever happens.
    StalledFolder folder(strChosen);
    struct Restore
    {
        ~Restore() { SoundPlayer::SetWaitForFilesForTests(true); }
    } restore;
    SoundPlayer::SetWaitForFilesForTests(false);
    OpenBefore(7, 30, 0);
    AlarmSettings alarm = Daily(7, 30, "Tea");
    alarm.ChosenSound = strChosen.toStdString();
    SetAlarm(0, alarm);
    {
        StderrCapture capture;
        Tick();
        EXPECT_EQ(OpenPopups().size(), 1);
        EXPECT_EQ(m_sounds, std::vector {FromFile(strChosen)});
        // The file's time runs out; the event loop brings the bell.
        QTRY_COMPARE_WITH_TIMEOUT(m_sounds.size(), 2u, SoundPlayer::kOpenDeadlineMs + 10000);
        EXPECT_EQ(m_sounds.back(), Builtin(9999));
        const QStringList lines = capture.Lines().filter(QStringLiteral(" could not be played: "));
        ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines.front().endsWith(
            QStringLiteral("the sound file %1 could not be played: it did not open within 2 seconds").arg(strChosen)))
            << lines.front().toStdString();
    }
    folder.Answer();
    QTest::qWait(100);
    EXPECT_EQ(m_sounds.size(), 2u);
    EXPECT_EQ(SoundPlayer::CurrentSource(), SoundPlayer::ResourceUrl(9999));
}

// The chosen files are kept in the settings file: read at the start, they
// ring, and the clock's closing keeps them; a damaged value rings as if none
// were chosen.
TEST_F(FiringTest, ChosenSoundsSurviveARestartAndADamagedOneRingsTheDescribedSound)
{
    const QString strChosen = WorkPath("Morning tea, loud.flac");
    ASSERT_TRUE(WriteTone(QFile::encodeName(strChosen).toStdString(), SoundKind::Flac, 8000, 1, 0.2));
    // (A value with a comma is quoted, as the settings file has it.)
    WriteSettingsFile(QStringLiteral("[ALARM00]\nEnabled=1\nFreq=1\nHour=7\nMinute=30\nRem=Tea\nSound=\"%1\"\n"
                                     "[ALARM01]\nEnabled=1\nFreq=1\nHour=7\nMinute=31\nRem=Milk\nSound=Music/relative.flac\n"
                                     "[CHIME]\nWhen=1\nRem=0\nSound=\"%1\"\n")
                          .arg(strChosen)
                          .toUtf8());
    for (int nRun = 0; nRun < 2; ++nRun) {
        SCOPED_TRACE(nRun == 0 ? "as written" : "as the clock kept it");
        OpenBefore(7, 30, 0, 10 + nRun);
        Tick();
        EXPECT_EQ(m_sounds, std::vector {FromFile(strChosen)});
        m_sounds.clear();
        TickTo(7, 31, 0);
        EXPECT_EQ(m_sounds, std::vector {Builtin(9999)}) << "a damaged value: as if none were chosen";
        m_sounds.clear();
        m_clock.SetTime(1999, 12, 10 + nRun, 7, 59, 59, 900);
        Tick();
        EXPECT_EQ(m_sounds, std::vector {FromFile(strChosen)}) << "the chime's";
        m_sounds.clear();
        CloseClock();
        m_pClock = nullptr;
        const auto ini = ParseIni(ReadSettingsFile());
        EXPECT_EQ(ini.value("ALARM00").value("Sound"), strChosen);
        EXPECT_EQ(ini.value("CHIME").value("Sound"), strChosen);
    }
}

TEST_F(FiringTest, FileInTheExtensibleLayoutPlays)
{
    // 16-bit stereo PCM in the extensible layout, as many recorders write it.
    QByteArray wave("RIFF");
    auto put32 = [&wave](quint32 n) { for (int i = 0; i < 4; ++i) wave.append(char((n >> (8 * i)) & 0xFF)); };
    auto put16 = [&wave](quint16 n) { wave.append(char(n & 0xFF)).append(char(n >> 8)); };
    put32(4 + 8 + 40 + 8 + 2000);
    wave.append("WAVEfmt ");
    put32(40);
    put16(0xFFFE); put16(1); put32(22050); put32(44100); put16(2); put16(16);
    put16(22); put16(16); put32(4);
    wave.append(QByteArray::fromHex("0100000000001000800000aa00389b71"));
    wave.append("data");
    put32(2000);
    wave.append(QByteArray(2000, '\0'));
    QFile file(WorkPath("alarm.wav"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wave);
    file.close();

    OpenBefore(7, 30, 0);
    SetAlarm(0, Daily(7, 30));
    Tick();
    EXPECT_EQ(m_sounds, std::vector {FromFile(WorkPath("alarm.wav"))});
    EXPECT_EQ(SoundPlayer::CurrentSource(), WorkPath("alarm.wav"));
}

TEST_F(FiringTest, WorkingDirectoryEndsInOneSlash)
{
    struct Case
    {
        QString strDir;
        QString strExpected;
    };
    QDir(m_workDir.path()).mkdir(QStringLiteral("ab"));
    const QString strAb = m_workDir.path() + QStringLiteral("/ab");
    for (const Case& c : {Case {QStringLiteral("/"), QStringLiteral("/")}, Case {strAb, strAb + QLatin1Char('/')}}) {
        ASSERT_TRUE(QDir::setCurrent(c.strDir));
        QString strDir;
        EXPECT_TRUE(GetWorkingDirectory(strDir));
        EXPECT_EQ(strDir, c.strExpected);
    }
    // So the sound file lies inside the directory, not beside it.
    QFile::copy(QStringLiteral(":/wave/9999.wav"), strAb + QStringLiteral("/alarm.wav"));
    OpenBefore(7, 30, 0);
    SetAlarm(0, Daily(7, 30));
    Tick();
    EXPECT_EQ(m_sounds, std::vector {FromFile(strAb + QStringLiteral("/alarm.wav"))});
}

struct BuiltinCase
{
    int nId;
    std::uint32_t nSampleBytes;
};

TEST(BuiltinSounds, AreEightBitMonoPcmAt22050WithTheirSampleCounts)
{
    for (const BuiltinCase& c : {BuiltinCase {9999, 22790}, BuiltinCase {9998, 19412}}) {
        QFile file(QStringLiteral(":/wave/%1.wav").arg(c.nId));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.nId;
        QString strWhy;
        const std::unique_ptr<SoundDecoder> pDecoder = SoundDecoder::FromMemory(file.readAll(), &strWhy);
        ASSERT_NE(pDecoder, nullptr) << c.nId << ": " << strWhy.toStdString();
        EXPECT_EQ(pDecoder->Format().sample, SoundFormat::Sample::U8) << c.nId;
        EXPECT_EQ(pDecoder->Format().nChannels, 1) << c.nId;
        EXPECT_EQ(pDecoder->Format().nRate, 22050) << c.nId;
        EXPECT_EQ(pDecoder->Frames(), c.nSampleBytes) << c.nId;
        // Every sample decodes, as it is stored.
        std::vector<std::uint8_t> samples(c.nSampleBytes + 100);
        EXPECT_EQ(pDecoder->Read(samples.data(), samples.size()), c.nSampleBytes) << c.nId;
    }
}

// ----- ring until answered and Snooze ---------------------------------------

// The window's buttons: OK alone across the row, or OK and Snooze sharing it;
// the window keeps its size, OK stays the default and has the focus.
TEST_F(FiringTest, TheAlarmWindowHasSnoozeBesideOkOnlyWithTheOption)
{
    for (const bool bOn : {false, true}) {
        SCOPED_TRACE(bOn ? "ring until answered" : "as ever");
        OpenBefore(7, 30, 0);
        SetRingUntilAnswered(bOn);
        SetAlarm(0, Daily(7, 30, "Tea"));
        Tick();
        ASSERT_EQ(OpenPopups().size(), 1);
        CAlarmPopupDlg* pPopup = OpenPopups().front();
        EXPECT_EQ(pPopup->size(), pPopup->MapDialogRect(0, 0, 143, 59).size());
        auto* pOk = pPopup->OkButton();
        ASSERT_NE(pOk, nullptr);
        EXPECT_EQ(pOk->text(), QStringLiteral("OK"));
        EXPECT_TRUE(pOk->isDefault());
        pPopup->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pPopup));
        EXPECT_EQ(QApplication::focusWidget(), pOk);
        const QRect row = pPopup->MapDialogRect(5, 40, 135, 15);
        auto* pSnooze = pPopup->SnoozeButton();
        if (!bOn) {
            EXPECT_EQ(pSnooze, nullptr);
            EXPECT_EQ(pOk->geometry(), row);
            CloseClock();
            continue;
        }
        ASSERT_NE(pSnooze, nullptr);
        EXPECT_TRUE(pSnooze->isVisible());
        EXPECT_EQ(pSnooze->text(), QStringLiteral("&Snooze"));
        EXPECT_FALSE(pSnooze->isDefault());
        QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(pSnooze);
        EXPECT_EQ(pAccessible->text(QAccessible::Name), QStringLiteral("Snooze"));
        EXPECT_EQ(pAccessible->role(), QAccessible::Button);
        // Side by side in the row the one button had, OK first.
        EXPECT_EQ(pOk->geometry().top(), row.top());
        EXPECT_EQ(pSnooze->geometry().top(), row.top());
        EXPECT_EQ(pOk->height(), row.height());
        EXPECT_EQ(pSnooze->height(), row.height());
        EXPECT_EQ(pOk->geometry().left(), row.left());
        EXPECT_EQ(pSnooze->geometry().right(), row.right());
        EXPECT_LT(pOk->geometry().right(), pSnooze->geometry().left());
        EXPECT_EQ(pOk->width(), pSnooze->width());
        // Tab goes from OK to Snooze.
        EXPECT_EQ(pOk->nextInFocusChain(), pSnooze);
        CloseClock();
    }
}

// The sound comes again once it has ended (played out on the test's sound
// server, or over at once without one), after the pause, while the window is
// open; a chime that sounds meanwhile does not repeat, and the alarm's sound
// comes back after it.
TEST_F(FiringTest, TheAlarmsSoundComesAgainAfterItEndsWhileTheWindowIsOpen)
{
    OpenBefore(7, 30, 0);
    SetRingUntilAnswered(true);
    SetAlarm(0, Daily(7, 30, "Tea"));
    Tick();
    ASSERT_EQ(m_sounds, std::vector {Builtin(9999)});
    // Waits for the event loop to bring the next sound, not for a time.
    QTRY_COMPARE_WITH_TIMEOUT(m_sounds.size(), 2u, 20000);
    EXPECT_EQ(m_sounds.back(), Builtin(9999));

    StartEntrySound({}, "chime.wav", kChimeSoundId);
    QTRY_COMPARE_WITH_TIMEOUT(m_sounds.size(), 4u, 20000);
    EXPECT_EQ(m_sounds, (std::vector {Builtin(9999), Builtin(9999), Builtin(9998), Builtin(9999)}));

    QTest::keyClick(OpenPopups().front(), Qt::Key_Escape);
    EXPECT_FALSE(m_pClock->firer.IsRingingUntilAnswered());
}

// Every way of answering the window ends the ring; with the option off, or an
// alarm without a window, nothing rings on after the sound.
struct AnswerCase
{
    const char* pszName;
    void (*answer)(CAlarmPopupDlg*);
};

class AnswerTest : public FiringTest, public ::testing::WithParamInterface<AnswerCase>
{
};

TEST_P(AnswerTest, AnsweringTheWindowEndsTheRingAtOnce)
{
    OpenBefore(7, 30, 0);
    SetRingUntilAnswered(true);
    SetAlarm(0, Daily(7, 30, "Tea"));
    SetAlarm(1, Daily(7, 31));
    Tick();
    ASSERT_EQ(OpenPopups().size(), 1);
    EXPECT_TRUE(m_pClock->firer.IsRingingUntilAnswered());
    GetParam().answer(OpenPopups().front());
    EXPECT_TRUE(OpenPopups().isEmpty());
    EXPECT_FALSE(m_pClock->firer.IsRingingUntilAnswered());
    EXPECT_FALSE(SoundPlayer::IsPlaying());
    // Without a window there is nothing to answer: it sounds once.
    TickTo(7, 31, 0);
    EXPECT_EQ(m_sounds, (std::vector {Builtin(9999), Builtin(9999)}));
    EXPECT_FALSE(m_pClock->firer.IsRingingUntilAnswered());
    // Option off: it sounds once as ever.
    SetRingUntilAnswered(false);
    m_clock.SetTime(1999, 12, 11, 7, 29, 58);
    TickTo(7, 30, 0);
    ASSERT_EQ(OpenPopups().size(), 1);
    EXPECT_FALSE(m_pClock->firer.IsRingingUntilAnswered());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AnswerTest,
    ::testing::Values(
        AnswerCase {"OkButton", [](CAlarmPopupDlg* p) { QTest::mouseClick(p->OkButton(), Qt::LeftButton); }},
        AnswerCase {"Escape", [](CAlarmPopupDlg* p) { QTest::keyClick(p, Qt::Key_Escape); }},
        AnswerCase {"Enter", [](CAlarmPopupDlg* p) { QTest::keyClick(p, Qt::Key_Return); }},
        AnswerCase {"CloseBox", [](CAlarmPopupDlg* p) { p->close(); }},
        AnswerCase {"Snooze",
                    [](CAlarmPopupDlg* p) {
                        QTest::mouseClick(p->SnoozeButton(), Qt::LeftButton);
                    }},
        AnswerCase {"AltS", [](CAlarmPopupDlg* p) {
                        p->activateWindow();
                        ASSERT_TRUE(QTest::qWaitForWindowActive(p));
                        // A mnemonic clicks its button a moment later, as a click shows.
                        const QPointer<CAlarmPopupDlg> pWindow(p);
                        QTest::keyClick(p, Qt::Key_S, Qt::AltModifier);
                        QTRY_VERIFY(!pWindow || !pWindow->isVisible());
                    }}),
    [](const auto& testInfo) { return std::string(testInfo.param.pszName); });

// Snooze: the window closes, the alarm is put off ten minutes in the schedule
// and in the settings file, and then rings as it did, sound and window; it
// may be snoozed again. A one-time alarm, off since it rang, rings too.
TEST_F(FiringTest, SnoozeRingsTheSameAlarmTenMinutesLater)
{
    for (const bool bOneTime : {false, true}) {
        SCOPED_TRACE(bOneTime ? "one-time" : "daily");
        OpenBefore(7, 30, 0);
        SetRingUntilAnswered(true);
        SetAlarm(3, bOneTime ? OneTime(1999, 12, 10, 7, 30, "Tea") : Daily(7, 30, "Tea"));
        Tick();
        ASSERT_EQ(OpenPopups().size(), 1);
        const QString strTimeLine = OpenPopups().front()->TimeLine();
        QTest::mouseClick(OpenPopups().front()->SnoozeButton(), Qt::LeftButton);
        EXPECT_TRUE(OpenPopups().isEmpty());
        EXPECT_EQ(Fields(Alarm(3).Snoozed.local), Fields(DateTime {1999, 12, 10, 7, 40, 0}));
        EXPECT_EQ(Alarm(3).Enabled, !bOneTime);
        // Kept at once (written in the background, as after a ring), for a
        // clock killed before it rings.
        QTRY_COMPARE_WITH_TIMEOUT(ParseIni(ReadSettingsFile()).value("ALARM03").value("Snooze"),
                                  QStringLiteral("1999-12-10 07:40:00 +00:00"), 10000);

        m_sounds.clear();
        TickTo(7, 39, 59);
        EXPECT_TRUE(OpenPopups().isEmpty());
        EXPECT_TRUE(m_sounds.empty());
        Tick(10);
        EXPECT_EQ(m_sounds, std::vector {Builtin(9999)});
        ASSERT_EQ(OpenPopups().size(), 1);
        CAlarmPopupDlg* pAgain = OpenPopups().front();
        EXPECT_EQ(pAgain->Message(), QStringLiteral("Tea"));
        EXPECT_EQ(pAgain->TimeLine(), strTimeLine);
        EXPECT_NE(pAgain->SnoozeButton(), nullptr);
        EXPECT_TRUE(m_pClock->firer.IsRingingUntilAnswered());
        EXPECT_FALSE(Alarm(3).IsSnoozed());
        QTRY_COMPARE_WITH_TIMEOUT(ParseIni(ReadSettingsFile()).value("ALARM03").value("Snooze"), QString(), 10000);

        // Again.
        QTest::mouseClick(pAgain->SnoozeButton(), Qt::LeftButton);
        EXPECT_EQ(Fields(Alarm(3).Snoozed.local), Fields(DateTime {1999, 12, 10, 7, 50, 0}));
        CloseClock();
    }
}

} // namespace
