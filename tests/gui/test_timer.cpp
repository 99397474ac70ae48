// test_timer.cpp - the timer as a person uses it: Ctrl+T and its dialog
// (defaults, ranges, Stop and Restart), its ring (sound, window, Snooze),
// the settings file that keeps it across a restart, the requests of the
// command line, and the clock asleep or suspended meanwhile.
#include "alarmclock.h"
#include "soundgen/soundwriter.h"
#include "support/inifile.h"

#include "alarm/alarmfiring.h"
#include "alarm/timerdlg.h"
#include "app/timerrequest.h"
#include "base/clocksource.h"
#include "platform/soundchooser.h"
#include "platform/soundplayer.h"
#include "platform/updown.h"
#include "platform/waketimer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using namespace alarmtest;

// Runs the clock on a fake time and uses its timer through the dialog, the commands, the settings
// file and the command-line requests. A typical test opens the clock at 07:30:00, starts a
// countdown, sets the fake time and calls Tick so that a check pass sees it, then looks at the
// schedule's timer, the open popups, the recorded sounds or the stored keys. The dialog is modal,
// so the code that drives it has to be queued before the dialog opens. The fixture works in a
// temporary directory and listens to the sound player for the length of each test.
class TimerTest : public AlarmClockTest
{
protected:
    void SetUp() override
    {
        AlarmClockTest::SetUp();
        // Kept before the directory changes, so TearDown can go back even when the check below
        // ends SetUp early.
        m_strSavedDir = QDir::currentPath();
        ASSERT_TRUE(m_workDir.isValid());
        QDir::setCurrent(m_workDir.path());
        SoundPlayer::SetObserver([this](const SoundRequest& request) {
            // The id is recorded for every request, whatever its kind, and the path in addition
            // when a file is played. Tests compare the whole list, so an extra sound fails them as
            // well as a missing one.
            m_sounds.push_back(request.nResourceId);
            if (request.kind == SoundRequest::Kind::File)
                m_files.push_back(request.strPath);
        });
    }

    void TearDown() override
    {
        // The observer holds this fixture's address, so it must be gone before the fixture is
        // destroyed.
        SoundPlayer::SetObserver(nullptr);
        // Done before m_workDir's destructor removes the directory, so the process is not left
        // standing in a deleted one.
        if (!m_strSavedDir.isEmpty())
            QDir::setCurrent(m_strSavedDir);
        AlarmClockTest::TearDown();
    }

    // The clock at 07:30:00 on Wednesday 16 December 2026.
    CClockDlg& OpenAt730()
    {
        // Set before the clock opens, so that its start already sees this time.
        m_clock.SetTime(2026, 12, 16, 7, 30, 0);
        return OpenAlarmClock();
    }

    const Countdown& Timer() { return Schedule().Table().Timer(); }
    // Counted against the fake time, so the result is exact as long as a test does not move it.
    std::int64_t SecondsLeft() { return Timer().SecondsLeft(InstantOf(FakeClock::now)); }

    // Opens the timer dialog as Settings > Timer... does; drive runs inside it.
    void WithTimerDialog(const std::function<void(CTimerDlg&)>& drive)
    {
        // Triggering the action returns only after the modal dialog has closed. The zero timer is
        // therefore started first and fires inside the dialog's own event loop. Should no dialog
        // be open, the ASSERT leaves only the lambda, and bDriven staying false reports it
        // afterwards.
        bool bDriven = false;
        QTimer::singleShot(0, m_pDlg, [&] {
            auto* pDlg = qobject_cast<CTimerDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(pDlg, nullptr) << "no timer dialog open";
            bDriven = true;
            drive(*pDlg);
            // drive may have closed the dialog already with Start, Stop or Cancel; if not, it is
            // closed here, or trigger() would not return.
            if (pDlg->isVisible())
                pDlg->reject();
        });
        m_pClock->commands.Actions().pTimer->trigger();
        EXPECT_TRUE(bDriven);
    }

    // A key of the COUNTDOWN section as the file holds it; a ring writes it
    // in the background, so it is waited for.
    QString StoredTimer(const char* pszKey) const
    {
        // The file is read afresh at each call. An absent section or key gives an empty string,
        // which the tests take as "no timer stored".
        return ParseIni(ReadSettingsFile()).value(QStringLiteral("COUNTDOWN")).value(QString::fromLatin1(pszKey));
    }
    bool StoredTimerBecomes(const char* pszKey, const QString& value) const
    {
        // Polls for up to ten seconds of real time and keeps the event loop running, so that a
        // write still under way can finish.
        return QTest::qWaitFor([&] { return StoredTimer(pszKey) == value; }, 10000);
    }

