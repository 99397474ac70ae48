// test_ringfaults.cpp - a ringing alarm where it used to fail: Escape held over
// its window, Snooze pressed on a clock asleep, a snooze across the nights the
// clocks change and over a wall clock set, an alarm edited while its window is
// open, an old window left open, a sound longer than the ring, no sound
// server, and snoozed rings in the settings file that the clock cannot have made.
#include "alarmclock.h"
#include "support/inifile.h"
#include "support/pactl.h"
#include "support/stderrcapture.h"
#include "support/zonescope.h"

#include "alarm/alarmfiring.h"
#include "base/snapshot.h"
#include "platform/clientarea.h"
#include "platform/heldkeyguard.h"
#include "platform/soundplayer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <bitset>
#include <optional>
#include <vector>

namespace {

using namespace alarmtest;

// A moment's fields, its offset last, to compare and print.
std::array<int, 7> Fields(const Instant& t)
{
    const DateTime& l = t.local;
    return {l.nYear, l.nMonth, l.nDay, l.nHour, l.nMinute, l.nSecond, t.nUtcOffset};
}

class RingFaultTest : public AlarmClockTest
{
protected:
    void SetUp() override
    {
        AlarmClockTest::SetUp();
        if (!QFile::exists(QStringLiteral(":/wave/9999.wav")))
            GTEST_SKIP() << "the built-in sounds are not built in";
        m_strSavedDir = QDir::currentPath();
        ASSERT_TRUE(m_workDir.isValid());
        QDir::setCurrent(m_workDir.path());
        SoundPlayer::SetObserver([this](const SoundRequest& request) { m_sounds.push_back(request); });
    }

    void TearDown() override
    {
        if (m_pClock)
            m_pClock->controller.StopTicking();
        SoundPlayer::SetObserver(nullptr);
        SoundPlayer::Stop();
        HeldKeyGuard::SetKeySource(nullptr);
        if (!m_strSavedDir.isEmpty())
            QDir::setCurrent(m_strSavedDir);
        AlarmClockTest::TearDown();
    }

    // The clock on Friday 10 December 1999, a tick before the given second,
    // its alarms ringing until answered.
    CClockDlg& OpenBefore(int nHour, int nMinute, int nSecond)
    {
        m_clock.SetTime(1999, 12, 10, nHour, nMinute, nSecond);
        m_clock.Advance(-100);
        CClockDlg& dlg = OpenAlarmClock();
        SetRingUntilAnswered(true);
        return dlg;
    }

    // Ends the test's clock, for a case that opens another.
    void EndClock()
    {
        CloseClock();
        m_pClock = nullptr;
        m_pDlg = nullptr;
    }

    CAlarmPopupDlg* OnlyPopup()
    {
        FlushDeletes();
        const QList<CAlarmPopupDlg*> popups = OpenPopups();
        return popups.size() == 1 ? popups.front() : nullptr;
    }

    QString StoredSnooze(const char* pszSection)
    {
        return ParseIni(ReadSettingsFile()).value(pszSection).value("Snooze");
    }

