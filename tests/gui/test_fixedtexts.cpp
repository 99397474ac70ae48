// test_fixedtexts.cpp - texts whose form the design fixes stay so whatever the
// locale: every price keeps its point under a locale that writes a decimal
// comma (the menu and made-by-order dialogs, the band, the face's words for
// screen readers), and every message box is captioned "TONDORA".
#include "alarmclock.h"

#include "base/strings.h"
#include "menu/menudlg.h"
#include "menu/orderdlg.h"
#include "platform/clientarea.h"
#include "platform/messagebox.h"
#include "support/localescope.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>

namespace {

using namespace alarmtest;

using FixedTextsTest = AlarmClockTest;

TEST_F(FixedTextsTest, EveryPriceKeepsItsPointUnderACommaLocale)
{
    const LocaleScope comma = LocaleScope::Comma();
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma on this machine (tools/setup.sh test generates de_DE.UTF-8)";
    ASSERT_EQ(LocaleScope::PrintfOf(22.25), "22,25") << comma.Name();

    const auto pMenu = NewMenuDlg();
    CMenuDlg& menu = *pMenu;
    RunModal(menu, [&] {
        const QString allStarMeat = menu.Control<QRadioButton>("pizza10")->text();
        const QString dominantDeluxe = menu.Control<QRadioButton>("pizza0")->text();
        EXPECT_TRUE(allStarMeat.endsWith(QStringLiteral("$22.25"))) << allStarMeat.toStdString();
        EXPECT_TRUE(dominantDeluxe.endsWith(QStringLiteral("$19.25"))) << dominantDeluxe.toStdString();
        for (QRadioButton* pRadio : menu.findChildren<QRadioButton*>())
            EXPECT_FALSE(pRadio->text().contains(QLatin1Char(','))) << pRadio->text().toStdString();
    });

    const auto pOrder = NewOrderDlg();
    COrderDlg& order = *pOrder;
    RunModal(order, [&] {
        EXPECT_EQ(order.Control<QLabel>("plainPizza")->text(), QStringLiteral("Plain Pizza $12.00"));
        EXPECT_TRUE(order.Control<QCheckBox>(COrderDlg::BoxName(0))->text().endsWith(QStringLiteral("$1.75"))); // Pepperoni
        EXPECT_TRUE(order.Control<QCheckBox>(COrderDlg::BoxName(10))->text().endsWith(QStringLiteral("$1.25"))); // Pineapple
    });

    // The face: its words for screen readers, and its band, which shows the
    // same pixels as under the C locale.
    m_clock.SetTime(2026, 12, 16, 15, 4, 20);
    CClockDlg& dlg = OpenAlarmClock();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dlg.Client())->text(QAccessible::Name),
              QStringLiteral("15:04. Dominant Deluxe, $19.25. No alarm"));
    dlg.DrawClockFace(true);
    const QRect band(0, 332, 340, 33);
    const QImage commaBand = dlg.ClientImage().copy(band);
    {
        const LocaleScope c({"C"});
        dlg.DrawClockFace(true);
    }
    EXPECT_EQ(commaBand, dlg.ClientImage().copy(band));
}

TEST_F(FixedTextsTest, EveryMessageBoxIsCaptionedWithTheProductsName)
{
    SetWarningHook(nullptr);
    QString caption;
    QTimer::singleShot(0, [&caption] {
        if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            caption = pBox->windowTitle();
            pBox->accept();
        }
    });
    ShowWarning(nullptr, LoadMessage(kMsgSettingsNotSaved));
    EXPECT_EQ(caption, QStringLiteral("TONDORA"));
}

} // namespace
