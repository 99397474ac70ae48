// test_optiondlg.cpp - the option dialog: its boxes, what OK and Cancel leave in
// the dialog's values, and the round window greying the band's options.
#include "support/testenv.h"
#include "support/inifile.h"

#include "platform/settingsstore.h"
#include "ui/clockdlg.h"
#include "ui/optiondlg.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// The check boxes' names.
constexpr const char* kDate = "date";
constexpr const char* kDigital = "digital";
constexpr const char* kPrice = "price";
constexpr const char* kShadow = "shadow";
constexpr const char* kTop = "top";
constexpr const char* kRound = "round";
constexpr const char* kStartAtLogin = "startAtLogin";
constexpr const char* kRingUntilAnswered = "ringUntilAnswered";
constexpr const char* kJapanese = "japanese";

struct Option
{
    const char* pszName;
    const char* pszText;
    bool DisplayOptions::*pOption;
};

// Top to bottom as the dialog shows them.
const Option kOptions[] = {
    {kDate, "Display Date at Caption Bar", &DisplayOptions::bDate},
    {kDigital, "Display Digital Time", &DisplayOptions::bDigital},
    {kPrice, "Display a Price", &DisplayOptions::bPrice},
    {kShadow, "Display Hands with Shadow", &DisplayOptions::bShadow},
    {kTop, "Keep Always on Top", &DisplayOptions::bTop},
    {kRound, "Round Window", &DisplayOptions::bRound},
    // (Start at login, the autostart entry's, lies between these two.)
    {kRingUntilAnswered, "Ring until &answered", &DisplayOptions::bRingUntilAnswered},
};

QCheckBox* CheckBox(const COptionDlg& dlg, const char* pszName) { return dlg.Control<QCheckBox>(pszName); }

QRect Place(const COptionDlg& dlg, const char* pszName) { return dlg.Control<QWidget>(pszName)->geometry(); }

void ClickBox(const COptionDlg& dlg, const char* pszName)
{
    QCheckBox* pBox = CheckBox(dlg, pszName);
    QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(6, pBox->height() / 2));
}

void ClickButton(const COptionDlg& dlg, const char* pszName)
{
    QTest::mouseClick(dlg.Control<QPushButton>(pszName), Qt::LeftButton);
}

// The eight options as numbers, in the order of kOptions, the Japanese last.
std::array<int, 8> Values(const DisplayOptions& o)
{
    return {o.bDate, o.bDigital, o.bPrice, o.bShadow, o.bTop, o.bRound, o.bRingUntilAnswered, o.bJapanese};
}
// The eight values the dialog hands back.
std::array<int, 8> Values(const COptionDlg& dlg) { return Values(dlg.Options()); }

class OptionDlgTest : public AppTest
{
protected:
    // The options the clock runs with, which the dialog opens on.
    void SetOptions(const std::array<int, 8>& values)
    {
        DisplayOptions o;
        bool* const aFlags[] = {&o.bDate,  &o.bDigital, &o.bPrice, &o.bShadow, &o.bTop, &o.bRound, &o.bRingUntilAnswered,
                                &o.bJapanese};
        for (std::size_t i = 0; i < values.size(); ++i)
            *aFlags[i] = values[i] != 0;
        State().state.options.Set(o);
    }
    const DisplayOptions& Options() { return State().state.options.Values(); }
};

TEST_F(OptionDlgTest, BoxesShowTheOptionsTopToBottomWithTheJapaneseBoxHidden)
{
    SetOptions({1, 0, 1, 0, 1, 0, 1, 0});
    const auto pDlg = NewOptionDlg();
    COptionDlg& dlg = *pDlg;
    RunModal(dlg, [&] {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Option"));
        EXPECT_EQ(dlg.Control<QLabel>("title")->text(), QStringLiteral("Option Settings"));
        EXPECT_TRUE(dlg.Control<QLabel>("title")->font().bold());
        int nPreviousBottom = Place(dlg, "titleFrame").bottom();
        for (const Option& option : kOptions) {
            const QCheckBox* pBox = CheckBox(dlg, option.pszName);
            EXPECT_EQ(pBox->text(), QString::fromLatin1(option.pszText));
            EXPECT_TRUE(pBox->isVisible()) << option.pszName;
            EXPECT_TRUE(pBox->isEnabled()) << option.pszName;
            EXPECT_EQ(pBox->isChecked(), Options().*option.pOption) << option.pszName;
            EXPECT_GT(pBox->geometry().top(), nPreviousBottom) << option.pszName;
            nPreviousBottom = pBox->geometry().bottom();

            // The whole caption shows.
            QStyleOptionButton style;
            style.initFrom(pBox);
            style.text = pBox->text();
            const QRect room = pBox->style()->subElementRect(QStyle::SE_CheckBoxContents, &style, pBox);
            EXPECT_LE(pBox->fontMetrics().horizontalAdvance(pBox->text()), room.width()) << option.pszName;
        }
        EXPECT_FALSE(CheckBox(dlg, kJapanese)->isVisible());
        EXPECT_GT(Place(dlg, kJapanese).top(), nPreviousBottom);
    });
}