    // Types text over what the field holds.
    static void Type(CTimerDlg& dlg, const char* pszName, const QString& text)
    {
        // The old text is deleted by a key of its own, because keyClicks with an empty text types
        // nothing and would leave the selection in place. The refused case with two empty fields
        // depends on this.
        auto* pField = dlg.Control<QLineEdit>(pszName);
        pField->setFocus();
        pField->selectAll();
        QTest::keyClick(pField, Qt::Key_Delete);
        QTest::keyClicks(pField, text);
    }
    static QString Text(CTimerDlg& dlg, const char* pszName) { return dlg.Control<QLineEdit>(pszName)->text(); }
    static void Click(CTimerDlg& dlg, const char* pszName)
    {
        QTest::mouseClick(dlg.Control<QPushButton>(pszName), Qt::LeftButton);
    }

    // One entry per request, in the order they were made; m_files below gets only the paths of
    // chosen files.
    std::vector<int> m_sounds;
    QStringList m_files;
    QTemporaryDir m_workDir;
    QString m_strSavedDir;
};

// "Ctrl+T, 10, Enter" on the clock's window: a ten-minute timer runs.
TEST_F(TimerTest, CtrlTTenEnterStartsATenMinuteTimer)
{
    for (const bool bRound : {false, true}) {
        SCOPED_TRACE(bRound ? "the round window, no menu bar" : "the rectangular window");
        // Written before the clock opens, because the option has to be there when it reads its
        // settings.
        WriteSettingsFile(bRound ? "[OPTION]\nRound=1\n" : "");
        CClockDlg& dlg = OpenAt730();
        dlg.show();
        // A shortcut is delivered only in the active window, so the key must wait for that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        bool bTyped = false;
        // Queued before Ctrl+T is sent, since keyClick does not return while the modal dialog is
        // open.
        QTimer::singleShot(0, &dlg, [&] {
            auto* pTimer = qobject_cast<CTimerDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(pTimer, nullptr) << "Ctrl+T opened no timer dialog";
            ASSERT_NE(pTimer->focusWidget(), nullptr);
            EXPECT_EQ(pTimer->focusWidget()->objectName(), QStringLiteral("minutes"));
            // The minutes are selected when the dialog opens, so these keys replace them, and
            // Return then presses the default button.
            QTest::keyClicks(pTimer->focusWidget(), QStringLiteral("10"));
            QTest::keyClick(pTimer->focusWidget(), Qt::Key_Return);
            bTyped = true;
            if (pTimer->isVisible())
                pTimer->reject();
        });
        QTest::keyClick(dlg.focusWidget() ? dlg.focusWidget() : &dlg, Qt::Key_T, Qt::ControlModifier);
        EXPECT_TRUE(bTyped);
        ASSERT_TRUE(Timer().IsRunning());
        EXPECT_EQ(SecondsLeft(), 600);
        EXPECT_EQ(Timer().Reminder, "Timer");
        // Closed in each pass, so the round window starts from its own settings file and without
        // the first timer.
        CloseClock();
    }
}

