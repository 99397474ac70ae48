// test_soundrow.cpp - the sound row of the alarm and chime dialogs, driven as
// a user drives it: the sound's name, So&und... with its choice of a file (Qt's
// own file dialog here, where no portal is) or the built-in bell, &Play, and
// what OK keeps and Cancel drops.
#include "soundgen/soundwriter.h"
#include "support/inifile.h"
#include "support/pactl.h"
#include "support/testenv.h"

#include "alarm/alarmdlg.h"
#include "alarm/chimedlg.h"
#include "platform/soundchooser.h"
#include "platform/soundplayer.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

class SoundRowTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(m_music.isValid());
        // No portal here: the row's chooser is Qt's own dialog.
        SoundChooser::SetPortalForTests(false);
        SoundPlayer::SetObserver([this](const SoundRequest& request) { m_sounds.push_back(request); });
    }
    void TearDown() override
    {
        m_pAlarmDlg.reset();
        m_pChimeDlg.reset();
        SoundPlayer::SetObserver(nullptr);
        SoundPlayer::Stop();
        SoundChooser::SetPortalForTests(std::nullopt);
        AppTest::TearDown();
    }

    // A tone of half a second in the test's music folder; its path.
    QString Tone(const char* pszName, double dSeconds = 0.5) const
    {
        const QString strPath = m_music.filePath(QLatin1String(pszName));
        EXPECT_TRUE(WriteTone(QFile::encodeName(strPath).toStdString(), SoundKind::Flac, 22050, 1, dSeconds));
        return strPath;
    }

    void SetAlarm(int nIndex, const std::string& strSound, const char* pszReminder = "Tea")
    {
        AlarmSettings settings;
        settings.Frequency = kFreqDaily;
        settings.Hour = 7;
        settings.Minute = static_cast<std::uint16_t>(nIndex);
        settings.Reminder = pszReminder;
        settings.ChosenSound = strSound;
        CAlarm& alarm = State().Alarms().Alarms()[static_cast<std::size_t>(nIndex)];
        alarm.SetSettings(settings);
        alarm.Enabled = true;
    }

    DialogBase& OpenAlarmDlg()
    {
        m_pAlarmDlg = NewAlarmDlg();
        m_pAlarmDlg->show();
        return *m_pAlarmDlg;
    }
    DialogBase& OpenChimeDlg()
    {
        m_pChimeDlg = NewChimeDlg();
        m_pChimeDlg->show();
        return *m_pChimeDlg;
    }
    DialogBase& Dlg() { return m_pAlarmDlg ? static_cast<DialogBase&>(*m_pAlarmDlg) : *m_pChimeDlg; }

    void SelectLine(int nLine)
    {
        auto* pList = Dlg().Control<QListWidget>("alarmList");
        QListWidgetItem* pItem = pList->item(nLine);
        pList->scrollToItem(pItem);
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, pList->visualItemRect(pItem).center());
        ASSERT_EQ(pList->currentRow(), nLine);
    }

    QLabel* Name() { return Dlg().Control<QLabel>("soundName"); }
    QPushButton* Button(const char* pszName) { return Dlg().Control<QPushButton>(pszName); }
    void Click(const char* pszName) { QTest::mouseClick(Button(pszName), Qt::LeftButton); }

    // So&und..., then one of its choices with the keyboard (Down nDown times, Enter).
    void ChooseInMenu(int nDown)
    {
        Click("chooseSound");
        auto* pMenu = Dlg().findChild<QMenu*>(QStringLiteral("soundMenu"));
        ASSERT_NE(pMenu, nullptr);
        QTRY_VERIFY(pMenu->isVisible());
        for (int i = 0; i < nDown; ++i)
            QTest::keyClick(pMenu, Qt::Key_Down);
        QTest::keyClick(pMenu, Qt::Key_Return);
    }

    // The file dialog So&und... opened, once it shows.
    QFileDialog* FileDialog()
    {
        QFileDialog* pDialog = nullptr;
        const auto find = [&] {
            pDialog = Dlg().findChild<QFileDialog*>(QStringLiteral("soundFileDialog"));
            return pDialog && pDialog->isVisible();
        };
        return QTest::qWaitFor(find, 5000) ? pDialog : nullptr;
    }

    // Picks strPath in the file dialog So&und... opens.
    void PickFile(const QString& strPath)
    {
        ChooseInMenu(0);
        QFileDialog* pDialog = FileDialog();
        ASSERT_NE(pDialog, nullptr);
        pDialog->selectFile(strPath);
        static_cast<QDialog*>(pDialog)->accept(); // the dialog's Open
    }

    QString Spoken(QWidget* pWidget)
    {
        return QAccessible::queryAccessibleInterface(pWidget)->text(QAccessible::Name);
    }

    QTemporaryDir m_music;
    std::vector<SoundRequest> m_sounds;
    std::unique_ptr<CAlarmDlg> m_pAlarmDlg;
    std::unique_ptr<CChimeDlg> m_pChimeDlg;
};

