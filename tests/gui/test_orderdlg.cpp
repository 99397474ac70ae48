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

// The topping slots of the boxes, in the order the dialog lists them.
struct Box
{
    // Index into ToppingFlags and the argument of COrderDlg::BoxName, so one number ties a flag to
    // its check box.
    int nSlot;
    const char* pszCaption;
    const char* Name() const { return COrderDlg::BoxName(nSlot); }
};

// The box of a topping slot.
const char* BoxOf(int nSlot) { return COrderDlg::BoxName(nSlot); }

// Slots 22 to 30 have no entry, as the dialog offers no box for them. Captions are compared
// exactly, blanks included: the name is padded to 16 characters before the price, and the three
// toppings without a price keep that padding.
constexpr Box kBoxes[] = {
    {10, "Pineapple       $1.25"},
    {2, "Mushroom        $1.25"},
    {1, "Green Pepper    $1.25"},
    {3, "Black Olive     $1.25"},
    {8, "Corn            $1.25"},
    {4, "Onion           $1.25"},
    {12, "Roma Tomato     $1.25"},
    {5, "Jalapeno        $1.25"},
    {14, "Green Asparagus $1.25"},
    {17, "Nasu            $1.25"},
    {32, "Boiled Egg      $1.25"},
    {0, "Pepperoni       $1.75"},
    {6, "Italian Sausage $1.75"},
    {9, "Ham             $1.75"},
    {7, "Bacon           $1.75"},
    {11, "Beef Bits       $1.75"},
    {19, "Chicken         $1.75"},
    {13, "Tuna Fish       $1.75"},
    {16, "Shrimp          $1.75"},
    {15, "Squid           $1.75"},
    {18, "Anchovy         $1.75"},
    {20, "Parsley         "},
    {21, "Black Pepper    "},
    {31, "Basil           "},
};

QCheckBox* CheckBox(const COrderDlg& dlg, const char* pszName) { return dlg.Control<QCheckBox>(pszName); }

// A click toggles, so the result depends on the state the box opened with. The name must belong to
// an existing box, because the pointer is used unchecked.
void ClickBox(const COrderDlg& dlg, const char* pszName)
{
    QCheckBox* pBox = CheckBox(dlg, pszName);
    // Aims near the left edge, at the indicator: the default, the widget's centre, can lie beyond
    // a short caption, where a check box need not react.
    QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(6, pBox->height() / 2));
}

void ClickButton(const COrderDlg& dlg, const char* pszName)
{
    QTest::mouseClick(dlg.Control<QPushButton>(pszName), Qt::LeftButton);
}

// Slots not listed stay false and a repeated slot changes nothing. The index isn't checked here,
// so each must lie within ToppingFlags.
ToppingFlags Flags(std::initializer_list<int> toppings)
{
    ToppingFlags flags {};
    for (const int nSlot : toppings)
        flags[static_cast<std::size_t>(nSlot)] = true;
    return flags;
}

// Whether a button's caption fits the room its style leaves beside the
// indicator (trailing padding may be cut: it shows nothing).
bool TextFits(const QAbstractButton* pButton)
{
    QStyleOptionButton option;
    // initFrom takes over the widget's general state, such as its rectangle and font metrics, but
    // not the caption, which is therefore set separately.
    option.initFrom(pButton);
    option.text = pButton->text();
    const QRect room = pButton->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, pButton);
    const QFontMetrics metrics(pButton->font());
    return metrics.horizontalAdvance(pButton->text().trimmed()) <= room.width() && metrics.height() <= room.height();
}

class OrderDlgTest : public AppTest
{
protected:
    // Tests that set no pizza of their own start from toppings 0, 1, 2, 4 and 6, and their clicks
    // and prices count on exactly these.
    void SetUp() override
    {
        AppTest::SetUp();
        // Dominant Deluxe applied: its recipe is on the face.
        State().state.pizza.Set(MenuPizzaChoice(0));
    }