// The menus hold it after Chime (see the window's tests); Ctrl+T is its key.
TEST_F(TimerTest, ItsCommandIsTimerWithCtrlT)
{
    OpenAt730();
    QAction* pTimer = m_pClock->commands.Actions().pTimer;
    EXPECT_EQ(pTimer->text(), QStringLiteral("&Timer..."));
    EXPECT_EQ(pTimer->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
}

TEST_F(TimerTest, TheDialogOffersTenMinutesFirstThenTheLastLengthWithinItsRanges)
{
    OpenAt730();
    WithTimerDialog([&](CTimerDlg& dlg) {
        EXPECT_EQ(Text(dlg, "minutes"), QStringLiteral("10"));
        EXPECT_EQ(Text(dlg, "seconds"), QStringLiteral("0"));
        EXPECT_EQ(Text(dlg, "reminder"), QStringLiteral("Timer"));
        auto* pMinutes = dlg.Control<QLineEdit>("minutes");
        EXPECT_EQ(pMinutes->selectedText(), QStringLiteral("10")) << "typing replaces the minutes";
        EXPECT_TRUE(dlg.Control<QPushButton>("ok")->isDefault());
        EXPECT_EQ(dlg.Control<QPushButton>("ok")->text(), QStringLiteral("&Start"));
        // isVisibleTo asks whether the button is hidden within the dialog, without depending on
        // the dialog itself being on the screen.
        EXPECT_FALSE(dlg.Control<QPushButton>("stop")->isVisibleTo(&dlg)) << "nothing runs to stop";
        EXPECT_EQ(dlg.TimeLeftText(), QString());
        // The spin controls' ranges, as screen readers are told them too.
        const UpDownControl* pMinutesSpin = dlg.Control<UpDownControl>("minutesSpin");
        const UpDownControl* pSecondsSpin = dlg.Control<UpDownControl>("secondsSpin");
        EXPECT_EQ((std::array {pMinutesSpin->Lower(), pMinutesSpin->Upper()}), (std::array {0, 999}));
        EXPECT_EQ((std::array {pSecondsSpin->Lower(), pSecondsSpin->Upper()}), (std::array {0, 59}));
        // 1:30 with the reminder "Tea".
        Type(dlg, "minutes", QStringLiteral("1"));
        Type(dlg, "seconds", QStringLiteral("30"));
        Type(dlg, "reminder", QStringLiteral("Tea"));
        // Return in a text field presses the default button, so this starts the timer just as a
        // click on Start would.
        QTest::keyClick(dlg.Control<QLineEdit>("reminder"), Qt::Key_Return);
    });
    ASSERT_TRUE(Timer().IsRunning());
    EXPECT_EQ(SecondsLeft(), 90);
    EXPECT_EQ(Timer().Reminder, "Tea");

    // It rings; the next time the dialog offers 1:30 and "Timer" again.
    while (Timer().IsRunning())
        Tick();
    // The length carries over to the next timer, but the reminder goes back to its default.
    WithTimerDialog([&](CTimerDlg& dlg) {
        EXPECT_EQ(Text(dlg, "minutes"), QStringLiteral("1"));
        EXPECT_EQ(Text(dlg, "seconds"), QStringLiteral("30"));
        EXPECT_EQ(Text(dlg, "reminder"), QStringLiteral("Timer"));
        // Typed minutes are whole minutes: the seconds go to 0.
        QTest::keyClicks(dlg.focusWidget(), QStringLiteral("5"));
        // The 5 replaced the selected 1. The seconds had not been edited since the dialog opened,
        // so the 30 offered from the last timer does not turn five minutes into 5:30.
        EXPECT_EQ(Text(dlg, "seconds"), QStringLiteral("0"));
        // Seconds set, then minutes typed: the seconds stay.
        Type(dlg, "seconds", QStringLiteral("15"));
        Type(dlg, "minutes", QStringLiteral("2"));
        // Once the seconds have been entered by hand, typing minutes leaves them alone, whichever
        // order the user fills the fields in.
        EXPECT_EQ(Text(dlg, "seconds"), QStringLiteral("15"));
        // The arrows step within the range and wrap at its ends.
        auto* pSeconds = dlg.Control<QLineEdit>("seconds");
        // Up at 59 goes round to 0 and does not carry into the minutes; below, Down at 0 goes
        // round to 999.
        Type(dlg, "seconds", QStringLiteral("59"));
        QTest::keyClick(pSeconds, Qt::Key_Up);
        EXPECT_EQ(pSeconds->text(), QStringLiteral("0"));
        auto* pMinutes = dlg.Control<QLineEdit>("minutes");
        Type(dlg, "minutes", QStringLiteral("0"));
        QTest::keyClick(pMinutes, Qt::Key_Down);
        EXPECT_EQ(pMinutes->text(), QStringLiteral("999"));
        Click(dlg, "cancel");
    });
    EXPECT_FALSE(Timer().IsRunning()) << "Cancel starts nothing";
}

TEST_F(TimerTest, ALengthOutsideItsRangeWarnsAndStartsNothing)
{
    OpenAt730();
    const struct
    {
        // In turn: no length at all, minutes above 999, seconds above 59, a negative number,
        // letters, and empty fields. A zero in one field alone is allowed, as the cases that start
        // show.
        const char* pszMinutes;
        const char* pszSeconds;
    } refused[] = {{"0", "0"}, {"1000", "0"}, {"10", "60"}, {"-1", "30"}, {"ten", "0"}, {"", ""}};
    for (const auto& r : refused) {
        SCOPED_TRACE(std::string(r.pszMinutes) + ":" + r.pszSeconds);
        // Cleared for each case, so the comparison below demands exactly one warning from this
        // one.
        m_warnings.clear();
        WithTimerDialog([&](CTimerDlg& dlg) {
            Type(dlg, "minutes", QString::fromLatin1(r.pszMinutes));
            Type(dlg, "seconds", QString::fromLatin1(r.pszSeconds));
            Click(dlg, "ok");
            EXPECT_TRUE(dlg.isVisible()) << "the dialog stays open";
            // The focus goes to the minutes even when the seconds are at fault, as with 10:60.
            EXPECT_EQ(dlg.focusWidget(), dlg.Control<QLineEdit>("minutes"));
        });
        EXPECT_EQ(m_warnings, QStringList {QStringLiteral("Invalid Time Input")});
        EXPECT_FALSE(Timer().IsRunning());
    }
    // The ends of the range start.
    for (const auto& [pszMinutes, pszSeconds, nSeconds] :
         {std::tuple {"0", "1", 1}, std::tuple {"999", "59", 59999}}) {
        // In the second pass the one-second timer of the first is still running, so OK acts as a
        // restart and the new length replaces it: 999 * 60 + 59 = 59999.
        WithTimerDialog([&](CTimerDlg& dlg) {
            Type(dlg, "minutes", QString::fromLatin1(pszMinutes));
            Type(dlg, "seconds", QString::fromLatin1(pszSeconds));
            Click(dlg, "ok");
        });
        EXPECT_EQ(SecondsLeft(), nSeconds);
    }
}

TEST_F(TimerTest, WhileItRunsTheDialogShowsTheTimeLeftWithStopAndRestart)
{
    OpenAt730();
    m_pClock->commands.StartTimer(600, "Tea");
    m_clock.SetTime(2026, 12, 16, 7, 30, 19);
    WithTimerDialog([&](CTimerDlg& dlg) {
        // 600 - 19 = 581 seconds, which is 9:41.
        EXPECT_EQ(dlg.TimeLeftText(), QStringLiteral("Time left: 09:41"));
        EXPECT_EQ(Text(dlg, "minutes"), QStringLiteral("10")) << "its own length, to restart it";
        EXPECT_EQ(Text(dlg, "reminder"), QStringLiteral("Tea"));
        EXPECT_TRUE(dlg.Control<QPushButton>("stop")->isVisibleTo(&dlg));
        EXPECT_EQ(dlg.Control<QPushButton>("ok")->text(), QStringLiteral("&Restart"));
        m_clock.SetTime(2026, 12, 16, 7, 31, 0);
        // Called directly, because setting the fake time alone does not refresh the open dialog.
        dlg.UpdateTimeLeft();
        EXPECT_EQ(dlg.TimeLeftText(), QStringLiteral("Time left: 09:00"));
        Click(dlg, "stop");
    });
    EXPECT_FALSE(Timer().IsRunning());
    EXPECT_EQ(StoredTimer("End"), QString()) << "stopped in the file too";

    // Restart: the fields' length from now, in place of the one that ran.
    m_pClock->commands.StartTimer(600, "Tea");
    m_clock.SetTime(2026, 12, 16, 7, 35, 0);
    WithTimerDialog([&](CTimerDlg& dlg) {
        // The fake time stood at 07:31:00 when this timer started, so it ends at 07:41:00, and
        // 6:00 remain at 07:35:00.
        EXPECT_EQ(dlg.TimeLeftText(), QStringLiteral("Time left: 06:00"));
        Click(dlg, "ok");
    });
    // Counted from the press at 07:35:00, so the end moves to 07:45:00, which the next dialog
    // waits for.
    EXPECT_EQ(SecondsLeft(), 600);
    EXPECT_EQ(Timer().Reminder, "Tea");

    // It rings while the dialog is open: the dialog offers a new start.
    WithTimerDialog([&](CTimerDlg& dlg) {
        EXPECT_TRUE(dlg.Control<QPushButton>("stop")->isVisibleTo(&dlg));
        // The tick at 07:44:59 leaves the timer running. The one at 07:45:00 rings it, and the
        // dialog has to change its buttons and clear the time left without being opened again.
        m_clock.SetTime(2026, 12, 16, 7, 44, 59);
        Tick();
        m_clock.SetTime(2026, 12, 16, 7, 45, 0);
        Tick();
        EXPECT_FALSE(Timer().IsRunning());
        EXPECT_FALSE(dlg.Control<QPushButton>("stop")->isVisibleTo(&dlg));
        EXPECT_EQ(dlg.Control<QPushButton>("ok")->text(), QStringLiteral("&Start"));
        EXPECT_EQ(dlg.TimeLeftText(), QString());
    });
}

// At its second it rings as an alarm does: the alarm's sound, its window
// with the reminder and its length, the alarm icon's blink.
TEST_F(TimerTest, RingsAtItsSecondWithTheAlarmsSoundAndAWindowOfItsOwn)
{
    OpenAt730();
    // Started 600 ms into the second, yet it counts from the whole second, so it rings at
    // 07:31:30.000 and not at 07:31:30.600.
    m_clock.SetTime(2026, 12, 16, 7, 30, 0, 600);
    m_pClock->commands.StartTimer(90, "Tea"); // from 07:30:00: 07:31:30
    m_clock.SetTime(2026, 12, 16, 7, 31, 29, 800);
    Tick();
    EXPECT_TRUE(OpenPopups().isEmpty()) << "not before its second";
    // No time is set between the two ticks: Tick moves the fake time on by itself, and this one
    // reaches 07:31:30.
    Tick();
    const QList<CAlarmPopupDlg*> popups = OpenPopups();
    ASSERT_EQ(popups.size(), 1);
    EXPECT_EQ(popups[0], m_pClock->firer.TimerPopup());
    EXPECT_EQ(popups[0]->windowTitle(), QStringLiteral("Timer - TONDORA"));
    // The line shows the length that was set, not the time of day.
    EXPECT_EQ(popups[0]->TimeLine(), QStringLiteral("Timer 01:30"));
    EXPECT_EQ(popups[0]->Message(), QStringLiteral("Tea"));
    EXPECT_EQ(m_sounds, std::vector<int> {kAlarmSoundId});
    EXPECT_GT(m_pClock->controller.Ring(RingKind::Alarm), 0) << "the alarm icon blinks";
    EXPECT_FALSE(Timer().IsRunning());
    EXPECT_EQ(popups[0]->SnoozeButton(), nullptr) << "Snooze only when ringing until answered";
    QTest::keyClick(popups[0], Qt::Key_Return);
    // The closed window is deleted later by the event loop. The deletion is carried out here, so
    // that TimerPopup can be checked for null.
    FlushDeletes();
    EXPECT_EQ(m_pClock->firer.TimerPopup(), nullptr);
}

// With "Ring until answered", its window snoozes it; a timer started anew
// meanwhile greys the Snooze of the old window, which would put it off.
TEST_F(TimerTest, RingingUntilAnsweredItSnoozesLikeAnAlarm)
{
    OpenAt730();
    // Has to be on before the ring, because the popup has a Snooze button only in this mode.
    SetRingUntilAnswered(true);
    m_pClock->commands.StartTimer(60, "Tea");
    m_clock.SetTime(2026, 12, 16, 7, 31, 0);
    Tick();
    CAlarmPopupDlg* pPopup = m_pClock->firer.TimerPopup();
    ASSERT_NE(pPopup, nullptr);
    ASSERT_NE(pPopup->SnoozeButton(), nullptr);
    EXPECT_TRUE(m_pClock->firer.IsRingingUntilAnswered());
    // Pressed 20 seconds into the ring, to show that the ten minutes run from the press to
    // 07:41:20 and not from the old end at 07:31:00.
    m_clock.SetTime(2026, 12, 16, 7, 31, 20);
    QTest::mouseClick(pPopup->SnoozeButton(), Qt::LeftButton);
    FlushDeletes();
    ASSERT_TRUE(Timer().IsRunning());
    EXPECT_EQ(SecondsLeft(), 600) << "ten minutes after the press";
    EXPECT_TRUE(StoredTimerBecomes("End", QStringLiteral("2026-12-16 07:41:20 +00:00"))) << StoredTimer("End").toStdString();

    m_clock.SetTime(2026, 12, 16, 7, 41, 20);
    Tick();
    pPopup = m_pClock->firer.TimerPopup();
    ASSERT_NE(pPopup, nullptr);
    // Snoozing moves the end but leaves the Length of 60 seconds, so the line does not say 10:00.
    EXPECT_EQ(pPopup->TimeLine(), QStringLiteral("Timer 01:00")) << "still its own length";
    m_pClock->commands.StartTimer(300, "Oven");
    // The old popup is still open while another timer runs. A click on its disabled button does
    // nothing, so the 300 seconds stay as they are.
    EXPECT_FALSE(pPopup->SnoozeButton()->isEnabled());
    QTest::mouseClick(pPopup->SnoozeButton(), Qt::LeftButton);
    EXPECT_EQ(SecondsLeft(), 300) << "the new timer is not put off";
    pPopup->reject();
}

// Ringing until answered while its dialog is open: Play there takes the
// ring's place, and Stop gives the ring its sound back after the pause, for as
// long as its window stays unanswered.
TEST_F(TimerTest, PlayAndStopInItsDialogLeaveTheRingRepeating)
{
    OpenAt730();
    SetRingUntilAnswered(true);
    m_pClock->commands.StartTimer(60, "Tea");
    m_clock.SetTime(2026, 12, 16, 7, 31, 0);
    Tick();
    ASSERT_NE(m_pClock->firer.TimerPopup(), nullptr);
    ASSERT_EQ(m_sounds, std::vector<int> {9999}) << "the ring's bell";
    WithTimerDialog([&](CTimerDlg& dlg) {
        auto* pPlay = dlg.Control<QPushButton>("playSound");
        QTest::mouseClick(pPlay, Qt::LeftButton);
        // Skipping returns from this lambda only. The dialog is then closed by WithTimerDialog,
        // and the checks after it still run.
        if (!SoundPlayer::IsPlaying())
            GTEST_SKIP() << "no sound server to play on (tests/audio/with-pulse.sh)";
        ASSERT_EQ(pPlay->text(), QStringLiteral("Sto&p"));
        QTest::mouseClick(pPlay, Qt::LeftButton);
        ASSERT_EQ(pPlay->text(), QStringLiteral("&Play"));
        // Counted after Stop, so the sound of Play itself cannot pass for the ring coming back.
        // The wait is in real time, up to ten seconds.
        const std::size_t nBefore = m_sounds.size();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_sounds.size() > nBefore; }, 10000)) << "the ring stayed silent";
        EXPECT_TRUE(SoundPlayer::IsPlaying());
    });
    EXPECT_TRUE(m_pClock->firer.IsRingingUntilAnswered());
    // Closing the popup answers the ring, which would otherwise go on repeating.
    m_pClock->firer.TimerPopup()->reject();
    FlushDeletes();
}