TEST_F(OptionDlgTest, OkTakesEveryClickedBoxIntoTheDialogsValues)
{
    for (const std::array<int, 8>& start : {std::array {0, 0, 0, 0, 0, 0, 0, 0}, std::array {1, 1, 1, 1, 1, 0, 1, 0}}) {
        for (const Option& option : kOptions) {
            SetOptions(start);
            const auto pDlg = NewOptionDlg();
        COptionDlg& dlg = *pDlg;
            EXPECT_EQ(Values(dlg), start);
            const int nResult = RunModal(dlg, [&] {
                ClickBox(dlg, option.pszName);
                ClickButton(dlg, "ok");
            });
            EXPECT_EQ(nResult, QDialog::Accepted);
            std::array<int, 8> expected = start;
            const std::size_t nIndex = static_cast<std::size_t>(&option - kOptions);
            expected[nIndex] = 1 - expected[nIndex];
            EXPECT_EQ(Values(dlg), expected) << option.pszText;
        }
    }
}

TEST_F(OptionDlgTest, CancelAndEscapeLeaveTheValuesAsConstructed)
{
    const std::array start {1, 0, 1, 0, 1, 0, 1, 0};
    for (const bool bEscape : {false, true}) {
        SetOptions(start);
        const auto pDlg = NewOptionDlg();
        COptionDlg& dlg = *pDlg;
        const int nResult = RunModal(dlg, [&] {
            for (const Option& option : kOptions)
                ClickBox(dlg, option.pszName);
            if (bEscape)
                QTest::keyClick(&dlg, Qt::Key_Escape);
            else
                ClickButton(dlg, "cancel");
        });
        EXPECT_EQ(nResult, QDialog::Rejected);
        EXPECT_EQ(Values(dlg), start);
        EXPECT_EQ(Values(Options()), start);
    }
}

TEST_F(OptionDlgTest, RoundWindowGreysDigitalTimeAndPriceButKeepsTheirMarks)
{
    SetOptions({0, 1, 0, 0, 0, 1, 0, 0});
    const auto pDlg = NewOptionDlg();
    COptionDlg& dlg = *pDlg;
    RunModal(dlg, [&] {
        // Opened with the round window: greyed, marks as they were.
        EXPECT_FALSE(CheckBox(dlg, kDigital)->isEnabled());
        EXPECT_FALSE(CheckBox(dlg, kPrice)->isEnabled());
        EXPECT_TRUE(CheckBox(dlg, kDigital)->isChecked());
        EXPECT_FALSE(CheckBox(dlg, kPrice)->isChecked());
        ClickBox(dlg, kPrice); // a greyed box takes no click
        EXPECT_FALSE(CheckBox(dlg, kPrice)->isChecked());

        ClickBox(dlg, kRound);
        EXPECT_TRUE(CheckBox(dlg, kDigital)->isEnabled());
        EXPECT_TRUE(CheckBox(dlg, kPrice)->isEnabled());
        ClickBox(dlg, kPrice);

        ClickBox(dlg, kRound);
        EXPECT_FALSE(CheckBox(dlg, kDigital)->isEnabled());
        EXPECT_FALSE(CheckBox(dlg, kPrice)->isEnabled());
        ClickButton(dlg, "ok");
    });
    // The greyed boxes' marks are still taken in.
    EXPECT_EQ(Values(dlg), (std::array {0, 1, 1, 0, 0, 1, 0, 0}));
}

