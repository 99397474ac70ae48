// test_chimedlg.cpp - the chime setup dialog, driven as a user would drive it.
#include "support/testenv.h"

#include "alarm/chimedlg.h"
#include "alarm/core/alarm.h"

#include <QAbstractButton>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

namespace {

// The radios of the chime modes 0 to 3, and the reminder box.
constexpr const char* kRadios[] = {"noChimes", "everyHour", "every30Minutes", "every15Minutes"};
constexpr const char* kReminder = "reminder";

// Fixture that keeps one dialog at a time and works it with real mouse and key events. Results are
// then read from three places: the mode and reminder in the alarm table, the switches of its three
// chime entries, and the CHIME section of the settings file.
class ChimeDlgTest : public AppTest
{
protected:
    AlarmTable& Table() { return State().Alarms(); }
    // As stored, without writing anything.
    void SetChimes(int nMode, int bReminder) { Table().SetChimes(nMode, bReminder != 0); }

    // Assigning to m_pDlg destroys the dialog of the previous round. show() returns at once,
    // unlike exec(), so the test can go on clicking without a nested event loop.
    CChimeDlg& Open()
    {
        m_pDlg = NewChimeDlg();
        m_pDlg->show();
        return *m_pDlg;
    }

    // Looks in the current dialog, so m_pDlg must have been filled by Open() or by the test itself
    // before the first call.
    QAbstractButton* Button(const char* pszName) { return m_pDlg->Control<QAbstractButton>(pszName); }
    void Click(const char* pszName) { QTest::mouseClick(Button(pszName), Qt::LeftButton); }

    // The checked radio's mode, or -1 with none checked.
    int CheckedMode()
    {
        // Stops at the first checked radio, so the result names the lowest checked mode.
        for (int n = 0; n < 4; ++n) {
            if (Button(kRadios[n])->isChecked())
                return n;
        }
        return -1;
    }

    std::array<int, 3> ChimeEnabled()
    {
        // Entry order is what the expected arrays rely on: mode 1 switches on entry 0 alone, mode
        // 2 adds entry 1 and mode 3 adds entry 2.
        const auto chimes = Table().Chimes();
        return {chimes[0].Enabled, chimes[1].Enabled, chimes[2].Enabled};
    }

    // The CHIME section as the file holds it, e.g. "When=2;Rem=1".
    QString StoredChime() const
    {
        QString section;
        bool bInChime = false;
        QStringList keys;
        // Each bracketed line sets the flag anew, so keys of the sections before and after CHIME
        // are left out. Trimming also drops a carriage return left over from the split.
        for (const QString& raw : ReadSettingsFile().split(QLatin1Char('\n'))) {
            const QString line = raw.trimmed();
            if (line.startsWith(QLatin1Char('[')))
                bInChime = line == QStringLiteral("[CHIME]");
            else if (bInChime && !line.isEmpty())
                keys << line;
        }
        // Sorting makes the result independent of the order in the file: the lines When=2 and
        // Rem=1 come out as "Rem=1;When=2", which is the form the tests compare with.
        keys.sort();
        return keys.join(QLatin1Char(';'));
    }

    // Cancels a dialog still open when the scope ends. Declared after Open() in a loop body, it
    // runs before the next round replaces the dialog; after a normal ok or cancel the dialog is
    // hidden and nothing is clicked.
    struct Closer
    {
        ChimeDlgTest* pTest;
        ~Closer()
        {
            if (pTest->m_pDlg && pTest->m_pDlg->isVisible())
                pTest->Click("cancel");
        }
    };

    // Closing only hides the dialog and the object stays here, which is why result() and
    // isVisible() can still be read after ok or cancel.
    std::unique_ptr<CChimeDlg> m_pDlg;
};

TEST_F(ChimeDlgTest, EachModeSwitchesTheChimeEntriesAndIsStoredAtOnce)
{
    struct Case
    {
        int nMode;
        bool bReminder;
        std::array<int, 3> expectedEnabled;
    };
    const Case cases[] = {
        {0, false, {0, 0, 0}},
        {1, true, {1, 0, 0}},
        {2, false, {1, 1, 0}},
        {3, true, {1, 1, 1}},
        {0, true, {0, 0, 0}}, // a reminder without chimes is allowed
    };
    // A whole number n never equals 3 - n, so the radio click has something to change in each
    // round. For mode 1 with the reminder, the table starts at mode 2 without it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nMode);
        // Start from the opposite state each time.
        SetChimes(3 - c.nMode, c.bReminder ? 0 : 1);
        Open();
        Closer closer {this};
        Click(kRadios[c.nMode]);
        // The box toggles, so it is clicked only while it differs from the wanted state; a second
        // click would undo the first.
        if (Button(kReminder)->isChecked() != c.bReminder)
            Click(kReminder);
        EXPECT_EQ(CheckedMode(), c.nMode);
        Click("ok");
        EXPECT_FALSE(m_pDlg->isVisible());
        EXPECT_EQ(m_pDlg->result(), QDialog::Accepted);
        // The table is checked first and the file last: ok has to update the mode, the reminder,
        // the entries' switches and the stored section together.
        EXPECT_EQ(Table().ChimeMode(), c.nMode);
        EXPECT_EQ(int {Table().ChimeReminder()}, c.bReminder ? 1 : 0);
        EXPECT_EQ(ChimeEnabled(), c.expectedEnabled);
        // Written at once, not when the clock closes.
        EXPECT_EQ(StoredChime(), QStringLiteral("Rem=%1;When=%2").arg(c.bReminder ? 1 : 0).arg(c.nMode));
    }
}