// "Bell" for the built-in sound, the file's name, "(missing) name" for a file
// that is gone; a screen reader hears the row's label with it.
TEST_F(SoundRowTest, TheRowShowsBellAChosenNameOrMissing)
{
    const QString strMorning = Tone("morning.flac");
    const QString strGone = m_music.filePath(QStringLiteral("gone.mp3"));
    SetAlarm(0, {});
    SetAlarm(1, strMorning.toStdString());
    SetAlarm(2, strGone.toStdString());
    OpenAlarmDlg();
    const struct
    {
        int nLine;
        const char* pszShown;
    } cases[] = {{0, "Bell"}, {1, "morning.flac"}, {2, "(missing) gone.mp3"}, {3, "Bell"}, {1, "morning.flac"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nLine);
        SelectLine(c.nLine);
        QTRY_COMPARE(Name()->text(), QLatin1String(c.pszShown));
        EXPECT_EQ(Spoken(Name()), QStringLiteral("Sound: ") + QLatin1String(c.pszShown));
    }
    EXPECT_EQ(Name()->toolTip(), strMorning);
    EXPECT_EQ(Spoken(Button("chooseSound")), QStringLiteral("Sound..."));
    EXPECT_EQ(Spoken(Button("playSound")), QStringLiteral("Play"));
    // A long name is cut in its middle to the row, whole in its tooltip.
    const QString strLong = Tone("a morning with a very long name of its own, birds and all.flac");
    SetAlarm(4, strLong.toStdString());
    m_pAlarmDlg.reset();
    OpenAlarmDlg();
    SelectLine(4);
    EXPECT_TRUE(Name()->text().contains(QChar(0x2026))) << Name()->text().toStdString();
    EXPECT_LE(Name()->fontMetrics().horizontalAdvance(Name()->text()), Name()->width());
    EXPECT_EQ(Name()->toolTip(), strLong);
}

// A file picked in the chooser shows in the row and goes to the selected
// alarm with OK (its list line unchanged, its section keeps Sound); Cancel
// drops it. The chooser opens where a file was last picked, kept in the
// settings whatever closed the dialog.
TEST_F(SoundRowTest, OkKeepsTheChosenFileAndCancelDropsIt)
{
    const QString strMorning = Tone("morning.flac");
    const QString strEvening = Tone("evening.flac");
    SetAlarm(3, {});
    OpenAlarmDlg();
    SelectLine(3);
    const QString strLine = Dlg().Control<QListWidget>("alarmList")->item(3)->text();
    PickFile(strMorning);
    EXPECT_EQ(Name()->text(), QStringLiteral("morning.flac"));
    EXPECT_EQ(Dlg().Control<QListWidget>("alarmList")->item(3)->text(), strLine);
    EXPECT_EQ(State().Alarms().Alarms()[3].ChosenSound, "") << "nothing before OK";
    Click("save");
    EXPECT_EQ(State().Alarms().Alarms()[3].ChosenSound, strMorning.toStdString());
    IniMap ini = ParseIni(ReadSettingsFile());
    EXPECT_EQ(ini.value(QStringLiteral("ALARM03")).value(QStringLiteral("Sound")), strMorning);
    EXPECT_EQ(ini.value(QStringLiteral("OPTION")).value(QStringLiteral("SoundFolder")), m_music.path());
    EXPECT_FALSE(ini.value(QStringLiteral("ALARM04")).contains(QStringLiteral("Sound"))) << "no sound chosen, no key";

    // Again: the chooser starts in the music folder; the pick is cancelled.
    OpenAlarmDlg();
    SelectLine(3);
    EXPECT_EQ(Name()->text(), QStringLiteral("morning.flac"));
    ChooseInMenu(0);
    QFileDialog* pDialog = FileDialog();
    ASSERT_NE(pDialog, nullptr);
    EXPECT_EQ(QDir(pDialog->directory()).absolutePath(), m_music.path());
    EXPECT_EQ(pDialog->nameFilters().value(0), QStringLiteral("Sounds (*.wav *.flac *.ogg *.oga *.opus *.mp3)"));
    EXPECT_TRUE(pDialog->testOption(QFileDialog::DontUseNativeDialog)) << "no portal: Qt's own dialog";
    pDialog->selectFile(strEvening);
    static_cast<QDialog*>(pDialog)->accept();
    EXPECT_EQ(Name()->text(), QStringLiteral("evening.flac"));
    Click("cancel");
    EXPECT_EQ(State().Alarms().Alarms()[3].ChosenSound, strMorning.toStdString());
    ini = ParseIni(ReadSettingsFile());
    EXPECT_EQ(ini.value(QStringLiteral("ALARM03")).value(QStringLiteral("Sound")), strMorning);
}