    // Replaces the pizza from SetUp. Call it before NewOrderDlg, so that the dialog opens on these
    // toppings.
    void SetToppings(const ToppingFlags& flags) { State().state.pizza.Set(MadeByOrderChoice(flags)); }

};

TEST_F(OrderDlgTest, EveryOfferedToppingHasItsCaptionAndTheBasePriceIsShown)
{
    const auto pDlg = NewOrderDlg();
    COrderDlg& dlg = *pDlg;
    RunModal(dlg, [&] {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Made-by-Order"));
        EXPECT_EQ(dlg.Control<QLabel>("plainPizza")->text(), QStringLiteral("Plain Pizza $12.00"));
        EXPECT_EQ(dlg.Control<QLabel>("title")->text(), QStringLiteral("Made-by-Order"));
        EXPECT_TRUE(dlg.Control<QLabel>("title")->font().bold());
        for (const Box& box : kBoxes) {
            EXPECT_EQ(CheckBox(dlg, box.Name())->text(), QString::fromLatin1(box.pszCaption)) << box.Name();
            // Has to be asked while the dialog is open, since a child of a hidden window doesn't
            // count as visible.
            EXPECT_TRUE(CheckBox(dlg, box.Name())->isVisible()) << box.Name();
            EXPECT_TRUE(TextFits(CheckBox(dlg, box.Name()))) << box.Name();
        }
    });
}

TEST_F(OrderDlgTest, OpensWithTheToppingsOfThePizzaOnTheFace)
{
    const ToppingFlags faces[] = {
        Flags({0, 1, 2, 4, 6}),       // Dominant Deluxe
        Flags({2, 4, 15, 16, 31}),    // Fisherman DX, with Basil in the bottom row
        Flags({10, 18, 20, 21, 32}),  // earlier picks of a made-by-order pizza
        Flags({}),
    };
    for (const auto& flags : faces) {
        SetToppings(flags);
        const auto pDlg = NewOrderDlg();
        COrderDlg& dlg = *pDlg;
        RunModal(dlg, [&] {
            // Goes through all the boxes, not just the set flags, so a box checked by mistake
            // fails too.
            for (const Box& box : kBoxes)
                EXPECT_EQ(CheckBox(dlg, box.Name())->isChecked(), flags[static_cast<std::size_t>(box.nSlot)]) << box.Name();
        });
        // Nothing pressed OK, so merely opening the dialog must not count as an order.
        EXPECT_FALSE(dlg.m_bOrdered);
    }
}

TEST_F(OrderDlgTest, OkStoresTheCheckedToppingsAsAMadeByOrderPizza)
{
    const auto pDlg = NewOrderDlg();
    COrderDlg& dlg = *pDlg;
    const int nResult = RunModal(dlg, [&] {
        // From {0, 1, 2, 4, 6}, the first click removes 0 and the others add 18, 31 and 32.
        ClickBox(dlg, BoxOf(0)); // Pepperoni off
        ClickBox(dlg, BoxOf(18)); // Anchovy on
        ClickBox(dlg, BoxOf(31)); // Basil on
        ClickBox(dlg, BoxOf(32)); // Boiled Egg on
        ClickButton(dlg, "ok");
    });
    EXPECT_EQ(nResult, QDialog::Accepted);
    EXPECT_TRUE(dlg.m_bOrdered);
    // -1 stands for no menu pizza, although the dialog opened on menu pizza 0.
    EXPECT_EQ(dlg.Choice().nMenu, -1);
    EXPECT_EQ(dlg.Choice().aTopping, Flags({1, 2, 4, 6, 18, 31, 32}));
    // 12.00 + 1.25 + 1.25 + 1.25 + 1.75 + 1.75 + 0 + 1.25
    EXPECT_DOUBLE_EQ(GetOrderPrice(dlg.Choice().aTopping), 20.50);
}