TEST_F(ChimeDlgTest, OpensOnTheCurrentSettings)
{
    struct Case
    {
        int nStoredMode;
        int bReminder;
        int nCheckedMode; // a mode without a radio shows the one that chimes alike
    };
    // Modes above 3 show as the fifteen minute radio and negative ones as no chimes: 4 and 99
    // check radio 3, -1 and -7 check radio 0.
    const Case cases[] = {
        {0, 0, 0}, {1, 1, 1}, {2, 0, 2}, {3, 1, 3}, {4, 0, 3}, {99, 1, 3}, {-1, 0, 0}, {-7, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nStoredMode);
        SetChimes(c.nStoredMode, c.bReminder);
        Open();
        Closer closer {this};
        EXPECT_TRUE(m_pDlg->isVisible());
        EXPECT_EQ(CheckedMode(), c.nCheckedMode);
        EXPECT_EQ(Button(kReminder)->isChecked(), c.bReminder != 0);
        // The radios form one group: checking one clears the others.
        Click(kRadios[(c.nCheckedMode + 1) % 4]);
        // The next radio wraps round: with radio 3 checked the click goes to (3 + 1) % 4 = 0.
        EXPECT_EQ(CheckedMode(), (c.nCheckedMode + 1) % 4);
        Click("cancel");
        // Cancel leaves the number as it was, so a stored 99 is still 99 and is not replaced by
        // the 3 that the dialog showed.
        EXPECT_EQ(Table().ChimeMode(), c.nStoredMode);
    }
}

TEST_F(ChimeDlgTest, OkWithoutChangesStoresAgainAndRestoresTheEntries)
{
    SetChimes(2, 1);
    // Puts the switches out of step with mode 2, which wants entries 0 and 1 on and entry 2 off.
    // Ok must bring them back to 1, 1, 0 although no control was touched.
    Table().Chimes()[0].Enabled = false;
    Table().Chimes()[2].Enabled = true;
    // Serves as a marker: a dialog that rebuilt the entries instead of only setting their switches
    // would lose it.
    Table().Chimes()[1].Fired = true;
    Open();
    Closer closer {this};
    Click("ok");
    EXPECT_EQ(ChimeEnabled(), (std::array {1, 1, 0}));
    EXPECT_TRUE(Table().Chimes()[1].Fired); // nothing but the switches changes
    EXPECT_EQ(Table().Chimes()[1].Frequency, -2);
    EXPECT_EQ(StoredChime(), QStringLiteral("Rem=1;When=2"));
}

TEST_F(ChimeDlgTest, CancelEscapeAndCloseChangeNothing)
{
    // The file is compared byte for byte at the end, so even writing the same values back in
    // another order or layout would be noticed.
    const QByteArray stored = "[CHIME]\nWhen=1\nRem=0\n";
    // The lambdas read m_pDlg when they are called, not here, so they can be made before a dialog
    // exists. Escape goes to a radio button, which leaves the key to the dialog around it.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"CANCEL", [this] { Click("cancel"); }},
        {"Escape", [this] { QTest::keyClick(Button(kRadios[3]), Qt::Key_Escape); }},
        {"close box", [this] { m_pDlg->close(); }},
    };
    for (const auto& [pszWay, close] : ways) {
        SCOPED_TRACE(pszWay);
        WriteSettingsFile(stored);
        SetChimes(1, 0);
        Open();
        Closer closer {this};
        // Both settings are changed before leaving, so each way out has real edits to throw away.
        Click(kRadios[3]);
        Click(kReminder);
        close();
        EXPECT_FALSE(m_pDlg->isVisible());
        EXPECT_EQ(m_pDlg->result(), QDialog::Rejected);
        EXPECT_EQ(Table().ChimeMode(), 1);
        EXPECT_EQ(int {Table().ChimeReminder()}, 0);
        EXPECT_EQ(ChimeEnabled(), (std::array {1, 0, 0}));
        EXPECT_EQ(ReadSettingsFile().toUtf8(), stored);
    }
}