TEST_F(OptionDlgTest, TheJapaneseOptionIsNeverVisibleAndStaysOff)
{
    for (const char* pszButton : {"ok", "cancel"}) {
        SetOptions({0, 0, 0, 0, 0, 0, 0, 0});
        const auto pDlg = NewOptionDlg();
        COptionDlg& dlg = *pDlg;
        RunModal(dlg, [&] {
            EXPECT_FALSE(CheckBox(dlg, kJapanese)->isVisible());
            EXPECT_FALSE(CheckBox(dlg, kJapanese)->isChecked());
            ClickButton(dlg, pszButton);
        });
        EXPECT_FALSE(dlg.Options().bJapanese);
    }
}

// The "Start at login" box: under the display options, shown from the
// autostart entry, which OK writes or removes; nothing else is stored for it.
class StartAtLoginTest : public AppTest
{
protected:
    QString EntryPath() const
    {
        return SettingsStore::ConfigFolder() + QStringLiteral("/autostart/com.example.tondora.desktop");
    }

    QByteArray Entry() const
    {
        QFile file(EntryPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void WriteEntry(const QByteArray& text) const
    {
        QDir().mkpath(QFileInfo(EntryPath()).path());
        QFile file(EntryPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // The Option command of the clock, with drive run inside the dialog.
    void RunOption(CClockDlg& clock, const std::function<void(COptionDlg&)>& drive)
    {
        QTimer::singleShot(0, [&] {
            auto* pDlg = qobject_cast<COptionDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(pDlg, nullptr);
            drive(*pDlg);
            if (pDlg->isVisible())
                static_cast<QDialog*>(pDlg)->reject();
        });
        CommandsOf(clock).Actions().pOption->trigger();
    }
};

TEST_F(StartAtLoginTest, TheBoxWritesAndRemovesTheAutostartEntry)
{
    CClockDlg& clock = OpenClock().window;
    const QByteArray expected = "[Desktop Entry]\nType=Application\nName=TONDORA\n"
                                "Comment=A desktop clock whose face is a pizza, with alarms and chimes\n"
                                "Exec="
        + QCoreApplication::applicationFilePath().toUtf8()
        + "\nIcon=tondora\nTerminal=false\n";

    // Off at first: the box under the others, in their font, with a mnemonic.
    RunOption(clock, [&](COptionDlg& dlg) {
        QCheckBox* pBox = CheckBox(dlg, kStartAtLogin);
        ASSERT_NE(pBox, nullptr);
        EXPECT_EQ(pBox->text(), QStringLiteral("Start at &login"));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(pBox)->text(QAccessible::Name), QStringLiteral("Start at login"));
        EXPECT_TRUE(pBox->isVisible());
        EXPECT_FALSE(pBox->isChecked());
        EXPECT_EQ(pBox->font(), CheckBox(dlg, kRound)->font());
        EXPECT_GT(pBox->geometry().top(), CheckBox(dlg, kRound)->geometry().bottom());
        EXPECT_LT(Place(dlg, kStartAtLogin).bottom(), Place(dlg, kJapanese).top());
        EXPECT_LT(Place(dlg, kStartAtLogin).bottom(), Place(dlg, "ok").top());
        // Its mnemonic, in the active dialog.
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        QTest::keyClick(&dlg, Qt::Key_L, Qt::AltModifier);
        QTRY_VERIFY(pBox->isChecked());
        ClickButton(dlg, "ok");
    });
    EXPECT_EQ(Entry(), expected);
    EXPECT_FALSE(ReadSettingsFile().contains(QStringLiteral("autostart"), Qt::CaseInsensitive));
    EXPECT_FALSE(ReadSettingsFile().contains(QStringLiteral("login"), Qt::CaseInsensitive));

    // On when it opens again; Cancel leaves the entry.
    RunOption(clock, [&](COptionDlg& dlg) {
        EXPECT_TRUE(CheckBox(dlg, kStartAtLogin)->isChecked());
        ClickBox(dlg, kStartAtLogin);
        ClickButton(dlg, "cancel");
    });
    EXPECT_EQ(Entry(), expected);

    // Unchecked and OK: gone.
    RunOption(clock, [&](COptionDlg& dlg) {
        ClickBox(dlg, kStartAtLogin);
        ClickButton(dlg, "ok");
    });
    EXPECT_FALSE(QFileInfo::exists(EntryPath()));

    // An entry the desktop has hidden counts as off and stays as it is, until
    // the box is checked: then it is the clock's own again.
    const QByteArray hidden = expected + "Hidden=true\n";
    WriteEntry(hidden);
    RunOption(clock, [&](COptionDlg& dlg) {
        EXPECT_FALSE(CheckBox(dlg, kStartAtLogin)->isChecked());
        ClickButton(dlg, "ok");
    });
    EXPECT_EQ(Entry(), hidden);
    RunOption(clock, [&](COptionDlg& dlg) {
        ClickBox(dlg, kStartAtLogin);
        ClickButton(dlg, "ok");
    });
    EXPECT_EQ(Entry(), expected);

    // An entry of another copy of the program shows as on, and OK makes it this one's.
    WriteEntry("[Desktop Entry]\nType=Application\nName=TONDORA\nExec=/opt/old/tondora\n");
    RunOption(clock, [&](COptionDlg& dlg) {
        EXPECT_TRUE(CheckBox(dlg, kStartAtLogin)->isChecked());
        ClickButton(dlg, "ok");
    });
    EXPECT_EQ(Entry(), expected);
    EXPECT_TRUE(m_warnings.isEmpty()) << m_warnings.join(QLatin1Char('|')).toStdString();
}

TEST_F(StartAtLoginTest, AnEntryThatCannotBeWrittenWarns)
{
    // A plain file where the autostart folder should be.
    QDir().mkpath(SettingsStore::ConfigFolder());
    QFile blocker(SettingsStore::ConfigFolder() + QStringLiteral("/autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CClockDlg& clock = OpenClock().window;
    RunOption(clock, [&](COptionDlg& dlg) {
        ClickBox(dlg, kStartAtLogin);
        ClickButton(dlg, "ok");
    });
    EXPECT_EQ(m_warnings, QStringList {QStringLiteral("The settings could not be saved.")});
    RunOption(clock, [&](COptionDlg& dlg) { EXPECT_FALSE(CheckBox(dlg, kStartAtLogin)->isChecked()); });
}

} // namespace

// "Ring until answered": under Start at login in the same font, the dialog
// one row taller for it; its mnemonic checks it, and OK makes it the clock's
// option and writes it.
TEST_F(StartAtLoginTest, TheRingUntilAnsweredBoxSitsUnderStartAtLoginAndIsTheClocksOptionAfterOk)
{
    RunningClock& running = OpenClock();
    CClockDlg& clock = running.window;
    RunOption(clock, [&](COptionDlg& dlg) {
        QCheckBox* pBox = CheckBox(dlg, kRingUntilAnswered);
        ASSERT_NE(pBox, nullptr);
        EXPECT_EQ(pBox->text(), QStringLiteral("Ring until &answered"));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(pBox)->text(QAccessible::Name),
                  QStringLiteral("Ring until answered"));
        EXPECT_TRUE(pBox->isVisible());
        EXPECT_FALSE(pBox->isChecked());
        EXPECT_EQ(pBox->font(), CheckBox(dlg, kStartAtLogin)->font());
        // One row under Start at login, as far as each box lies under the one above.
        const int nRow = Place(dlg, kStartAtLogin).top() - Place(dlg, kRound).top();
        EXPECT_EQ(Place(dlg, kRingUntilAnswered).top() - Place(dlg, kStartAtLogin).top(), nRow);
        EXPECT_LT(Place(dlg, kRingUntilAnswered).bottom(), Place(dlg, kJapanese).top());
        EXPECT_LT(Place(dlg, kRingUntilAnswered).bottom(), Place(dlg, "ok").top());
        EXPECT_EQ(Place(dlg, "ok").top() - Place(dlg, kJapanese).top(), dlg.MapDialogRect(0, 0, 0, 16).height());
        EXPECT_EQ(dlg.height(), dlg.MapDialogRect(0, 0, 160, 160).height());
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        QTest::keyClick(&dlg, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(pBox->isChecked());
        ClickButton(dlg, "ok");
    });
    EXPECT_TRUE(running.state.options.Values().bRingUntilAnswered);
    EXPECT_EQ(ParseIni(ReadSettingsFile()).value("OPTION").value("RingUntilAnswered"), QStringLiteral("1"));
    RunOption(clock, [&](COptionDlg& dlg) { EXPECT_TRUE(CheckBox(dlg, kRingUntilAnswered)->isChecked()); });
}