// Its sound is chosen in its dialog as an alarm's is: Cancel drops it, Start
// keeps it (COUNTDOWN/Sound), the ring plays it, and the next timer, one from
// the command line too, has it still.
TEST_F(TimerTest, ItsSoundIsChosenInItsDialogAndRings)
{
    // No portal here: the chooser is Qt's own dialog.
    SoundChooser::SetPortalForTests(false);
    struct Restore
    {
        // A destructor, so that the override is taken back even when an ASSERT leaves the test
        // early.
        ~Restore() { SoundChooser::SetPortalForTests(std::nullopt); }
    } restore;
    // The file has to exist before the file dialog can select it, and the space in its name checks
    // that the path comes through the settings file whole.
    const QString strTone = m_workDir.filePath(QStringLiteral("kitchen bell.flac"));
    ASSERT_TRUE(WriteTone(QFile::encodeName(strTone).toStdString(), SoundKind::Flac, 22050, 1, 0.5));
    const auto soundName = [](CTimerDlg& dlg) { return dlg.Control<QLabel>("soundName")->text(); };
    const auto choose = [&](CTimerDlg& dlg) {
        Click(dlg, "chooseSound");
        auto* pMenu = dlg.findChild<QMenu*>(QStringLiteral("soundMenu"));
        ASSERT_NE(pMenu, nullptr);
        // The menu and, after it, the file dialog may appear only some time after the input, so
        // both are polled for.
        QTRY_VERIFY(pMenu->isVisible());
        QTest::keyClick(pMenu, Qt::Key_Return); // Choose a File...
        QFileDialog* pFiles = nullptr;
        // The assignment is part of the polled condition: the search is repeated until the dialog
        // exists and is visible, and pFiles then points to it.
        QTRY_VERIFY((pFiles = dlg.findChild<QFileDialog*>(QStringLiteral("soundFileDialog"))) && pFiles->isVisible());
        pFiles->selectFile(strTone);
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(pFiles)->accept();
        EXPECT_EQ(soundName(dlg), QStringLiteral("kitchen bell.flac"));
    };
    OpenAt730();
    WithTimerDialog([&](CTimerDlg& dlg) {
        EXPECT_EQ(soundName(dlg), QStringLiteral("Bell"));
        choose(dlg);
        Click(dlg, "cancel");
    });
    EXPECT_EQ(Timer().ChosenSound, "");
    WithTimerDialog([&](CTimerDlg& dlg) {
        EXPECT_EQ(soundName(dlg), QStringLiteral("Bell")) << "Cancel dropped it";
        choose(dlg);
        Type(dlg, "minutes", QStringLiteral("1"));
        Click(dlg, "ok");
    });
    ASSERT_TRUE(Timer().IsRunning());
    EXPECT_EQ(Timer().ChosenSound, strTone.toStdString());
    EXPECT_TRUE(StoredTimerBecomes("Sound", strTone)) << StoredTimer("Sound").toStdString();

    m_clock.SetTime(2026, 12, 16, 7, 31, 0);
    Tick();
    ASSERT_NE(m_pClock->firer.TimerPopup(), nullptr);
    // Exactly one file was played: choosing it twice in the dialog made no sound request for it.
    EXPECT_EQ(m_files, QStringList {strTone});
    m_pClock->firer.TimerPopup()->reject();
    FlushDeletes();

    // Emptied, so that the next comparison sees the second ring alone.
    m_files.clear();
    // The request carries only a length and a reminder. The sound therefore has to come from what
    // the last Start kept.
    ASSERT_TRUE(CarryOutTimerRequest(m_pClock->commands, QByteArrayLiteral("timer 30 Tea\n")).has_value());
    m_clock.SetTime(2026, 12, 16, 7, 31, 30);
    Tick();
    ASSERT_NE(m_pClock->firer.TimerPopup(), nullptr);
    EXPECT_EQ(m_files, QStringList {strTone}) << "the command line's timer keeps it";
    m_pClock->firer.TimerPopup()->reject();
    FlushDeletes();
    WithTimerDialog([&](CTimerDlg& dlg) { EXPECT_EQ(soundName(dlg), QStringLiteral("kitchen bell.flac")); });
}

