// test_orderdlg.cpp - the made-by-order dialog: captions, the toppings it opens
// with, what OK stores and what Cancel leaves alone, driven as a user would.
#include "support/testenv.h"

#include "menu/core/catalogue.h"
#include "menu/orderdlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <initializer_list>

namespace {

// Box id and topping slot, in the order the dialog lists them.
struct Box
{
    int nId;
    int nSlot;
    const char* pszCaption;
};

constexpr Box kBoxes[] = {
    {2010, 10, "Pineapple       $1.25"},
    {2002, 2, "Mushroom        $1.25"},
    {2001, 1, "Green Pepper    $1.25"},
    {2003, 3, "Black Olive     $1.25"},
    {2008, 8, "Corn            $1.25"},
    {2004, 4, "Onion           $1.25"},
    {2012, 12, "Roma Tomato     $1.25"},
    {2005, 5, "Jalapeno        $1.25"},
    {2014, 14, "Green Asparagus $1.25"},
    {2017, 17, "Nasu            $1.25"},
    {2023, 32, "Boiled Egg      $1.25"},
    {2000, 0, "Pepperoni       $1.75"},
    {2006, 6, "Italian Sausage $1.75"},
    {2009, 9, "Ham             $1.75"},
    {2007, 7, "Bacon           $1.75"},
    {2011, 11, "Beef Bits       $1.75"},
    {2019, 19, "Chicken         $1.75"},
    {2013, 13, "Tuna Fish       $1.75"},
    {2016, 16, "Shrimp          $1.75"},
    {2015, 15, "Squid           $1.75"},
    {2018, 18, "Anchovy         $1.75"},
    {2020, 20, "Parsley         "},
    {2021, 21, "Black Pepper    "},
    {2022, 31, "Basil           "},
};

QCheckBox* CheckBox(const COrderDlg& dlg, int nId) { return dlg.DlgItem<QCheckBox>(nId); }

void ClickBox(const COrderDlg& dlg, int nId)
{
    QCheckBox* pBox = CheckBox(dlg, nId);
    QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(6, pBox->height() / 2));
}

void ClickButton(const COrderDlg& dlg, int nId) { QTest::mouseClick(dlg.DlgItem<QPushButton>(nId), Qt::LeftButton); }

std::array<int, kToppingCount> Flags(std::initializer_list<int> toppings)
{
    std::array<int, kToppingCount> flags {};
    for (const int nSlot : toppings)
        flags[static_cast<std::size_t>(nSlot)] = 1;
    return flags;
}

// Whether a button's caption fits the room its style leaves beside the
// indicator (trailing padding may be cut: it shows nothing).
bool TextFits(const QAbstractButton* pButton)
{
    QStyleOptionButton option;
    option.initFrom(pButton);
    option.text = pButton->text();
    const QRect room = pButton->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, pButton);
    const QFontMetrics metrics(pButton->font());
    return metrics.horizontalAdvance(pButton->text().trimmed()) <= room.width() && metrics.height() <= room.height();
}

class OrderDlgTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Dominant Deluxe applied: its recipe is on the face.
        g_nMenu = 0;
        g_aTopping = Flags({0, 1, 2, 4, 6});
    }

};

TEST_F(OrderDlgTest, EveryOfferedToppingHasItsCaptionAndTheBasePriceIsShown)
{
    COrderDlg dlg;
    RunModal(dlg, [&] {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Made-by-Order"));
        EXPECT_EQ(dlg.DlgItem<QLabel>(1063)->text(), QStringLiteral("Plain Pizza $12.00"));
        EXPECT_EQ(dlg.DlgItem<QLabel>(1062)->text(), QStringLiteral("Made-by-Order"));
        EXPECT_TRUE(dlg.DlgItem<QLabel>(1062)->font().bold());
        for (const Box& box : kBoxes) {
            EXPECT_EQ(CheckBox(dlg, box.nId)->text(), QString::fromLatin1(box.pszCaption)) << box.nId;
            EXPECT_TRUE(CheckBox(dlg, box.nId)->isVisible()) << box.nId;
            EXPECT_TRUE(TextFits(CheckBox(dlg, box.nId))) << box.nId;
        }
    });
}

