// orderdlg.cpp - the made-by-order dialog: one check box per offered topping,
// priced toppings in two columns, the unpriced ones in a framed bottom row.
#include "menu/orderdlg.h"

#include "menu/core/catalogue.h"
#include "platform/text.h"

#include <QCheckBox>
#include <QLabel>

#include <array>

namespace {

// The boxes' names by topping slot; slots 22 to 30 are not offered.
constexpr std::array<const char*, kToppingCount> kBoxNames {
    "topping0",  "topping1",  "topping2",  "topping3",  "topping4",  "topping5",  "topping6",
    "topping7",  "topping8",  "topping9",  "topping10", "topping11", "topping12", "topping13",
    "topping14", "topping15", "topping16", "topping17", "topping18", "topping19", "topping20",
    "topping21", nullptr,     nullptr,     nullptr,     nullptr,     nullptr,     nullptr,
    nullptr,     nullptr,     nullptr,     "topping31", "topping32",
};

constexpr DialogTemplate kTemplate {"Made-by-Order", 231, 199};

// "%-16s%s" of name and price, padded by characters so that names in any
// language keep the prices in one column of the fixed-pitch font.
QString ToppingCaption(int nSlot, bool bJapanese)
{
    return FromUtf8(ToppingName(nSlot, bJapanese)).leftJustified(16, QLatin1Char(' ')) + FromUtf8(ToppingPriceCaption(nSlot));
}

} // namespace

const char* COrderDlg::BoxName(int nSlot)
{
    return nSlot >= 0 && nSlot < kToppingCount ? kBoxNames[static_cast<std::size_t>(nSlot)] : nullptr;
}

void COrderDlg::AddToppingBox(int nSlot, int x, int y, int w, const char* pszText)
{
    const auto i = static_cast<std::size_t>(nSlot);
    m_apBox[i] = AddCheckBox({kBoxNames[i], x, y, w, 8, pszText});
}

COrderDlg::COrderDlg(const PizzaChoice& current, bool bJapanese, QWidget* pParent)
    : DialogBase(kTemplate, pParent)
    , m_aTopping(current.aTopping)
    , m_bJapanese(bJapanese)
{
    AddButton({"ok", 120, 180, 50, 14, "OK", kDefault});
    AddButton({"cancel", 175, 180, 50, 14, "CANCEL"});
    AddTitle({"title", 10, 8, 210, 8, "Made-by-Order"});
    AddTitleFrame({"titleFrame", 5, 5, 220, 15, "", kHidden});
    m_pPlainPizza = AddStatic({"plainPizza", 10, 25, 210, 10, "Plain Pizza  $12.00", kCentred});
    AddFrame({"bottomRowFrame", 5, 155, 220, 15, "", kWhite});
    // The toppings priced 1.25, those priced 1.75, the bottom row without a price.
    AddToppingBox(10, 10, 40, 110, "Jeo");
    AddToppingBox(2, 10, 50, 110);
    AddToppingBox(1, 10, 60, 110);
    AddToppingBox(3, 10, 70, 110);
    AddToppingBox(8, 10, 81, 110);
    AddToppingBox(4, 10, 90, 110);
    AddToppingBox(12, 10, 100, 110);
    AddToppingBox(5, 10, 110, 110);
    AddToppingBox(14, 10, 121, 110);
    AddToppingBox(17, 10, 130, 110);
    AddToppingBox(32, 10, 140, 110);
    AddToppingBox(0, 120, 40, 110);
    AddToppingBox(6, 120, 50, 110);
    AddToppingBox(9, 120, 60, 110);
    AddToppingBox(7, 120, 70, 110);
    AddToppingBox(11, 120, 81, 110);
    AddToppingBox(19, 120, 90, 110);
    AddToppingBox(13, 120, 100, 110);
    AddToppingBox(16, 120, 110, 110);
    AddToppingBox(15, 120, 121, 110);
    AddToppingBox(18, 120, 130, 110);
    AddToppingBox(20, 15, 158, 65);
    AddToppingBox(21, 80, 158, 65);
    AddToppingBox(31, 150, 158, 65);

    m_pPlainPizza->setText(QStringLiteral("Plain Pizza ") + FromUtf8(PriceText(kPlainPizzaPrice)));
    for (std::size_t i = 0; i < m_apBox.size(); ++i) {
        if (QCheckBox* pBox = m_apBox[i]) {
            pBox->setText(ToppingCaption(static_cast<int>(i), m_bJapanese));
            pBox->setChecked(m_aTopping[i]);
        }
    }
}

void COrderDlg::accept()
{
    // Flags of the slots the dialog does not offer keep their values.
    for (std::size_t i = 0; i < m_apBox.size(); ++i) {
        if (const QCheckBox* pBox = m_apBox[i])
            m_aTopping[i] = pBox->isChecked();
    }
    m_bOrdered = true;
    DialogBase::accept();
}

void COrderDlg::reject()
{
    m_bOrdered = false;
    DialogBase::reject();
}