// Closed with 4:00 left, started again after its end: it rings once, at the
// start. A damaged or absurd stored timer is dropped.
TEST_F(TimerTest, ItOutlivesTheClockAndRingsOnceAtAStartAfterItsEnd)
{
    OpenAt730();
    m_pClock->commands.StartTimer(600, "Tea");
    m_clock.SetTime(2026, 12, 16, 7, 36, 0);
    Tick();
    CloseClock();
    // The end is stored as a moment with its zone offset, not as the time left, so it stays right
    // while the clock is closed.
    EXPECT_EQ(StoredTimer("End"), QStringLiteral("2026-12-16 07:40:00 +00:00"));
    EXPECT_EQ(StoredTimer("Rem"), QStringLiteral("Tea"));
    EXPECT_EQ(StoredTimer("Length"), QStringLiteral("10:00"));

    m_clock.SetTime(2026, 12, 16, 7, 45, 0);
    OpenAlarmClock();
    // The end passed five minutes before this start. The timer is still loaded as running, so that
    // the ordinary check pass rings it.
    ASSERT_TRUE(Timer().IsRunning()) << "its end has come: it waits for the first pass";
    Tick(10); // the next second's pass
    ASSERT_EQ(OpenPopups().size(), 1);
    EXPECT_EQ(OpenPopups()[0]->Message(), QStringLiteral("Tea"));
    // Three more seconds at ten ticks each, in which a ring that was not recorded as done would
    // come again.
    for (int i = 0; i < 30; ++i)
        Tick();
    EXPECT_EQ(OpenPopups().size(), 1) << "once";
    EXPECT_TRUE(StoredTimerBecomes("End", QString())) << "its ring is kept at once";
    CloseClock();

    // Each field falls back by itself: a bad End stops the timer but keeps the reminder, a missing
    // or bad Length gives 600, and a missing or empty reminder gives "Timer". 08:50 at +01:00 is
    // 07:50 at +00:00, five minutes ahead, so that timer runs. A length of 1000:00 is past the
    // limit of 999:59, and a reminder of 40 characters is cut to 32.
    const struct
    {
        const char* pszName;
        const char* pszSection;
        bool bRuns;
        int nLength;
        const char* pszReminder;
    } stored[] = {
        {"kept", "End=2026-12-16 07:50:00 +00:00\nRem=Oven\nLength=20:00\n", true, 1200, "Oven"},
        {"in another zone's offset", "End=2026-12-16 08:50:00 +01:00\nRem=Oven\n", true, 600, "Oven"},
        {"a year ahead", "End=2027-12-16 07:50:00 +00:00\nRem=Oven\n", false, 600, "Oven"},
        {"no moment", "End=tomorrow\nRem=Oven\nLength=abc\n", false, 600, "Oven"},
        {"no date", "End=2026-02-30 07:50:00 +00:00\n", false, 600, "Timer"},
        {"a length out of range", "Length=1000:00\nRem=\n", false, 600, "Timer"},
        {"a long reminder", "End=2026-12-16 07:50:00 +00:00\nRem=1234567890123456789012345678901234567890\n", true, 600,
         "12345678901234567890123456789012"},
        {"more than a day ago", "End=2026-12-15 07:40:00 +00:00\nRem=Oven\n", true, 600, "Oven"},
    };
    for (const auto& s : stored) {
        SCOPED_TRACE(s.pszName);
        WriteSettingsFile(QByteArray("[COUNTDOWN]\n") + s.pszSection);
        m_clock.SetTime(2026, 12, 16, 7, 45, 0);
        OpenAlarmClock();
        // The timer of more than a day ago counts as running here too; it is the pass in the ticks
        // below that has to let it go without a popup.
        EXPECT_EQ(Timer().IsRunning(), s.bRuns);
        EXPECT_EQ(Timer().Length, s.nLength);
        EXPECT_EQ(Timer().Reminder, s.pszReminder);
        Tick(10);
        EXPECT_TRUE(OpenPopups().isEmpty()) << "nothing rings that is not due, or over a day late";
        CloseClock();
    }
}