TEST_F(ChimeDlgTest, EnterConfirmsThroughTheDefaultButton)
{
    SetChimes(0, 0);
    // Open() is not used here because exec() shows the dialog itself and blocks until it is
    // finished.
    m_pDlg = NewChimeDlg();
    // The real modal run, driven from inside its loop.
    QTimer::singleShot(0, m_pDlg.get(), [this] {
        // Inside the modal loop the guard matters more than elsewhere: if Return did not close the
        // dialog, the click on cancel ends exec(), which would otherwise never return.
        Closer closer {this};
        Click(kRadios[1]);
        // Return is sent to the radio and not to the ok button, so the dialog can only be accepted
        // by passing the key on to its default button.
        QTest::keyClick(Button(kRadios[1]), Qt::Key_Return);
    });
    EXPECT_EQ(m_pDlg->exec(), QDialog::Accepted);
    EXPECT_EQ(Table().ChimeMode(), 1);
    EXPECT_EQ(StoredChime(), QStringLiteral("Rem=0;When=1"));
}

TEST_F(ChimeDlgTest, LooksRight)
{
    SetChimes(2, 1);
    Open();
    Closer closer {this};
    EXPECT_EQ(m_pDlg->windowTitle(), QStringLiteral("Chime"));
    // 163 x 99 dialog units and the sound row.
    EXPECT_EQ(m_pDlg->size(), m_pDlg->MapDialogRect(0, 0, 163, 118).size());
    // The picture is taken once, and the colour checks below use its pixels in the dialog's own
    // coordinates.
    const QImage image = m_pDlg->grab().toImage();

    // Samples lie one pixel inside the left, right and top edges. QRect::right() is the last
    // column that belongs to the rectangle, so right() - 1 is one pixel in.
    const QRect frame = m_pDlg->Control<QWidget>("titleFrame")->geometry();
    EXPECT_EQ(image.pixelColor(frame.left() + 1, frame.center().y()), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(frame.right() - 1, frame.center().y()), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(frame.center().x(), frame.top() + 1), QColor(255, 0, 0));
    // QFontInfo describes the font really in use, while the widget's font() alone would only tell
    // what was asked for.
    EXPECT_TRUE(QFontInfo(m_pDlg->Control<QLabel>("title")->font()).bold());

    // Every text fits its control: labels by their ink, radios and the check
    // box with their indicator.
    for (QWidget* pWidget : m_pDlg->findChildren<QWidget*>()) {
        if (pWidget->isHidden())
            continue;
        const QFontMetrics metrics(pWidget->font());
        if (auto* pLabel = qobject_cast<QLabel*>(pWidget); pLabel && !pLabel->text().isEmpty()) {
            EXPECT_LE(metrics.boundingRect(pLabel->text()).width(), pLabel->width()) << pLabel->text().toStdString();
        } else if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget)) {
            // Push buttons need the advance of their text plus 6 pixels; for the other buttons the
            // size hint is used, since it also counts the indicator and its gap.
            const int nNeeded = qobject_cast<QPushButton*>(pButton) ? metrics.horizontalAdvance(pButton->text()) + 6
                                                                     : pButton->sizeHint().width();
            EXPECT_LE(nNeeded, pButton->width()) << pButton->text().toStdString();
            EXPECT_LE(metrics.height(), pButton->height()) << pButton->text().toStdString();
        }
    }
    // White text on the black face; the checked radio and the ticked box show
    // a dark mark inside their white indicator, the unchecked radios none.
    EXPECT_EQ(Button(kRadios[0])->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    auto darkPixelsInIndicator = [&](const char* pszName) {
        QAbstractButton* pButton = Button(pszName);
        QStyleOptionButton option;
        // The style works out the indicator from the option's rectangle and state, so the option
        // must be filled from the button first.
        option.initFrom(pButton);
        const bool bRadio = qobject_cast<QRadioButton*>(pButton) != nullptr;
        const QRect indicator = pButton->style()->subElementRect(
            bRadio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, pButton);
        // Taking 3 pixels off each side leaves out the indicator's border, so a 13 pixel box is
        // searched in its inner 7 x 7. The style answers in button coordinates; adding pos() moves
        // the area into its parent's, which must be the dialog for the pixels to match.
        const QRect area = indicator.adjusted(3, 3, -3, -3).translated(pButton->pos());
        int nDark = 0;
        for (int x = area.left(); x <= area.right(); ++x) {
            for (int y = area.top(); y <= area.bottom(); ++y)
                nDark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        }
        return nDark;
    };
    // The table was set to mode 2 with the reminder, so radio 2 and the box carry a mark and radio
    // 1 stands for an unchecked one.
    EXPECT_GT(darkPixelsInIndicator(kRadios[2]), 3);
    EXPECT_EQ(darkPixelsInIndicator(kRadios[1]), 0);
    EXPECT_GT(darkPixelsInIndicator(kReminder), 3);
}

} // namespace