    std::vector<SoundRequest> m_sounds;
    QTemporaryDir m_workDir;
    QString m_strSavedDir;
};

// ----- a held Escape --------------------------------------------------------

// The keys down as the window system would tell them, set by the test.
std::optional<std::bitset<256>> s_held;
std::optional<std::bitset<256>> FakeHeldKeys() { return s_held; }

// Escape's key code on X (QKeyEvent::nativeScanCode).
constexpr quint32 kEscapeCode = 9;

// An Escape event of the X server's moment nTime.
void SendEscape(QWidget* pTo, QEvent::Type type, quint64 nTime, bool bRepeat)
{
    QKeyEvent key(type, Qt::Key_Escape, Qt::NoModifier, kEscapeCode, 0, 0, QStringLiteral("\x1b"), bRepeat);
    key.setTimestamp(nTime);
    QApplication::sendEvent(pTo, &key);
}

struct HeldKeyCase
{
    const char* pszName;
    bool bTold;      // the clock hears it has the keyboard before the repeats come
    bool bKeysKnown; // the window system tells which keys are down
};

class HeldEscapeTest : public RingFaultTest, public ::testing::WithParamInterface<HeldKeyCase>
{
};

// Escape held 0.8 s on the alarm window closes it, and the server's repeats
// of it then go to the clock: they do not quit it (every later alarm would be
// lost). Let go and pressed again, Escape quits as ever.
TEST_P(HeldEscapeTest, EscapeHeldFromTheAlarmWindowLeavesTheClockRunning)
{
    const HeldKeyCase& c = GetParam();
    HeldKeyGuard::SetKeySource(&FakeHeldKeys);
    s_held = std::bitset<256> {};
    CClockDlg& dlg = OpenBefore(7, 30, 0);
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    SetAlarm(0, Daily(7, 30, "Tea"));
    Tick();
    CAlarmPopupDlg* pPopup = OnlyPopup();
    ASSERT_NE(pPopup, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(pPopup));
    QSignalSpy closed(&dlg, &CClockDlg::closed);

    // Pressed on the alarm window, which answers it.
    SendEscape(pPopup->focusWidget() ? pPopup->focusWidget() : pPopup, QEvent::KeyPress, 1000, false);
    ASSERT_EQ(OnlyPopup(), nullptr);
    // Still down as the clock gets the keyboard back; the server repeats it
    // as a release and a press of one moment, every 30 ms.
    if (c.bKeysKnown)
        s_held->set(kEscapeCode);
    else
        s_held.reset();
    if (c.bTold) {
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }
    QWidget* pTarget = dlg.Client();
    if (dlg.isActiveWindow() && QApplication::focusWidget())
        pTarget = QApplication::focusWidget();
    for (quint64 nTime = 1500; nTime < 1800; nTime += 30) {
        SendEscape(pTarget, QEvent::KeyRelease, nTime, true);
        SendEscape(pTarget, QEvent::KeyPress, nTime, true);
    }
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(dlg.isVisible()) << "the repeats of a held Escape quit the clock";

    // Let go, then pressed again on purpose.
    if (s_held)
        s_held->reset(kEscapeCode);
    SendEscape(pTarget, QEvent::KeyRelease, 1800, false);
    SendEscape(pTarget, QEvent::KeyPress, 5000, false);
    EXPECT_EQ(closed.count(), 1) << "a deliberate Escape quits";
}

INSTANTIATE_TEST_SUITE_P(Ways, HeldEscapeTest,
                         ::testing::Values(HeldKeyCase {"ToldAsTheClockTakesTheKeyboard", true, true},
                                           HeldKeyCase {"RepeatsBeforeTheClockHearsOfTheKeyboard", false, true},
                                           HeldKeyCase {"NoKeyStateFromTheWindowSystem", true, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.pszName); });

// ----- Snooze on a clock asleep ---------------------------------------------

// Minimised, the clock sleeps after a ring and its snapshot stands still:
// Snooze counts from the press all the same, also one pressed after the time
// the old snapshot plus ten minutes would give.
TEST_F(RingFaultTest, SnoozeOnAClockAsleepCountsFromThePress)
{
    for (const int nLateMs : {90000, 16 * 60000}) {
        SCOPED_TRACE(nLateMs);
        OpenBefore(7, 31, 0);
        ClockController& controller = m_pClock->controller;
        controller.StartTicking();
        SetAlarm(0, Daily(7, 31, "Tea"));
        Tick();
        ASSERT_NE(OnlyPopup(), nullptr);
        controller.SetWindowSeen(false);
        for (int i = 0; i < 20 && !controller.IsAsleep(); ++i)
            Tick();
        ASSERT_TRUE(controller.IsAsleep());

        m_clock.Advance(nLateMs);
        const Instant press = InstantOf(FakeClock::now);
        m_sounds.clear();
        QTest::mouseClick(OnlyPopup()->SnoozeButton(), Qt::LeftButton);
        EXPECT_EQ(Fields(Alarm(0).Snoozed), Fields(AddSeconds(press, 600)));
        QTRY_COMPARE_WITH_TIMEOUT(StoredSnooze("ALARM00"),
                                  QString::fromLatin1("1999-12-10 %1:%2:%3 +00:00")
                                      .arg(Alarm(0).Snoozed.local.nHour, 2, 10, QLatin1Char('0'))
                                      .arg(Alarm(0).Snoozed.local.nMinute, 2, 10, QLatin1Char('0'))
                                      .arg(Alarm(0).Snoozed.local.nSecond, 2, 10, QLatin1Char('0')),
                                  10000);
        // The sleep timer's wake-up: nothing rings, and it sleeps until the
        // snoozed ring's second.
        controller.WakeFromSleep();
        EXPECT_TRUE(m_sounds.empty()) << "the snooze rang at once";
        EXPECT_EQ(controller.SleepDelay(), std::optional<std::int64_t>(600000 - FakeClock::now.nMillisecond + 1));
        m_clock.Advance(600000);
        controller.WakeFromSleep();
        EXPECT_EQ(m_sounds.size(), 1u);
        EndClock();
    }
}

// ----- ten minutes of real time ---------------------------------------------

// The fake clock in Europe/Berlin: the local time of a moment as the program
// converts it.
void SetBerlin(std::int64_t nEpochMs)
{
    FakeClock::now = LocalTimeAt(nEpochMs / 1000, static_cast<int>(nEpochMs % 1000));
}

// Snooze on the nights the clocks change: the ring comes ten minutes after the
// press, is kept with the offset of its moment, and the indicator shows the
// time the wall clock will show then.
TEST_F(RingFaultTest, SnoozeAcrossADaylightSavingChangeRingsTenMinutesLater)
{
    if (!ZoneScope::Known("Europe/Berlin"))
        GTEST_SKIP() << "no time zone data (Debian package tzdata)";
    ZoneScope zone("Europe/Berlin");
    const struct
    {
        const char* pszName;
        std::int64_t nPress; // epoch seconds of the ring and of the press
        int nHour, nMinute;  // the alarm, at the press
        const char* pszStored;
        const char* pszIndicator;
    } cases[] = {
        // 02:55 CEST, 31 October 2027: ten minutes on the clock reads 02:05 CET.
        {"autumn", 1824944100, 2, 55, "2027-10-31 02:05:00 +01:00", "Alarm set: 02:05"},
        // 01:55 CET, 28 March 2027: ten minutes on the clock reads 03:05 CEST.
        {"spring", 1806195300, 1, 55, "2027-03-28 03:05:00 +02:00", "Alarm set: 03:05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        SetBerlin(c.nPress * 1000 - 100);
        OpenAlarmClock();
        SetRingUntilAnswered(true);
        ClockController& controller = m_pClock->controller;
        controller.SetInterval(1000);
        SetAlarm(0, Daily(c.nHour, c.nMinute, "Tea"));
        std::int64_t nNowMs = c.nPress * 1000;
        SetBerlin(nNowMs);
        controller.Tick();
        ASSERT_NE(OnlyPopup(), nullptr);
        ASSERT_EQ(controller.Snapshot().Hour(), c.nHour);
        QTest::mouseClick(OnlyPopup()->SnoozeButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(StoredSnooze("ALARM00"), QString::fromLatin1(c.pszStored), 10000);
        EXPECT_EQ(m_pDlg->Indicator().Icon(RingKind::Alarm)->accessibleName(), QString::fromLatin1(c.pszIndicator));

        m_sounds.clear();
        std::optional<std::int64_t> nRang;
        for (int n = 1; n <= 75 * 60 && !nRang; ++n) {
            nNowMs += 1000;
            SetBerlin(nNowMs);
            controller.Tick();
            if (!m_sounds.empty())
                nRang = nNowMs / 1000 - c.nPress;
        }
        EXPECT_EQ(nRang, std::optional<std::int64_t>(600));
        EndClock();
    }
}

// The wall clock set after a Snooze: the ring still comes ten minutes after
// the press, at the time the clock then shows, and the file keeps that.
TEST_F(RingFaultTest, SnoozeOverAWallClockSetRingsTenMinutesAfterThePress)
{
    const struct
    {
        const char* pszName;
        int nSetBy; // seconds
        int nRingHour;
        const char* pszStored;
    } cases[] = {
        {"set back an hour", -3600, 6, "1999-12-10 06:41:00 +00:00"},
        {"set ahead an hour", 3600, 8, "1999-12-10 08:41:00 +00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        OpenBefore(7, 31, 0);
        SetAlarm(0, Daily(7, 31, "Tea"));
        Tick();
        ASSERT_NE(OnlyPopup(), nullptr);
        QTest::mouseClick(OnlyPopup()->SnoozeButton(), Qt::LeftButton);
        ASSERT_EQ(Alarm(0).Snoozed.local.nMinute, 41);
        TickTo(7, 32, 0);
        // Set, with no time passing.
        m_clock.SetTime(1999, 12, 10, 7 + c.nSetBy / 3600, 32, 0);
        FakeClock::wallSetMs += std::int64_t {c.nSetBy} * 1000;
        m_sounds.clear();
        Tick();
        EXPECT_EQ(Fields(Alarm(0).Snoozed), Fields(Instant {DateTime {1999, 12, 10, c.nRingHour, 41, 0}}));
        QTRY_COMPARE_WITH_TIMEOUT(StoredSnooze("ALARM00"), QString::fromLatin1(c.pszStored), 10000);
        TickTo(c.nRingHour, 40, 59);
        EXPECT_TRUE(m_sounds.empty());
        TickTo(c.nRingHour, 41, 0);
        EXPECT_EQ(m_sounds.size(), 1u);
        EndClock();
    }
}

// ----- an alarm edited while its window is open -----------------------------

// The window rang for "Wake up"; the alarm is now "Dentist" at 09:30. Its
// Snooze is greyed and snoozes nothing, so "Dentist" does not ring at 07:40;
// when "Dentist" rings in that window, Snooze stands for it.
TEST_F(RingFaultTest, AWindowWhoseAlarmWasEditedSnoozesNothing)
{
    OpenBefore(7, 30, 0);
    SetAlarm(3, Daily(7, 30, "Wake up"));
    Tick();
    CAlarmPopupDlg* pPopup = OnlyPopup();
    ASSERT_NE(pPopup, nullptr);
    ASSERT_TRUE(pPopup->SnoozeButton()->isEnabled());
    SetAlarm(3, Daily(9, 30, "Dentist"));
    EXPECT_FALSE(pPopup->SnoozeButton()->isEnabled());
    EXPECT_EQ(OnlyPopup(), pPopup) << "the window stays, with what rang";
    EXPECT_EQ(pPopup->Message(), QStringLiteral("Wake up"));
    QTest::mouseClick(pPopup->SnoozeButton(), Qt::LeftButton);
    QTest::keyClick(pPopup, Qt::Key_S, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Alarm(3).IsSnoozed());
    ASSERT_EQ(OnlyPopup(), pPopup);

    m_sounds.clear();
    TickTo(7, 41, 0);
    EXPECT_TRUE(m_sounds.empty());
    EXPECT_TRUE(StoredSnooze("ALARM03").isEmpty());

    // Dentist rings in the window still open: now it stands for that alarm.
    TickTo(9, 30, 0);
    ASSERT_EQ(OnlyPopup(), pPopup);
    EXPECT_EQ(pPopup->Message(), QStringLiteral("Dentist"));
    ASSERT_TRUE(pPopup->SnoozeButton()->isEnabled());
    QTest::mouseClick(pPopup->SnoozeButton(), Qt::LeftButton);
    EXPECT_EQ(Alarm(3).Snoozed.local.nHour, 9);
    EXPECT_EQ(Alarm(3).Snoozed.local.nMinute, 40);
}

// ----- the sound of a ring --------------------------------------------------

// The 07:30 window is left open past its five minutes; OK on the 07:40
// window ends the ring, the old window keeps nothing going.
TEST_F(RingFaultTest, OkOnTheNewestWindowSilencesARingWhoseOlderWindowIsPastItsFiveMinutes)
{
    OpenBefore(7, 30, 0);
    SetAlarm(0, Daily(7, 30, "First"));
    SetAlarm(2, Daily(7, 40, "Third"));
    Tick();
    QPointer<CAlarmPopupDlg> pFirst = OnlyPopup();
    ASSERT_TRUE(pFirst);
    TickTo(7, 40, 0);
    FlushDeletes();
    ASSERT_EQ(OpenPopups().size(), 2);
    CAlarmPopupDlg* pThird = PopupOf(Alarm(2));
    ASSERT_NE(pThird, nullptr);
    EXPECT_TRUE(m_pClock->firer.IsRingingUntilAnswered());
    QTest::mouseClick(pThird->OkButton(), Qt::LeftButton);
    EXPECT_FALSE(m_pClock->firer.IsRingingUntilAnswered());
    EXPECT_FALSE(SoundPlayer::IsPlaying());
    EXPECT_TRUE(pFirst && pFirst->isVisible()) << "the old window stays";
}

// Writes a WAV of 8-bit mono silence at 8 kHz, nSeconds long.
void WriteLongWave(const QString& strPath, int nSeconds)
{
    const QByteArray samples(qsizetype {8000} * nSeconds, '\x80');
    QByteArray wave("RIFF");
    auto put32 = [&wave](quint32 n) { for (int i = 0; i < 4; ++i) wave.append(char((n >> (8 * i)) & 0xFF)); };
    auto put16 = [&wave](quint16 n) { wave.append(char(n & 0xFF)).append(char(n >> 8)); };
    put32(static_cast<quint32>(36 + samples.size()));
    wave.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(8000);
    put16(1);
    put16(8);
    wave.append("data");
    put32(static_cast<quint32>(samples.size()));
    wave.append(samples);
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wave);
}

// A ten-minute alarm.wav is cut at the end of the ring's five minutes, not
// played to its end; the window stays.
TEST_F(RingFaultTest, ASoundLongerThanTheRingStopsAtItsEnd)
{
    WriteLongWave(m_workDir.filePath(QStringLiteral("alarm.wav")), 600);
    OpenBefore(7, 30, 0);
    SetAlarm(0, Daily(7, 30, "Tea"));
    Tick();
    if (!SoundPlayer::IsPlaying())
        GTEST_SKIP() << "no sound server to play on (tests/audio/with-pulse.sh)";
    QTRY_COMPARE_WITH_TIMEOUT(PlaybackStreams().size(), 1, 10000);
    TickTo(7, 34, 59);
    EXPECT_TRUE(SoundPlayer::IsPlaying()) << "within the five minutes";
    TickTo(7, 35, 0);
    EXPECT_FALSE(SoundPlayer::IsPlaying());
    EXPECT_FALSE(m_pClock->firer.IsRingingUntilAnswered());
    QTRY_VERIFY_WITH_TIMEOUT(PlaybackStreams().isEmpty(), 10000);
    EXPECT_NE(OnlyPopup(), nullptr);
}

// Without a sound server a ring's silence is told once, naming the sound as a
// user knows it, not at every repeat; the next ring tells it again. A chosen
// file that is gone as well is told beside it, once too.
TEST_F(RingFaultTest, ARingWithoutASoundServerSaysSoOnce)
{
    const QByteArray savedServer = qgetenv("PULSE_SERVER");
    const bool bHadServer = qEnvironmentVariableIsSet("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(m_workDir.filePath(QStringLiteral("no-server"))));
    const QString strFile = m_workDir.filePath(QStringLiteral("alarm.wav"));
    const QString strGone = m_workDir.filePath(QStringLiteral("gone.ogg"));
    const struct
    {
        const char* pszName;
        bool bFile;
        std::string strChosen;
        QStringList told;
    } cases[] = {
        {"the built-in sound", false, {}, {QStringLiteral(": the built-in alarm sound could not be played: ")}},
        {"a file of the user's", true, {}, {QStringLiteral(": the sound file %1 could not be played: ").arg(strFile)}},
        {"a chosen file that is gone, then alarm.wav",
         true,
         strGone.toStdString(),
         {QStringLiteral(": the sound file %1 could not be played: there is no such file").arg(strGone),
          QStringLiteral(": the sound file %1 could not be played: ").arg(strFile)}},
    };
    OpenBefore(7, 30, 0);
    int nMinute = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        if (c.bFile)
            WriteLongWave(strFile, 1);
        AlarmSettings alarm = Daily(7, nMinute, "Tea");
        alarm.ChosenSound = c.strChosen;
        SetAlarm(nMinute - 30, alarm);
        m_sounds.clear();
        StderrCapture capture;
        TickTo(7, nMinute, 0);
        // Two repeats, each after the pause that follows a sound over at once.
        const std::size_t nRequests = 3 * static_cast<std::size_t>(c.told.size());
        QTRY_VERIFY_WITH_TIMEOUT(m_sounds.size() >= nRequests, 20000);
        const QStringList lines = capture.Lines().filter(QStringLiteral("could not be played"));
        ASSERT_EQ(lines.size(), c.told.size()) << lines.join(QLatin1Char('\n')).toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].contains(c.told[i])) << lines[i].toStdString();
        QTest::mouseClick(PopupOf(Alarm(nMinute - 30))->OkButton(), Qt::LeftButton);
        ++nMinute;
    }
    EndClock();
    if (bHadServer)
        qputenv("PULSE_SERVER", savedServer);
    else
        qunsetenv("PULSE_SERVER");
}

// ----- snoozed rings in the settings file -----------------------------------

// Only a snoozed ring the clock can have made is kept: none rings on a line
// without a reminder (a bell with no window), and none arms the wake-up for
// a moment far ahead. An older version's form is taken and written anew.
TEST_F(RingFaultTest, SnoozedRingsTheClockCannotHaveMadeAreDroppedAtTheStart)
{
    WriteSettingsFile("[OPTION]\nRingUntilAnswered=1\n"
                      "[ALARM05]\nEnabled=0\nSnooze=2026-12-16 09:59:00 +00:00\n"
                      "[ALARM06]\nEnabled=1\nFreq=1\nHour=7\nMinute=30\nRem=Tea\nSnooze=2099-01-01 07:40:00 +00:00\n"
                      "[ALARM07]\nEnabled=1\nFreq=1\nHour=9\nMinute=55\nRem=Cake\nSnooze=2026-12-16 10:04:30\n");
    m_clock.SetTime(2026, 12, 16, 10, 0, 0);
    OpenAlarmClock();
    Tick();
    EXPECT_TRUE(m_sounds.empty()) << "a bell with no window";
    EXPECT_TRUE(OpenPopups().isEmpty());
    EXPECT_FALSE(Alarm(5).IsSnoozed());
    EXPECT_FALSE(Alarm(6).IsSnoozed());
    EXPECT_EQ(Fields(Alarm(7).Snoozed), Fields(Instant {DateTime {2026, 12, 16, 10, 4, 30}}));
    EXPECT_EQ(m_pDlg->Indicator().Icon(RingKind::Alarm)->accessibleName(), QStringLiteral("Alarm set: 10:04"));
    if (m_pClock->controller.Wake().IsAvailable()) {
        m_pClock->controller.StartTicking();
        EXPECT_EQ(m_pClock->controller.Wake().ArmedAt(), std::optional<std::int64_t>(UtcSeconds(Alarm(7).Snoozed)));
    }
    EndClock();
    const IniMap written = ParseIni(ReadSettingsFile());
    EXPECT_EQ(written.value("ALARM05").value("Snooze"), QString());
    EXPECT_EQ(written.value("ALARM06").value("Snooze"), QString());
    EXPECT_EQ(written.value("ALARM07").value("Snooze"), QStringLiteral("2026-12-16 10:04:30 +00:00"));
}

} // namespace