// A clock nobody sees sleeps until the timer's second; a suspended computer
// is woken for it, then for the next alarm.
TEST_F(TimerTest, TheSleepAndTheWakeUpAimAtItsSecond)
{
    OpenAt730();
    // A later alarm, so that the wake-up has something to move on to after the timer.
    SetAlarm(0, Daily(9, 0));
    ClockController& controller = m_pClock->controller;
    controller.StartTicking();
    // With nobody to see the window, the clock stops its regular ticks and sleeps until something
    // is due.
    controller.SetWindowSeen(false);
    ASSERT_TRUE(controller.IsAsleep());
    m_clock.SetTime(2026, 12, 16, 7, 30, 0, 400);
    m_pClock->commands.StartTimer(600, "Tea");
    // Asleep, the clock checks the next second and sleeps on to the timer.
    m_clock.SetTime(2026, 12, 16, 7, 30, 1, 1);
    controller.WakeFromSleep();
    ASSERT_TRUE(controller.IsAsleep());
    // At 07:30:01.001, 599 * 1000 - 1 ms remain to 07:40:00. The added millisecond puts the waking
    // just after the second, at 07:40:00.001, the time set further down.
    EXPECT_EQ(controller.SleepDelay(), std::optional<std::int64_t>(599 * 1000 - 1 + 1));
    // Not every machine offers a wake-up timer, so what it is armed for is checked only where
    // there is one.
    if (WakeTimer().IsAvailable()) {
        const std::optional<std::int64_t> nTimerEnd = EpochOfLocalTime(DateTime {2026, 12, 16, 7, 40, 0});
        EXPECT_EQ(controller.Wake().ArmedAt(), nTimerEnd);
    }
    m_clock.SetTime(2026, 12, 16, 7, 40, 0, 1);
    controller.WakeFromSleep();
    EXPECT_EQ(OpenPopups().size(), 1) << "woken at its second, it rings";
    if (WakeTimer().IsAvailable()) {
        // With the timer rung, the 09:00 alarm is the next thing due, and the wake-up must have
        // been armed again for it.
        EXPECT_EQ(controller.Wake().ArmedAt(), EpochOfLocalTime(DateTime {2026, 12, 16, 9, 0, 0}));
    }
    controller.StopTicking();
}