TEST_F(OrderDlgTest, OkWithoutChangesKeepsTheToppingsButLeavesTheMenu)
{
    const auto pDlg = NewOrderDlg();
    COrderDlg& dlg = *pDlg;
    RunModal(dlg, [&] { ClickButton(dlg, "ok"); });
    EXPECT_TRUE(dlg.m_bOrdered);
    EXPECT_EQ(dlg.Choice().nMenu, -1);
    EXPECT_EQ(dlg.Choice().aTopping, Flags({0, 1, 2, 4, 6}));
    // 12.00 + 3 x 1.25 for slots 1, 2 and 4 + 2 x 1.75 for slots 0 and 6.
    EXPECT_DOUBLE_EQ(GetOrderPrice(dlg.Choice().aTopping), 19.25);
}

TEST_F(OrderDlgTest, OkWithNothingCheckedIsAPlainPizza)
{
    const auto pDlg = NewOrderDlg();
    COrderDlg& dlg = *pDlg;
    RunModal(dlg, [&] {
        // Must match the recipe from SetUp: a slot missing there would be switched on by its click
        // instead of off.
        for (const int nSlot : {0, 1, 2, 4, 6})
            ClickBox(dlg, BoxOf(nSlot));
        ClickButton(dlg, "ok");
    });
    EXPECT_EQ(dlg.Choice().nMenu, -1);
    EXPECT_EQ(dlg.Choice().aTopping, Flags({}));
    EXPECT_DOUBLE_EQ(GetOrderPrice(dlg.Choice().aTopping), 12.00);
}

TEST_F(OrderDlgTest, FlagsOfToppingsTheDialogDoesNotOfferSurviveOk)
{
    // Only slot 4 has a box here. The other four can reach the result only by being carried over
    // from the pizza on the face.
    SetToppings(Flags({4, 22, 23, 27, 30}));
    const auto pDlg = NewOrderDlg();
    COrderDlg& dlg = *pDlg;
    RunModal(dlg, [&] {
        ClickBox(dlg, BoxOf(4));  // Onion off
        ClickBox(dlg, BoxOf(19));  // Chicken on
        ClickButton(dlg, "ok");
    });
    // A choice built from the boxes alone would hold just 19.
    EXPECT_EQ(dlg.Choice().aTopping, Flags({19, 22, 23, 27, 30}));
    // Shimeji (22) still counts; 23 to 30 have no price.
    EXPECT_DOUBLE_EQ(GetOrderPrice(dlg.Choice().aTopping), 12.00 + 1.75 + 1.25);
}

TEST_F(OrderDlgTest, CancelAndEscapeChangeNothing)
{
    const ToppingFlags toppings = Flags({1, 2, 4, 8, 12, 25});
    // Menu number 7 differs from both the 0 of SetUp and the -1 of an order, and slot 25 has no
    // box, so overwriting either part would show.
    State().state.pizza.Set(PizzaChoice {7, toppings});
    // The pizza is set once for both rounds: the second also relies on the first having left it
    // alone.
    for (const bool bEscape : {false, true}) {
        const auto pDlg = NewOrderDlg();
        COrderDlg& dlg = *pDlg;
        const int nResult = RunModal(dlg, [&] {
            // Unchecks 1 and checks 15, so there are edits to discard.
            ClickBox(dlg, BoxOf(1));
            ClickBox(dlg, BoxOf(15));
            if (bEscape)
                QTest::keyClick(&dlg, Qt::Key_Escape);
            else
                ClickButton(dlg, "cancel");
            // Checked inside the callback to show that the key or button itself closed the dialog,
            // before RunModal returns.
            EXPECT_FALSE(dlg.isVisible());
        });
        EXPECT_EQ(nResult, QDialog::Rejected);
        EXPECT_FALSE(dlg.m_bOrdered);
        // Reads the pizza in the application state rather than the dialog's own Choice, as that is
        // what must stay untouched.
        EXPECT_EQ(State().state.pizza.Choice().nMenu, 7);
        EXPECT_EQ(State().state.pizza.Choice().aTopping, toppings);
    }
}

} // namespace