TEST_F(OrderDlgTest, OpensWithTheToppingsOfThePizzaOnTheFace)
{
    const std::array<int, kToppingCount> faces[] = {
        Flags({0, 1, 2, 4, 6}),       // Dominant Deluxe
        Flags({2, 4, 15, 16, 31}),    // Fisherman DX, with Basil in the bottom row
        Flags({10, 18, 20, 21, 32}),  // earlier picks of a made-by-order pizza
        Flags({}),
    };
    for (const auto& flags : faces) {
        g_aTopping = flags;
        COrderDlg dlg;
        RunModal(dlg, [&] {
            for (const Box& box : kBoxes)
                EXPECT_EQ(CheckBox(dlg, box.nId)->isChecked(), flags[static_cast<std::size_t>(box.nSlot)] != 0) << box.nId;
        });
        EXPECT_FALSE(dlg.m_bOrdered);
    }
}

TEST_F(OrderDlgTest, OkStoresTheCheckedToppingsAsAMadeByOrderPizza)
{
    COrderDlg dlg;
    const int nResult = RunModal(dlg, [&] {
        ClickBox(dlg, 2000); // Pepperoni off
        ClickBox(dlg, 2018); // Anchovy on
        ClickBox(dlg, 2022); // Basil on
        ClickBox(dlg, 2023); // Boiled Egg on
        ClickButton(dlg, IDOK);
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_TRUE(dlg.m_bOrdered);
    EXPECT_EQ(g_nMenu, -1);
    EXPECT_EQ(g_aTopping, Flags({1, 2, 4, 6, 18, 31, 32}));
    // 12.00 + 1.25 + 1.25 + 1.25 + 1.75 + 1.75 + 0 + 1.25
    EXPECT_DOUBLE_EQ(GetOrderPrice(), 20.50);
}

TEST_F(OrderDlgTest, OkWithoutChangesKeepsTheToppingsButLeavesTheMenu)
{
    COrderDlg dlg;
    RunModal(dlg, [&] { ClickButton(dlg, IDOK); });
    EXPECT_TRUE(dlg.m_bOrdered);
    EXPECT_EQ(g_nMenu, -1);
    EXPECT_EQ(g_aTopping, Flags({0, 1, 2, 4, 6}));
    EXPECT_DOUBLE_EQ(GetOrderPrice(), 19.25);
}

TEST_F(OrderDlgTest, OkWithNothingCheckedIsAPlainPizza)
{
    COrderDlg dlg;
    RunModal(dlg, [&] {
        for (const int nId : {2000, 2001, 2002, 2004, 2006})
            ClickBox(dlg, nId);
        ClickButton(dlg, IDOK);
    });
    EXPECT_EQ(g_nMenu, -1);
    EXPECT_EQ(g_aTopping, Flags({}));
    EXPECT_DOUBLE_EQ(GetOrderPrice(), 12.00);
}

TEST_F(OrderDlgTest, FlagsOfToppingsTheDialogDoesNotOfferSurviveOk)
{
    g_aTopping = Flags({4, 22, 23, 27, 30});
    COrderDlg dlg;
    RunModal(dlg, [&] {
        ClickBox(dlg, 2004);  // Onion off
        ClickBox(dlg, 2019);  // Chicken on
        ClickButton(dlg, IDOK);
    });
    EXPECT_EQ(g_aTopping, Flags({19, 22, 23, 27, 30}));
    // Shimeji (22) still counts; 23 to 30 have no price.
    EXPECT_DOUBLE_EQ(GetOrderPrice(), 12.00 + 1.75 + 1.25);
}

TEST_F(OrderDlgTest, CancelAndEscapeChangeNothing)
{
    g_nMenu = 7;
    g_aTopping = Flags({1, 2, 4, 8, 12, 25});
    const auto toppings = g_aTopping;
    for (const bool bEscape : {false, true}) {
        COrderDlg dlg;
        const int nResult = RunModal(dlg, [&] {
            ClickBox(dlg, 2001);
            ClickBox(dlg, 2015);
            if (bEscape)
                QTest::keyClick(&dlg, Qt::Key_Escape);
            else
                ClickButton(dlg, IDCANCEL);
            EXPECT_FALSE(dlg.isVisible());
        });
        EXPECT_EQ(nResult, IDCANCEL);
        EXPECT_FALSE(dlg.m_bOrdered);
        EXPECT_EQ(g_nMenu, 7);
        EXPECT_EQ(g_aTopping, toppings);
    }
}

} // namespace