// "Bell (built in)" gives the alarm the described sound back: its key is
// emptied on OK. A chosen sound changes nothing else of the alarm: a snoozed
// ring stays snoozed.
TEST_F(SoundRowTest, TheBuiltInBellComesBackAndNothingElseOfTheAlarmChanges)
{
    const QString strMorning = Tone("morning.flac");
    SetAlarm(5, strMorning.toStdString());
    CAlarm& alarm = State().Alarms().Alarms()[5];
    alarm.Snooze(State().Now().NowInstant());
    ASSERT_TRUE(alarm.IsSnoozed());
    OpenAlarmDlg();
    SelectLine(5);
    ChooseInMenu(1);
    EXPECT_EQ(Name()->text(), QStringLiteral("Bell"));
    Click("save");
    EXPECT_EQ(State().Alarms().Alarms()[5].ChosenSound, "");
    EXPECT_TRUE(State().Alarms().Alarms()[5].IsSnoozed());
    EXPECT_EQ(ParseIni(ReadSettingsFile()).value(QStringLiteral("ALARM05")).value(QStringLiteral("Sound")), QString());
}

// The chime dialog has the same row: OK keeps CHIME/Sound, Cancel drops it.
TEST_F(SoundRowTest, TheChimeDialogKeepsTheChimesSound)
{
    const QString strChime = Tone("chime.flac");
    OpenChimeDlg();
    EXPECT_EQ(Name()->text(), QStringLiteral("Bell"));
    PickFile(strChime);
    EXPECT_EQ(Name()->text(), QStringLiteral("chime.flac"));
    Click("cancel");
    EXPECT_EQ(State().Alarms().ChimeSound(), "");
    OpenChimeDlg();
    EXPECT_EQ(Name()->text(), QStringLiteral("Bell"));
    PickFile(strChime);
    Click("ok");
    EXPECT_EQ(State().Alarms().ChimeSound(), strChime.toStdString());
    EXPECT_EQ(ParseIni(ReadSettingsFile()).value(QStringLiteral("CHIME")).value(QStringLiteral("Sound")), strChime);
}

// Where the session has a portal, the desktop's own chooser opens through it.
TEST_F(SoundRowTest, WithAPortalTheDesktopsChooserOpens)
{
    SoundChooser::SetPortalForTests(true);
    OpenChimeDlg();
    ChooseInMenu(0);
    QFileDialog* pDialog = Dlg().findChild<QFileDialog*>(QStringLiteral("soundFileDialog"));
    ASSERT_NE(pDialog, nullptr);
    EXPECT_FALSE(pDialog->testOption(QFileDialog::DontUseNativeDialog));
    pDialog->reject();
}

// Play plays the sound once as it would ring (the chosen file, else the
// described one); pressed again it stops, and so it does when another line
// is chosen or the dialog closes.
TEST_F(SoundRowTest, PlayStartsAndStopsTheSound)
{
    if (!Pactl({QStringLiteral("info")}))
        GTEST_SKIP() << "no PulseAudio server answers (pactl info failed); run the tests through "
                        "tests/audio/with-pulse.sh to play into a null sink";
    const QString strLong = Tone("long.flac", 20.0);
    const QString strGone = m_music.filePath(QStringLiteral("gone.mp3"));
    SetAlarm(0, strLong.toStdString());
    SetAlarm(1, strGone.toStdString());
    OpenAlarmDlg();
    SelectLine(0);
    Click("playSound");
    EXPECT_EQ(m_sounds, (std::vector {SoundRequest {SoundRequest::Kind::File, strLong, 0}}));
    EXPECT_TRUE(SoundPlayer::IsPlaying());
    EXPECT_EQ(Button("playSound")->text(), QStringLiteral("Sto&p"));
    Click("playSound");
    EXPECT_FALSE(SoundPlayer::IsPlaying());
    EXPECT_EQ(Button("playSound")->text(), QStringLiteral("&Play"));

    // A file that is gone plays as the alarm would: the bell.
    m_sounds.clear();
    Click("playSound");
    SelectLine(1);
    EXPECT_FALSE(SoundPlayer::IsPlaying()) << "another line stops it";
    Click("playSound");
    EXPECT_EQ(m_sounds, (std::vector {SoundRequest {SoundRequest::Kind::File, strLong, 0},
                                      SoundRequest {SoundRequest::Kind::File, strGone, 0},
                                      SoundRequest {SoundRequest::Kind::Resource, {}, 9999}}));
    SelectLine(0);
    Click("playSound");
    Click("cancel");
    EXPECT_FALSE(SoundPlayer::IsPlaying()) << "the dialog closed stops it";
}

} // namespace