// The command line's requests, as the running clock carries them out and the
// start that asked prints its answer.
TEST_F(TimerTest, ACommandLineRequestStartsAndStopsItAndIsAnswered)
{
    OpenAt730();
    // The fields are the stop flag, the length in seconds and the reminder. With the flag set, as
    // in the stop request below, the other two are left at zero and empty.
    const TimerRequest start {false, 90, QStringLiteral("Tea")};
    const QByteArray line = TimerRequestLine(start);
    EXPECT_EQ(line, QByteArrayLiteral("timer 90 Tea\n"));
    // An empty optional means the line was no timer request. A request that finds nothing to do
    // still gets an answer, as the second stop shows.
    const std::optional<QByteArray> answer = CarryOutTimerRequest(m_pClock->commands, line);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(TimerAnswerText(*answer), QStringLiteral("timer \"Tea\" rings at 07:31:30"));
    EXPECT_EQ(SecondsLeft(), 90);

    const std::optional<QByteArray> stopped =
        CarryOutTimerRequest(m_pClock->commands, TimerRequestLine(TimerRequest {true, 0, {}}));
    ASSERT_TRUE(stopped.has_value());
    // The answer names the reminder of the timer that ran, since the stop request does not carry
    // one.
    EXPECT_EQ(TimerAnswerText(*stopped), QStringLiteral("timer \"Tea\" stopped"));
    EXPECT_FALSE(Timer().IsRunning());
    const std::optional<QByteArray> none = CarryOutTimerRequest(m_pClock->commands, QByteArrayLiteral("timer stop\n"));
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(TimerAnswerText(*none), QStringLiteral("no timer runs"));

    // A reminder on one line, a default one, and lines that are no request.
    EXPECT_EQ(TimerRequestLine(TimerRequest {false, 600, QStringLiteral("two\nlines")}),
              QByteArrayLiteral("timer 600 two lines\n"));
    const std::optional<QByteArray> plain = CarryOutTimerRequest(m_pClock->commands, QByteArrayLiteral("timer 600 \n"));
    ASSERT_TRUE(plain.has_value());
    // Nothing follows the space after 600, so the default reminder is used, and 07:30:00 plus 600
    // seconds gives 07:40:00.
    EXPECT_EQ(TimerAnswerText(*plain), QStringLiteral("timer \"Timer\" rings at 07:40:00"));
    // In turn: a zero length, one above 59999, a unit after the number, no line end, a minus sign,
    // a plus sign, another word, and the bare word. Refusing a line without its end keeps a
    // half-received request from being carried out.
    for (const QByteArray& junk : {QByteArrayLiteral("timer 0 Tea\n"), QByteArrayLiteral("timer 60000 Tea\n"),
                                   QByteArrayLiteral("timer 10m Tea\n"), QByteArrayLiteral("timer 600 Tea"),
                                   QByteArrayLiteral("timer -5 Tea\n"), QByteArrayLiteral("timer +60 Tea\n"),
                                   QByteArrayLiteral("show\n"), QByteArrayLiteral("timer\n")}) {
        SCOPED_TRACE(junk.toStdString());
        EXPECT_EQ(CarryOutTimerRequest(m_pClock->commands, junk), std::nullopt);
    }
    // The timer from the last valid request still has its full length, because the fake time has
    // not moved.
    EXPECT_EQ(SecondsLeft(), 600) << "no junk changed it";
    // The reading side is as strict: an answer line it does not know gives no text to print.
    EXPECT_EQ(TimerAnswerText(QByteArrayLiteral("rings soon Tea\n")), std::nullopt);
    EXPECT_EQ(TimerAnswerText(QByteArrayLiteral("what\n")), std::nullopt);
}

} // namespace
